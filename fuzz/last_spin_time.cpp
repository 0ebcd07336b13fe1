// The stored time of the last spin: a text that reads as a moment must be exactly the text that
// moment is written as, so a stored time never reads back as another one.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "frontend/UtcText.h"
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kl::fuzz::Begin();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto moment = UtcText::Parse(text); moment && UtcText::Format(*moment) != text) {
    std::fprintf(stderr, "fuzz: \"%.*s\" reads as a moment written \"%s\"\n",
                 static_cast<int>(text.size()), text.data(), UtcText::Format(*moment).c_str());
    std::abort();
  }
  return 0;
}
