/*
 * Fills the label once per enabling from the chain record that ComboCounter keeps as a static.
 */
#include "player/ui/BestComboLabel.h"

#include "platform/ui_graphic.h"
#include "player/ui/ComboCounter.h"

KL_REGISTER(BestComboLabel);

void BestComboLabel::OnEnable() {
  if (auto* text = GetComponent<kl::Text>())
    text->text = ComboCounter::Fill(format, ComboCounter::chain->best);
}
