// Scenario words for the service stand-ins: the served remote values, how fetches and
// dependency checks complete, the Android figures, push messages and tokens, the time scale;
// and the conditions on what the game asked of the system (addresses opened, the share sheet,
// permissions, the preference plug-in), `timescale OP X` and `not COND`.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/lib/script/compare.h"
#include "app/lib/script/conditions.h"
#include "app/lib/script/mark.h"
#include "app/lib/script/registry.h"
#include "app/lib/script/words.h"
#include "engine/core/app_state.h"
#include "engine/scene/json_reader.h"
#include "platform/time.h"
#include "sim/services.h"

namespace kl::script {
namespace {

// Lets a reader reject its words in one return statement: the message goes to `error` and the
// empty Action tells the caller there is nothing to run.
Action Error(std::string& error, std::string text) {
  error = std::move(text);
  return {};
}

// Runs `act` on the installed stand-ins, or fails when the run has none.
template <class F>
Action WithServices(F act) {
  return [act](Run&) -> std::optional<Failure> {
    sim::Services* services = sim::Services::Current();
    if (!services) return Failure{"the service stand-ins", "none in this run"};
    return act(*services);
  };
}

// remote set KEY VALUE
Action ReadRemote(const Words& words, std::string& error) {
  if (words.size() != 3 || words[0] != "set") return Error(error, "expected remote set KEY VALUE");
  // The words are copied into the closure because `words` is only a reference and the action runs
  // after this reader has returned.
  return WithServices(
      [key = words[1], value = words[2]](sim::Services& s) -> std::optional<Failure> {
        s.Remote().Serve(key, value);
        return std::nullopt;
      });
}

// cloud fetch SECONDS|fail|throttle | cloud check SECONDS available|unavailable
Action ReadCloud(const Words& words, std::string& error) {
  if (words.size() == 2 && words[0] == "fetch") {
    const std::string& how = words[1];
    // These two forms pass on an outcome and no delay. The SECONDS form below passes both, with
    // Success, so `cloud fetch 2` after `cloud fetch fail` asks for a successful fetch again.
    if (how == "fail" || how == "throttle") {
      auto outcome = how == "fail" ? sim::FetchOutcome::Failure : sim::FetchOutcome::Throttled;
      return WithServices([outcome](sim::Services& s) -> std::optional<Failure> {
        s.Remote().SetFetchOutcome(outcome);
        return std::nullopt;
      });
    }
    // Both ends of the range are allowed: 0 and kMaxWaitSeconds itself are accepted, while a
    // negative number or a word that is not a number is rejected while reading the script.
    std::optional<double> seconds = ParseNumber(how);
    if (!seconds || *seconds < 0 || *seconds > kMaxWaitSeconds)
      return Error(error, "expected cloud fetch SECONDS|fail|throttle, found '" + how + "'");
    return WithServices([delay = *seconds](sim::Services& s) -> std::optional<Failure> {
      s.Remote().SetFetch(delay, sim::FetchOutcome::Success);
      return std::nullopt;
    });
  }
  if (words.size() == 3 && words[0] == "check") {
    std::optional<double> seconds = ParseNumber(words[1]);
    Cloud::DependencyStatus status;
    // `status` has no value until ParseDependencyStatus sets it. That call comes last in the chain
    // and a false result returns at once, so the closure below captures `status` only after a
    // successful parse.
    if (!seconds || *seconds < 0 || *seconds > kMaxWaitSeconds ||
        !sim::ParseDependencyStatus(words[2], status)) {
      return Error(error, "expected cloud check SECONDS available|unavailable, found '" +
                              JoinWords(words) + "'");
    }
    return WithServices([delay = *seconds, status](sim::Services& s) -> std::optional<Failure> {
      s.Check().Set(delay, status);
      return std::nullopt;
    });
  }
  return Error(error,
               "expected cloud fetch SECONDS|fail|throttle or cloud check SECONDS "
               "available|unavailable");
}

// android set NAME VALUE
Action ReadAndroid(const Words& words, std::string& error) {
  if (words.size() != 3 || words[0] != "set")
    return Error(error, "expected android set NAME VALUE");
  return WithServices(
      [name = words[1], value = words[2]](sim::Services& s) -> std::optional<Failure> {
        std::string why;
        // The name and value are judged by SetAndroid when the action runs, so a bad pair shows up
        // as a failed step with the reason in `why`, not as a reading error.
        if (!s.SetAndroid(name, value, why))
          return Failure{"android set " + name + " " + value, why, 2};
        return std::nullopt;
      });
}

// push KEY=VALUE ... | push token TEXT
Action ReadPush(const Words& words, std::string& error) {
  // This form needs `token` as a word of its own. A single word `token=abc` does not match here
  // and becomes an ordinary data entry with the key `token`.
  if (words.size() == 2 && words[0] == "token") {
    return WithServices([token = words[1]](sim::Services& s) -> std::optional<Failure> {
      s.Messaging().PushToken(token);
      return std::nullopt;
    });
  }
  Cloud::PushMessage message;
  for (const std::string& word : words) {
    // The split is at the first '=', so `link=a=b` gives the key `link` and the value `a=b`.
    // `title=` is accepted with an empty value, but `=x` has no key and is rejected.
    const size_t eq = word.find('=');
    if (eq == std::string::npos || eq == 0)
      return Error(error, "expected push KEY=VALUE ... or push token TEXT, found '" + word + "'");
    std::string key = word.substr(0, eq);
    std::string value = word.substr(eq + 1);
    if (key.starts_with("notification.")) {
      // The notification part is created by the first `notification.` word, so a message made only
      // of data words carries none. Repeating a notification key replaces its text, whereas
      // repeated data keys are all appended in the order written.
      if (!message.notification) message.notification.emplace();
      if (key == "notification.title") {
        message.notification->title = value;
      } else if (key == "notification.body") {
        message.notification->body = value;
      } else if (key == "notification.channel") {
        message.notification->androidChannelId = value;
      } else {
        return Error(error, "expected notification.title, .body or .channel, found '" + key + "'");
      }
    } else {
      message.data.emplace_back(std::move(key), std::move(value));
    }
  }
  // The message is complete by now, so running the action more than once pushes an equal message
  // each time.
  return WithServices([message](sim::Services& s) -> std::optional<Failure> {
    s.Messaging().Push(message);
    return std::nullopt;
  });
}

// timescale X
Action ReadTimescale(const Words& words, std::string& error) {
  // A wrong number of words leaves `scale` empty, which lets one test below cover it together with
  // unreadable and negative numbers. Zero is allowed.
  std::optional<float> scale = words.size() == 1 ? ParseFloat(words[0]) : std::nullopt;
  if (!scale || *scale < 0) return Error(error, "expected timescale X with X at least 0");
  return [x = *scale](Run&) -> std::optional<Failure> {
    Time::SetTimeScale(x);
    return std::nullopt;
  };
}

// ---- conditions

Condition Fail(std::string& error, std::string text) {
  // The counterpart of Error for conditions, needed because the two readers return different
  // types.
  error = std::move(text);
  return {};
}

// Checks `check` on the installed stand-ins; false when the run has none.
template <class F>
Condition OnServices(F check) {
  return [check]() -> Check {
    sim::Services* services = sim::Services::Current();
    if (!services) return {false, "no service stand-ins in this run"};
    return check(*services);
  };
}

// opened "ADDRESS" [count OP N] [since mark]
Condition ReadOpened(const Words& words, std::string& error) {
  CountTail tail;
  // The tail starts at index 1, after the address. ReadCountTail explains its own refusals, so the
  // fallback text below serves the case of no words at all, where it is not called.
  if (words.empty() || !ReadCountTail(words, 1, tail, error))
    return Fail(error, error.empty() ? "expected opened \"ADDRESS\"" : error);
  return [address = words[0], tail]() -> Check {
    const std::vector<std::string>& opened = engine::AppState::Get().opened;
    // The mark is a count, which makes it the index of the first later entry: with a mark of 2 and
    // five addresses opened, entries 2, 3 and 4 are examined. If the list is now shorter than the
    // mark, the start is cut to its length and nothing is counted.
    const size_t from = tail.sinceMark ? std::min(CurrentMark().opened, opened.size()) : 0;
    size_t found = 0;
    for (size_t i = from; i < opened.size(); ++i)
      found += opened[i] == address ? 1 : 0;
    Check check = CountCheck(tail, found, "times opened");
    // The hint names the last address of the whole list, which under `since mark` may have been
    // opened before the mark.
    if (!check.holds && !opened.empty()) check.found += "; the last opened: " + opened.back();
    return check;
  };
}

// shared "TEXT" | shared text "TEXT" | shared subject "TEXT"
Condition ReadShared(const Words& words, std::string& error) {
  // The field name counts only when a second word follows it. A lone `shared "text"` therefore
  // searches for the literal word `text`.
  const bool text = words.size() == 2 && words[0] == "text";
  const bool subject = words.size() == 2 && words[0] == "subject";
  if (words.size() != 1 && !text && !subject)
    return Fail(error, "expected shared \"TEXT\", shared text \"TEXT\" or shared subject \"TEXT\"");
  // The wanted text is the last word in all three forms, so back() serves each of them.
  return OnServices([wanted = words.back(), text, subject](sim::Services& s) -> Check {
    const auto& shares = s.Android().Shares();
    for (const sim::Shared& sh : shares) {
      // With neither flag set, both halves apply and a match in either field is enough. `shared
      // text` switches off the subject half and `shared subject` the text half. Any share so far
      // may match, not just the latest.
      if ((!subject && sh.text == wanted) || (!text && sh.subject == wanted)) return {true, ""};
    }
    if (shares.empty()) return {false, "nothing shared"};
    return {false, "the last share: text " + engine::JsonText(shares.back().text) + ", subject " +
                       engine::JsonText(shares.back().subject)};
  });
}

// permission requested NAME
Condition ReadPermission(const Words& words, std::string& error) {
  if (words.size() != 2 || words[0] != "requested")
    return Fail(error, "expected permission requested NAME");
  return OnServices([name = words[1]](sim::Services& s) -> Check {
    const auto& requests = s.Android().PermissionRequests();
    for (const std::string& r : requests) {
      // Names are compared exactly, so the script must spell the permission just as the game
      // requested it.
      if (r == name) return {true, ""};
    }
    return {false,
            requests.empty() ? "no permission requested" : "requested only " + JoinWords(requests)};
  });
}

// android pref KEY OP VALUE
Condition ReadAndroidPref(const Words& words, std::string& error) {
  // The size is tested before words[2] is read, so a short line leaves `op` empty instead of
  // reading past the end.
  std::optional<CompareOp> op = words.size() == 4 ? ParseOp(words[2]) : std::nullopt;
  if (words.size() != 4 || words[0] != "pref" || !op)
    return Fail(error, "expected android pref KEY OP VALUE");
  return OnServices([key = words[1], op = *op, expected = words[3]](sim::Services& s) -> Check {
    const auto& prefs = s.Android().PluginPrefs();
    auto it = prefs.find(key);
    if (it == prefs.end()) return {false, "absent"};
    // The stored type chooses the comparison. A string preference is compared as text even if
    // VALUE looks like a number, so a stored "10" is set against the characters 10.
    if (const auto* text = std::get_if<std::string>(&it->second))
      return {CompareTexts(*text, op, expected), engine::JsonText(*text)};
    const double value = std::holds_alternative<int32_t>(it->second) ? std::get<int32_t>(it->second)
                                                                     : std::get<float>(it->second);
    // VALUE is parsed only here because its meaning depends on the stored type, unknown until the
    // check. A numeric preference against a word such as `abc` is simply false, with both shown in
    // the reason.
    std::optional<double> number = ParseNumber(expected);
    if (!number) return {false, FormatNumber(value) + ", a number, not '" + expected + "'"};
    return {CompareNumbers(value, op, *number), FormatNumber(value)};
  });
}

// timescale OP X
Condition ReadTimescaleCondition(const Words& words, std::string& error) {
  std::optional<CompareOp> op = words.size() == 2 ? ParseOp(words[0]) : std::nullopt;
  std::optional<double> x = words.size() == 2 ? ParseNumber(words[1]) : std::nullopt;
  if (!op || !x) return Fail(error, "expected timescale OP X");
  // The operator and number are fixed at reading, but the scale is read at each check, so the
  // condition follows later changes.
  return [op = *op, x = *x]() -> Check {
    const float scale = Time::TimeScale();
    return {CompareNumbers(scale, op, x), FormatNumber(scale)};
  };
}

// not COND
Condition ReadNot(const Words& words, std::string& error) {
  // Everything after `not` is read as a complete condition, so any registered condition word may
  // follow, `not` itself included. The inner reader has already set `error` when it returns an
  // empty condition.
  Condition inner = ReadCondition(words, error);
  if (!inner) return {};
  return [inner, text = JoinWords(words)]() -> Check {
    Check c = inner();
    return {!c.holds, c.holds ? text + " holds" : c.found};
  };
}

// The dump's "services" section: what the game asked of the system through the stand-ins.
std::string DumpServices() {
  nlohmann::json out = nlohmann::json::object();
  out["opened"] = engine::AppState::Get().opened;
  if (sim::Services* s = sim::Services::Current()) {
    nlohmann::json shares = nlohmann::json::array();
    for (const sim::Shared& sh : s->Android().Shares())
      shares.push_back({{"text", sh.text}, {"subject", sh.subject}, {"chooser", sh.chooser}});
    out["shared"] = shares;
    out["permissionsRequested"] = s->Android().PermissionRequests();
    nlohmann::json prefs = nlohmann::json::object();
    // The visitor assigns each value in its stored type, so numbers stay JSON numbers and strings
    // stay strings in the dump.
    for (const auto& entry : s->Android().PluginPrefs())
      std::visit([&](const auto& v) { prefs[entry.first] = v; }, entry.second);
    out["pluginPrefs"] = prefs;
    out["fetches"] = s->Remote().Fetches();
    out["dependencyChecks"] = s->Check().Started();
  }
  return engine::JsonText(out);
}

// The chain runs during static initialisation and stops at the first registration that is refused,
// so a duplicate word also leaves out everything after it. `android` and `timescale` appear twice
// without clashing because commands and conditions are kept in separate tables.
[[maybe_unused]] const bool kServiceWords =
    RegisterCommand("remote", ReadRemote) && RegisterCommand("cloud", ReadCloud) &&
    RegisterCommand("android", ReadAndroid) && RegisterCommand("push", ReadPush) &&
    RegisterCommand("timescale", ReadTimescale) && RegisterCondition("opened", ReadOpened) &&
    RegisterCondition("shared", ReadShared) && RegisterCondition("permission", ReadPermission) &&
    RegisterCondition("android", ReadAndroidPref) &&
    RegisterCondition("timescale", ReadTimescaleCondition) && RegisterCondition("not", ReadNot) &&
    RegisterDumpSection("services", DumpServices);

}  // namespace
}  // namespace kl::script
