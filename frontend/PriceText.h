#pragma once
// A label that shows a price of the economy (core/Economy.h): when it wakes, "{price}" in the
// text of its object's Text becomes that purchase's coins as price tags write them ("6,000"),
// so the store's labels say what the store charges.
#include <cstdint>

#include "platform/component.h"

enum class PURCHASE : int32_t { HERO, ENVIRONMENT, ABILITY };
KL_ENUM(PURCHASE, HERO, ENVIRONMENT, ABILITY)

class PriceText : public kl::Component {
  KL_TYPE(PriceText)

  PURCHASE purchase = PURCHASE::HERO;  ///< which list of the economy
  int index = 0;                       ///< the entry of that list (heroes 0-5, modes 2-3 as 0-1)

  void Awake() override;

  static void Describe(kl::TypeBuilder<PriceText>& t) {
    t.Field("purchase", &PriceText::purchase).Field("index", &PriceText::index);
  }
};
