#pragma once
// Immediate-mode labels: components draw them from OnGUI each frame; the labels of one frame
// are recorded for the renderer and gone the next frame. Main thread.
#include <string_view>

#include "platform/math.h"
#include "platform/ui_graphic.h"
#include "platform/ui_rect.h"

namespace kl {

struct GUIStyle {
  int fontSize = 14;  ///< pixels
  Color color = Color::White();
  TextAnchor alignment = TextAnchor::UpperLeft;
  Color background =
      Color(0, 0, 0, 0);  ///< filled behind the text over the whole rect; clear: none
};

namespace GUI {
// Draws `text` in `rect` this frame. Unlike the canvas, `rect` is in screen pixels from the
// top-left corner with +y down (x, y is the rectangle's top-left corner).
void Label(const Rect& rect, std::string_view text);
void Label(const Rect& rect, std::string_view text, const GUIStyle& style);
}  // namespace GUI

}  // namespace kl
