#pragma once
// Playing a replay file back headless: the recorded start, then every frame with its recorded
// length and inputs, checking the state at each recorded checkpoint and at the end. Stops at
// the first checkpoint whose state differs, naming what differs. The services' stand-ins answer
// as they do by default.
#include <ostream>
#include <string>

namespace kl::replay {

// Returns the exit status: 0 when every checkpoint matched, 1 at a divergence, 2 for a file
// that cannot be read or was not recorded by this build. Says what happened on `out` (success)
// or `err`.
int RunReplay(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace kl::replay
