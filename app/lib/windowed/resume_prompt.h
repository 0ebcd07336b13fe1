#pragma once
// The panel a windowed launch shows when a level in progress is saved (app/lib/replay/
// level_save.h): the level named, RESUME and RESTART LEVEL; or, for a save that is refused (of
// another build, or damaged, or one that does not play again as it was saved), why, and OK. Its
// texts are in its prefab, ResumePanel. Main thread.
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
  // Why a save cannot be resumed.
  enum class Refusal {
    Unreadable,  // of another build or save format, or damaged: refused before it is played
    Diverged,    // played again, it went otherwise than it was saved
  };

  Ref<Text> level;    ///< names the saved level
  Ref<Text> message;  ///< what the buttons do, or why the save is refused
  Ref<GameObject> resumeButton;
  Ref<GameObject> restartButton;
  Ref<GameObject> okButton;     ///< in place of both for a refused save
  std::string levelFormat;      ///< the level's name, "{level}" standing for its number
  std::string refusedMessage;   ///< said of a save refused as unreadable
  std::string divergedMessage;  ///< said of a save that does not play again as it was saved
  Choice choice = Choice::None;

  // The save's level (selectedlevel, counted from 0) is shown counted from 1.
  void ShowLevel(int selectedLevel);
  void ShowRefused(Refusal why);
  void Resume() { choice = Choice::Resume; }
  void Restart() { choice = Choice::Restart; }

  static void Describe(TypeBuilder<ResumePrompt>& t);
};

// Shows the panel in `runtime`'s world, before its first scene, until the player chooses (a
// refused save, `save` empty, can only be acknowledged, as Restart). Returns None when the
// window was closed meanwhile, or once `screenshot` (when not empty) was written after `at`
// seconds of the run's unscaled clock. The panel is gone when this returns.
ResumePrompt::Choice AskToResume(engine::Display& display, engine::Runtime& runtime,
                                 const std::optional<replay::Replay>& save,
                                 const std::string& screenshot, double at);

// Shows the refused-save panel, saying `why`, until the player acknowledges it (Restart); None
// as for AskToResume. For a RESUME that could not be carried out: the world, as far as the save
// was played, stands still behind the panel (time scale 0, set back afterwards).
ResumePrompt::Choice ExplainRefusal(engine::Display& display, engine::Runtime& runtime,
                                    ResumePrompt::Refusal why, const std::string& screenshot,
                                    double at);

}  // namespace kl::app
