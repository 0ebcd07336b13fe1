/*
 * Runs the rebinding of controls as a small state machine around `selected`. Listen picks a row
 * and sets a deadline, Update polls for a key press or the time out, and Bind hands the key to
 * ControlBindings; each change redraws all rows and the status line. The static waiting flag
 * mirrors the selection so that TakesKeys can answer without an instance, and the two must change
 * together.
 */
#include "frontend/ControlsPage.h"

#include "core/TextSlots.h"

#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"

KL_REGISTER(ControlKeyName);
KL_REGISTER(ControlsPage);

namespace {

void SetText(const kl::Ref<kl::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

}  // namespace

void ControlsPage::Describe(kl::TypeBuilder<ControlsPage>& t) {
  t.Field("actionNames", &ControlsPage::actionNames)
      .Field("keyTexts", &ControlsPage::keyTexts)
      .Field("padTexts", &ControlsPage::padTexts)
      .Field("status", &ControlsPage::status)
      .Field("keyNames", &ControlsPage::keyNames)
      .Field("unbound", &ControlsPage::unbound)
      .Field("waiting", &ControlsPage::waiting)
      .Field("hint", &ControlsPage::hint)
      .Field("listening", &ControlsPage::listening)
      .Field("rebound", &ControlsPage::rebound)
      .Field("conflict", &ControlsPage::conflict)
      .Field("resetDone", &ControlsPage::resetDone)
      .Field("listenSeconds", &ControlsPage::listenSeconds)
      .Field("selected", &ControlsPage::selected)
      .Op("Listen", &ControlsPage::Listen)
      .Op("ResetToDefaults", &ControlsPage::ResetToDefaults);
}

bool ControlsPage::TakesKeys() {
  // Bind clears the waiting flag in the frame it takes a key; the frame stamp still claims that
  // press for callers asking later in the same frame.
  return *waiting_ || *tookKeyFrame_ == kl::Time::FrameCount();
}

void ControlsPage::OnEnable() {
  selected = -1;
  *waiting_ = false;
  Show();
  Say(hint);
}

void ControlsPage::OnDisable() {
  selected = -1;
  *waiting_ = false;
}

void ControlsPage::Listen(int action) {
  if (action < 0 || action >= kControlActionCount) {
    kl::Log::Error("ControlsPage: no action " + std::to_string(action));
    return;
  }
  selected = action;
  selectedFrame_ = kl::Time::FrameCount();
  // With the default 5 s, a row selected at 12 s gives up at 17 s; selecting again restarts the
  // wait.
  deadline_ = kl::Time::RealTimeSinceStart() + listenSeconds;
  *waiting_ = true;
  Show();
  Say(FillSlot(listening, "action", ActionName(static_cast<ControlAction>(action))));
}

void ControlsPage::ResetToDefaults() {
  selected = -1;
  *waiting_ = false;
  ControlBindings::ResetToDefaults();
  Show();
  Say(resetDone);
}

void ControlsPage::Update() {
  // The frame of the selection is skipped, so the press that chose the row is not bound to it.
  if (selected < 0 || kl::Time::FrameCount() == selectedFrame_) return;
  // Checked before the keys, so a press in the frame the time runs out is not taken.
  if (kl::Time::RealTimeSinceStart() >= deadline_) {
    selected = -1;
    *waiting_ = false;
    Show();
    Say(hint);
    return;
  }
  // Scans in ascending code order and stops at the first hit: of two keys pressed in one frame,
  // only the lower code is bound.
  for (int k = static_cast<int>(kl::KeyCode::None) + 1;
       k <= static_cast<int>(kl::KeyCode::JoystickButton16); ++k) {
    if (kl::Input::GetKeyDown(static_cast<kl::KeyCode>(k))) {
      Bind(static_cast<kl::KeyCode>(k));
      return;
    }
  }
}

void ControlsPage::Bind(kl::KeyCode key) {
  // Read before `selected` is reset on the next line.
  auto action = static_cast<ControlAction>(selected);
  selected = -1;
  *waiting_ = false;
  *tookKeyFrame_ = kl::Time::FrameCount();
  std::optional<ControlAction> other = ControlBindings::Bind(action, key);
  // Redraws every row, because the binding may also have emptied a cell of another action.
  Show();
  std::string line = other ? FillSlot(conflict, "other", ActionName(*other)) : rebound;
  Say(FillSlot(FillSlot(line, "action", ActionName(action)), "key", NameOf(key)));
}

void ControlsPage::Show() {
  for (int i = 0; i < kControlActionCount; ++i) {
    ActionBinding b = ControlBindings::Of(static_cast<ControlAction>(i));
    bool wait = i == selected;
    // Both cells of the selected row show the waiting text, as either a key or a pad button may
    // come. Lists shorter than the action count just leave cells out.
    if (i < static_cast<int>(keyTexts.size())) SetText(keyTexts[i], wait ? waiting : NameOf(b.key));
    if (i < static_cast<int>(padTexts.size())) SetText(padTexts[i], wait ? waiting : NameOf(b.pad));
  }
}

void ControlsPage::Say(const std::string& text) {
  SetText(status, text);
}

std::string ControlsPage::NameOf(kl::KeyCode key) const {
  if (key == kl::KeyCode::None) return unbound;
  // The page's own names win over the code name, and the first match counts if a key is listed
  // twice.
  for (const ControlKeyName& n : keyNames)
    if (n.key == key) return n.name;
  const std::string* name = kl::DescribeEnum(key).NameOf(static_cast<int32_t>(key));
  return name ? *name : unbound;
}

std::string ControlsPage::ActionName(ControlAction action) const {
  auto i = static_cast<size_t>(action);
  // Takes the row's own label so the status line uses the same words; the enum name is the
  // fallback.
  if (i < actionNames.size() && actionNames[i]) return actionNames[i]->text;
  const std::string* name = DescribeEnum(action).NameOf(static_cast<int32_t>(action));
  return name ? *name : "";
}
