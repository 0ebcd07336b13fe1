// Sound clips: every input is read both as a clip recipe (JSON, rendered by the synthesizer) and
// as a WAV file.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kl::fuzz::Begin();
  kl::fuzz::LoadScratchAsset("sounds", "Fuzz.json", data, size);
  kl::fuzz::LoadScratchAsset("sounds", "Fuzz.wav", data, size);
  return 0;
}
