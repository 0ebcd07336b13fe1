// The scenario language: a script's text read into actions, every line checked.
#include <string_view>

#include "app/lib/script/script.h"
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kl::fuzz::Begin();
  kl::script::Script script;
  kl::script::ReadScript(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.kls",
                         script);
  return 0;
}
