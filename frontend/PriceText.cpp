/*
 * Fills the price slot of a label once, on waking, from one entry of the economy's lists; on a
 * failed check the text stays as it was.
 */
#include "frontend/PriceText.h"

#include <string>
#include <vector>

#include "core/Economy.h"
#include "core/TextSlots.h"
#include "platform/log.h"
#include "platform/ui_graphic.h"

KL_REGISTER(PriceText);

void PriceText::Awake() {
  auto* label = gameObject().GetComponent<kl::Text>();
  // Only a missing Text is logged here; a missing economy just ends the step.
  const Economy* economy = Economy::Get();
  if (!label || !economy) {
    if (!label) kl::Log::Error("PriceText on " + gameObject().Name() + ": no Text");
    return;
  }
  // A value other than HERO or ENVIRONMENT selects the abilities.
  const std::vector<PricedItem>& items = purchase == PURCHASE::HERO          ? economy->heroes
                                         : purchase == PURCHASE::ENVIRONMENT ? economy->environments
                                                                             : economy->abilities;
  if (index < 0 || static_cast<size_t>(index) >= items.size()) {
    kl::Log::Error("PriceText on " + gameObject().Name() + ": no price " + std::to_string(index));
    return;
  }
  std::string filled =
      FillSlot(label->text, "price", CoinText(items[static_cast<size_t>(index)].price));
  // An unchanged text shows that there was no slot to fill.
  if (filled == label->text) {
    kl::Log::Error("PriceText on " + gameObject().Name() + ": its text has no {price}");
    return;
  }
  label->text = std::move(filled);
}
