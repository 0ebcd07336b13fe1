#include "app/lib/replay/replay_run.h"

#include "app/lib/replay/playback.h"
#include "app/lib/replay/replay_file.h"
#include "engine/core/runtime.h"
#include "sim/services.h"

namespace kl::replay {

int RunReplay(const std::string& path, std::ostream& out, std::ostream& err) {
  std::string error;
  std::optional<Replay> replay = ReadReplay(path, error);
  if (!replay) {
    err << "--replay: " << error << '\n';
    return 2;
  }
  engine::RunOptions options;
  options.seed = replay->start.seed;
  engine::Runtime runtime(options);
  // The stand-ins a recorded run had (with their default behaviour), answering on the virtual
  // clock as in any headless run: without them the replayed game would find no ad network,
  // cloud client or Android runtime, and take other ways than the recorded one.
  sim::Services services(runtime.world(), sim::Settings{}, true);
  Playback playback(runtime, *replay);
  if (!playback.Begin(error)) {
    err << "--replay: " << path << ": " << error << '\n';
    return 2;
  }
  if (!playback.PlayFrames() || !playback.CheckEnd()) {
    err << playback.Divergence() << '\n';
    return 1;
  }
  out << "replay: " << replay->frames.size() << " frames, " << playback.Checked()
      << " checkpoints matched"
      << (replay->end ? ", final state hash " + HashText(playback.Hash())
                      : "; the recording has no end (its run was cut short), replayed up to "
                        "its last frame")
      << '\n';
  return 0;
}

}  // namespace kl::replay
