#pragma once
// The result screen's line about the level's best hit chain: when the screen opens, the Text on
// this object shows `format` with the best count in place of "{n}".
#include <string>

#include "platform/component.h"

class BestComboLabel : public kl::Component {
  KL_TYPE(BestComboLabel)

  std::string format;  ///< the line's text, "{n}" standing for the best chain

  void OnEnable() override;

  static void Describe(kl::TypeBuilder<BestComboLabel>& t) {
    t.Field("format", &BestComboLabel::format);
  }
};
