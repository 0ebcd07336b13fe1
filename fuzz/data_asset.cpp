// Data asset files such as GameSettings: a reflected type's fields from JSON.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kl::fuzz::Begin();
  kl::fuzz::LoadScratchAsset("data", "Fuzz.json", data, size);
  return 0;
}
