// Stored bindings: whatever text the store holds for a key or a pad button, the bindings read
// from it give each action a key of its own device (or none) and no key to two actions.
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string_view>

#include "core/ControlBindings.h"
#include "fuzz/support/fuzz_run.h"
#include "platform/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kl::fuzz::Begin();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kl::Prefs::SetText("controls.key.kick", text);
  kl::Prefs::SetText("controls.pad.jump", text);
  ControlBindings::Load();
  std::set<kl::KeyCode> taken;
  for (int i = 0; i < kControlActionCount; ++i) {
    ActionBinding b = ControlBindings::Of(static_cast<ControlAction>(i));
    bool keyFits = b.key == kl::KeyCode::None || !IsPadButton(b.key);
    bool padFits = b.pad == kl::KeyCode::None || IsPadButton(b.pad);
    bool keyOwn = b.key == kl::KeyCode::None || taken.insert(b.key).second;
    bool padOwn = b.pad == kl::KeyCode::None || taken.insert(b.pad).second;
    if (!keyFits || !padFits || !keyOwn || !padOwn) {
      std::fprintf(stderr, "fuzz: \"%.*s\" stored leaves action %d bound wrongly\n",
                   static_cast<int>(text.size()), text.data(), i);
      std::abort();
    }
  }
  return 0;
}
