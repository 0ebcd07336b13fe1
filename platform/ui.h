#pragma once
// The user interface: canvases and element rectangles (ui_rect.h), images and text labels
// (ui_graphic.h), buttons and sliders (ui_controls.h), pointer events (ui_events.h) and
// immediate-mode labels (ui_gui.h).
#include "platform/ui_controls.h"
#include "platform/ui_events.h"
#include "platform/ui_graphic.h"
#include "platform/ui_gui.h"
#include "platform/ui_rect.h"
