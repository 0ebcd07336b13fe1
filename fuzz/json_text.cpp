// JSON text: whatever the fast reader takes, the library's parser takes too, and both give the
// same document, numbers of the same kind included (the dump tells 1 from 1.0).
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/scene/json_quick_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json quick;
  if (!kl::engine::QuickParseJson(text, quick)) return 0;
  // Only text the fast reader took, so nested no deeper than its limit.
  nlohmann::json library = nlohmann::json::parse(text, nullptr, false);
  if (library.is_discarded()) {
    std::fprintf(stderr, "fuzz: the fast reader took text the library refuses\n");
    std::abort();
  }
  if (library.dump() != quick.dump()) {
    std::fprintf(stderr, "fuzz: the fast reader read %s where the library read %s\n",
                 quick.dump().c_str(), library.dump().c_str());
    std::abort();
  }
  return 0;
}
