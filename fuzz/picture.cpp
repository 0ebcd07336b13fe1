// Pictures: every input is read both as a PNG file and as a plain picture's JSON description.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kl::fuzz::Begin();
  kl::fuzz::LoadScratchAsset("pictures", "Fuzz.png", data, size);
  kl::fuzz::LoadScratchAsset("pictures", "Fuzz.json", data, size);
  return 0;
}
