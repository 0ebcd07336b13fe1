/*
 * Averages the unscaled frame time in Update and draws it as text in OnGUI, so a changed time
 * scale does not distort the reading.
 */
#include "frontend/FPSDisplay.h"

#include <cstdio>

#include "platform/app.h"
#include "platform/time.h"
#include "platform/ui_gui.h"

KL_REGISTER(FPSDisplay);

void FPSDisplay::Update() {
  // Moves a tenth of the way to the newest frame: an average of 20 ms and a 30 ms frame give 21
  // ms.
  deltaTime_ += (kl::Time::UnscaledDeltaTime() - deltaTime_) * kSmoothing;
}

std::string FPSDisplay::Caption(float seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", seconds * 1000.0f, 1.0f / seconds);
  return text;
}

void FPSDisplay::OnGUI() {
  const int w = kl::Application::ScreenWidth();
  const int h = kl::Application::ScreenHeight();
  kl::GUIStyle style;
  style.alignment = kl::TextAnchor::UpperLeft;
  style.fontSize = h / 20;
  style.color = kl::Color(0, 0, 0.5f, 1);
  kl::GUI::Label(kl::Rect(0, 0, static_cast<float>(w), static_cast<float>(h / 50)),
                 Caption(deltaTime_), style);
}
