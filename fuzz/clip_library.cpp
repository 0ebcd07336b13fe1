// Clip libraries: the named poses and clips that controllers share.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kl::fuzz::Begin();
  kl::fuzz::LoadScratchAsset("animators/clips", "Fuzz.json", data, size);
  return 0;
}
