// Stored texts: a text preference (as a script or an older store leaves it) must read back whole
// once the store opens again, and the state dump must serialise it.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/lib/script/dump.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/json_reader.h"
#include "fuzz/support/fuzz_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kl::fuzz::Begin();
  static const std::string file = kl::fuzz::ScratchDir() + "/prefs.db";
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  {
    std::unique_ptr<kl::engine::PrefStore> writer = kl::engine::PrefStore::Open(file);
    if (!writer->FileProblem().empty()) {
      std::fprintf(stderr, "fuzz: %s\n", writer->FileProblem().c_str());
      std::abort();
    }
    writer->SetText("Fuzz", text);
  }
  std::unique_ptr<kl::engine::PrefStore> store = kl::engine::PrefStore::Open(file);
  if (store->GetText("Fuzz") != text) {
    std::fprintf(stderr, "fuzz: the stored text did not read back whole\n");
    std::abort();
  }
  kl::engine::SetCurrentPrefStore(store.get());
  kl::engine::JsonText(kl::script::DumpState(), 2);
  kl::engine::SetCurrentPrefStore(nullptr);
  return 0;
}
