// Prefab files: the object template a scene or a script instantiates by name, checked by building
// one instance.
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kl::fuzz::Begin();
  kl::fuzz::LoadScratchAsset("prefabs", "Fuzz.json", data, size);
  return 0;
}
