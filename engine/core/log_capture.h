#pragma once
// Engine-side control of the log: the kept lines and whether lines are echoed to stderr.

namespace kl::engine {
// Forgets every kept line (the test world does this between tests).
void ClearLog();
// Whether lines are also written to stderr (on by default).
void SetLogEcho(bool echo);
}  // namespace kl::engine
