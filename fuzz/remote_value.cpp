// Remote-configuration values: the texts a remote service serves are read as whole numbers and
// as invariant-culture decimals ("0,25" as well as "0.25"); a number read must be finite.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/support/fuzz_run.h"
#include "services/remote/adapters/FirebaseRemoteAdapter.h"
#include "services/text/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kl::fuzz::Begin();
  const std::string text(reinterpret_cast<const char*>(data), size);
  int32_t small = 0;
  int64_t large = 0;
  const bool isSmall = Halvane::Text::ParseInt(text, small);
  const bool isLarge = Halvane::Text::ParseInt(text, large);
  if (isSmall && (!isLarge || large != small)) {
    std::fprintf(stderr, "fuzz: a 32-bit whole number read differently as 64 bits\n");
    std::abort();
  }
  double number = 0;
  if (Halvane::Text::ParseInvariantNumber(text, number) && !std::isfinite(number)) {
    std::fprintf(stderr, "fuzz: a remote number read as %f\n", number);
    std::abort();
  }
  if (Halvane::RemoteData::Adapters::FirebaseRemoteAdapter::InvariantParseDouble(text, number) &&
      !std::isfinite(number)) {
    std::fprintf(stderr, "fuzz: a remote decimal read as %f\n", number);
    std::abort();
  }
  return 0;
}
