/*
 * Fills a bar by frames while a timed routine loads the menu scene; from empty, at 60 frames a
 * second, the bar stands at 0.6 when the 10 s end.
 */
#include "frontend/Loading.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/scene.h"

KL_REGISTER(Loading);

void Loading::Update() {
  if (fillimage) fillimage->SetFillAmount(std::min(1.0f, fillimage->FillAmount() + kFillPerFrame));
}

kl::Routine Loading::LoadMenu() {
  co_await kl::Seconds{kMenuDelay};
  kl::Log::Info("Loading: loading the menu scene");
  kl::SceneManager::LoadScene(kMenuScene);
}
