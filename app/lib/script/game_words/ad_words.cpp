// Scenario words for the ad network's stand-in: whether a format's loads fill, the player
// closing the full-screen ad on screen, and the conditions on what the player sees (the
// full-screen format on screen, the banners, the consent form).
#include <algorithm>
#include <string>

#include "app/lib/script/conditions.h"
#include "app/lib/script/registry.h"
#include "app/lib/script/words.h"
#include "sim/services.h"

namespace kl::script {
namespace {

std::string FormatList() {
  std::string out;
  for (const std::string& name : sim::AdFormatNames())
    out += (out.empty() ? "" : ", ") + name;
  return out;
}

bool KnownFormat(const std::string& name) {
  const auto& names = sim::AdFormatNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// ads fill FORMAT on|off | ads close
Action ReadAds(const Words& words, std::string& error) {
  if (words.size() == 3 && words[0] == "fill" && KnownFormat(words[1]) &&
      (words[2] == "on" || words[2] == "off")) {
    return [kind = words[1], fill = words[2] == "on"](Run&) -> std::optional<Failure> {
      sim::Services* s = sim::Services::Current();
      if (!s) return Failure{"the service stand-ins", "none in this run"};
      s->AdNetwork().SetFill(kind, fill);
      return std::nullopt;
    };
  }
  if (words.size() == 1 && words[0] == "close") {
    return [](Run&) -> std::optional<Failure> {
      sim::Services* s = sim::Services::Current();
      if (!s) return Failure{"the service stand-ins", "none in this run"};
      if (!s->AdNetwork().Close()) return Failure{"ads close", "no full-screen ad on screen"};
      return std::nullopt;
    };
  }
  error = "expected ads fill FORMAT on|off (FORMAT one of " + FormatList() + ") or ads close";
  return {};
}

// Checks `check` on the ad network's stand-in; false when the run has none.
template <class F>
Condition OnNetwork(F check) {
  return [check]() -> Check {
    sim::Services* s = sim::Services::Current();
    if (!s) return {false, "no service stand-ins in this run"};
    return check(s->AdNetwork());
  };
}

// ad FORMAT shown
Condition ReadAd(const Words& words, std::string& error) {
  if (words.size() != 2 || words[1] != "shown" || !KnownFormat(words[0])) {
    error = "expected ad FORMAT shown (FORMAT one of " + FormatList() + ")";
    return {};
  }
  return OnNetwork([kind = words[0]](const sim::AdsStandIn& ads) -> Check {
    std::optional<std::string> on = ads.OnScreen();
    return {on == kind, on ? *on + " on screen" : "no full-screen ad on screen"};
  });
}

// banner FORMAT visible|hidden
Condition ReadBanner(const Words& words, std::string& error) {
  if (words.size() != 2 || !KnownFormat(words[0]) ||
      (words[1] != "visible" && words[1] != "hidden")) {
    error = "expected banner FORMAT visible|hidden";
    return {};
  }
  return OnNetwork(
      [kind = words[0], visible = words[1] == "visible"](const sim::AdsStandIn& ads) -> Check {
        const bool is = ads.BannerVisible(kind);
        return {is == visible, is ? "visible" : "hidden"};
      });
}

// consent form shown
Condition ReadConsent(const Words& words, std::string& error) {
  if (words.size() != 2 || words[0] != "form" || words[1] != "shown") {
    error = "expected consent form shown";
    return {};
  }
  return OnNetwork([](const sim::AdsStandIn& ads) -> Check {
    return {ads.FormsShown() > 0, std::to_string(ads.FormsShown()) + " forms shown"};
  });
}

[[maybe_unused]] const bool kAdWords =
    RegisterCommand("ads", ReadAds) && RegisterCondition("ad", ReadAd) &&
    RegisterCondition("banner", ReadBanner) && RegisterCondition("consent", ReadConsent);

}  // namespace
}  // namespace kl::script
