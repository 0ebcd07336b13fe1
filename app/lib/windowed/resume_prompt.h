#pragma once
// The panel a windowed launch shows when a level in progress is saved (app/lib/replay/
// level_save.h): the level named, RESUME and RESTART LEVEL; or, for a save that is refused (of
// another build, or damaged), why, and OK. Its texts are in its prefab, ResumePanel. Main thread.
#include <optional>
#include <string>

#include "app/lib/replay/replay_file.h"
#include "engine/core/runtime.h"
#include "engine/render/display.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/reflect.h"
#include "platform/ui_graphic.h"

namespace kl::app {

class ResumePrompt : public Component {
  KL_TYPE(ResumePrompt)

 public:
  enum class Choice { None, Resume, Restart };

  Ref<Text> level;    ///< names the saved level
  Ref<Text> message;  ///< what the buttons do, or why the save is refused
  Ref<GameObject> resumeButton;
  Ref<GameObject> restartButton;
  Ref<GameObject> okButton;    ///< in place of both for a refused save
  std::string levelFormat;     ///< the level's name, "{level}" standing for its number
  std::string refusedMessage;  ///< said of a refused save
  Choice choice = Choice::None;

  // The save's level (selectedlevel, counted from 0) is shown counted from 1.
  void ShowLevel(int selectedLevel);
  void ShowRefused();
  void Resume() { choice = Choice::Resume; }
  void Restart() { choice = Choice::Restart; }

  static void Describe(TypeBuilder<ResumePrompt>& t);
};

// Shows the panel in `runtime`'s world, before its first scene, until the player chooses (a
// refused save, `save` empty, can only be acknowledged, as Restart). Returns None when the
// window was closed meanwhile, or once `screenshot` (when not empty) was written after `at`
// seconds. The panel is gone when this returns.
ResumePrompt::Choice AskToResume(engine::Display& display, engine::Runtime& runtime,
                                 const std::optional<replay::Replay>& save,
                                 const std::string& screenshot, double at);

}  // namespace kl::app
