// Animator controller files: parameters, states, transitions and their own clips, naming the game's
// clip libraries.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kl::fuzz::Begin();
  kl::fuzz::LoadScratchAsset("animators", "Fuzz.json", data, size);
  return 0;
}
