/*
 * Hands labels to the UI system with their own copy of the text, so the caller's string need not
 * outlive the call.
 */
#include "engine/ui/ui_system.h"
#include "platform/ui_gui.h"

namespace kl {

void GUI::Label(const Rect& rect, std::string_view text) {
  Label(rect, text, GUIStyle{});
}

void GUI::Label(const Rect& rect, std::string_view text, const GUIStyle& style) {
  engine::UiSystem::Get().AddLabel({rect, std::string(text), style});
}

}  // namespace kl
