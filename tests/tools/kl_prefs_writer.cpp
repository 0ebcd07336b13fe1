// Writes "k<i>" = i for i = 0, 1, 2, ... into the preference store at argv[1], printing each
// index on stdout once its write is committed. Runs until killed, or until stdout is closed.
// Exits with status 2, printing nothing, when the store cannot use the file.
#include <cstdio>
#include <limits>
#include <string>

#include "engine/prefs/pref_store.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <store file>\n", argv[0]);
    return 2;
  }
  const auto store = kl::engine::PrefStore::Open(argv[1]);
  if (!store->FileProblem().empty()) return 2;
  for (int i = 0; i < std::numeric_limits<int>::max(); ++i) {
    store->SetInt("k" + std::to_string(i), i);
    if (std::printf("%d\n", i) < 0 || std::fflush(stdout) != 0) return 1;
  }
  return 0;
}
