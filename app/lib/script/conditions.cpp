/*
 * Turns the words of a condition into a Condition, a callable that returns a Check: whether it
 * holds, and a text telling what was found. Each reader validates its words once and captures the
 * parsed parts by copy; the returned lambda then looks at the world, the prefs or the log afresh
 * on each call. Bad words yield an empty Condition with `error` set. ReadCondition tries the
 * registered words first and falls back to TARGET OP VALUE.
 */
#include "app/lib/script/conditions.h"

#include "app/lib/script/compare.h"
#include "app/lib/script/mark.h"
#include "app/lib/script/target.h"
#include "app/lib/script/words.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/json_reader.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace kl::script {

using nlohmann::json;

namespace {

bool ReadOp(const std::string& word, CompareOp& op, std::string& error) {
  std::optional<CompareOp> parsed = ParseOp(word);
  if (!parsed) {
    error = "expected one of == != < <= > >=, found '" + word + "'";
    return false;
  }
  op = *parsed;
  return true;
}

// TARGET OP VALUE: every place the target names must compare as written.
Condition TargetCondition(const Words& words, std::string& error) {
  size_t at = 0;
  Target target;
  if (!ReadTarget(words, at, target, error)) return {};
  // ReadTarget has moved `at` past the target, so exactly the operator and the value must remain.
  // A one-word target leaves `at` at 1 and needs three words in all.
  if (words.size() != at + 2) {
    error = "expected TARGET OP VALUE, found '" + JoinWords(words) + "'";
    return {};
  }
  CompareOp op;
  if (!ReadOp(words[at], op, error)) return {};
  std::string expected = words[at + 1];
  return [target, op, expected]() -> Check {
    std::string found;
    // Resolved on each call, not while reading, so objects created after the script was read can
    // still be found.
    std::vector<Place> places = Resolve(target, found);
    // No match fails the check whatever the operator is, so != does not hold for a target that
    // names nothing.
    if (places.empty()) return {false, found};
    for (const Place& p : places) {
      bool holds = false;
      std::string why;
      // A word that does not fit the value's type shows up only here, as a failed check with the
      // reason, not as a reading error.
      if (!ComparePlace(p, op, expected, holds, why)) return {false, why};
      if (!holds) {
        std::string value = engine::JsonText(ReadPlace(p));
        return {false, places.size() > 1 ? value + " at " + p.text : value};
      }
    }
    return {true, ""};
  };
}

// prefs KEY OP VALUE | prefs KEY absent | prefs KEY present
Condition PrefsCondition(const Words& words, std::string& error) {
  // Only the two-word form tests presence. In "prefs KEY == absent" the last word is an ordinary
  // text to compare with.
  if (words.size() == 2 && (words[1] == "absent" || words[1] == "present")) {
    std::string key = words[0];
    bool wantPresent = words[1] == "present";
    return [key, wantPresent]() -> Check {
      bool present = Prefs::HasKey(key);
      return {present == wantPresent, present ? "it is present" : "it is absent"};
    };
  }
  if (words.size() != 3) {
    error = "expected prefs KEY OP VALUE, prefs KEY absent or prefs KEY present";
    return {};
  }
  CompareOp op;
  if (!ReadOp(words[1], op, error)) return {};
  std::string key = words[0];
  std::string expected = words[2];
  return [key, op, expected]() -> Check {
    const auto& entries = engine::CurrentPrefStore().Entries();
    auto it = entries.find(key);
    std::optional<double> number = ParseNumber(expected);
    // An absent key reads as the absent value of the kind the expected value has.
    engine::PrefStore::Value stored = number ? engine::PrefStore::Value(0) : std::string();
    if (it != entries.end()) stored = it->second;
    // Tells a substituted value from a stored one in the message. With no entry for coins, "coins
    // >= 10" compares 0 with 10, fails and shows the 0 as absent, while "coins == 0" holds.
    std::string shown = it == entries.end() ? " (absent)" : "";
    json shownValue = std::visit([](const auto& v) { return json(v); }, stored);
    // The kind of the stored value decides how to compare. A stored text is compared as text even
    // if the expected word is a number, so "10" < 9 holds here.
    if (const auto* text = std::get_if<std::string>(&stored)) {
      return {CompareTexts(*text, op, expected), engine::JsonText(shownValue) + shown};
    }
    double found =
        std::holds_alternative<int>(stored) ? std::get<int>(stored) : std::get<float>(stored);
    // A stored number against a word that is not a number fails with each operator, != included.
    if (!number)
      return {false, engine::JsonText(shownValue) + ", a number, not '" + expected + "'"};
    return {CompareNumbers(found, op, *number), engine::JsonText(shownValue) + shown};
  };
}

// scene NAME|INDEX
Condition SceneCondition(const Words& words, std::string& error) {
  if (words.size() != 1) {
    error = "expected scene NAME";
    return {};
  }
  std::string name = words[0];
  // A word that parses as an integer is taken as the build index, so a scene whose name is such a
  // number cannot be picked by name.
  std::optional<int> index = ParseInt(name);
  return [name, index]() -> Check {
    const Scene& s = World::Current().ActiveScene();
    bool holds = index ? s.buildIndex == *index : s.name == name;
    return {holds, "scene " + s.name + " (build index " + std::to_string(s.buildIndex) + ")"};
  };
}

// count #Tag OP N | count @Type OP N
Condition CountCondition(const Words& words, std::string& error) {
  size_t at = 0;
  Target target;
  if (!ReadTarget(words, at, target, error)) return {};
  // A tag must stand alone, without a type or accessors, because the lambda tests nothing but the
  // tag. With a Type base, target.type is what the lambda dereferences.
  bool countable = (target.base == Target::Base::Tag || target.base == Target::Base::Type) &&
                   target.accessors.empty() && (target.base == Target::Base::Type || !target.type);
  if (!countable) {
    error = "count takes #Tag or @Type, found '" + target.text + "'";
    return {};
  }
  if (words.size() != at + 2) {
    error = "expected count #Tag OP N";
    return {};
  }
  CompareOp op;
  if (!ReadOp(words[at], op, error)) return {};
  std::optional<int> expected = ParseInt(words[at + 1]);
  if (!expected) {
    error = "expected a whole number, found '" + words[at + 1] + "'";
    return {};
  }
  return [target, op, n = *expected]() -> Check {
    int count = 0;
    World::Current().ForEachActiveObject([&](GameObject* o) {
      if (target.base == Target::Base::Tag) {
        count += o->CompareTag(target.name) ? 1 : 0;
        return true;
      }
      // Counts components, not objects: an object with two matching components adds 2. Whether a
      // component is enabled plays no part.
      for (const auto& c : o->Components())
        count += c->Type().IsA(*target.type) ? 1 : 0;
      return true;
    });
    return {CompareNumbers(count, op, n), std::to_string(count)};
  };
}

// active TARGET | inactive TARGET
ConditionReader ActiveCondition(bool wantActive) {
  // Serves both words: the outer lambda is the reader that gets registered, and wantActive is
  // copied on into the check it returns.
  return [wantActive](const Words& words, std::string& error) -> Condition {
    size_t at = 0;
    Target target;
    if (!ReadTarget(words, at, target, error)) return {};
    if (at != words.size()) {
      error = "expected one target, found '" + JoinWords(words) + "'";
      return {};
    }
    return [target, wantActive]() -> Check {
      std::string found;
      std::vector<Place> places = Resolve(target, found);
      if (places.empty()) return {false, found};
      for (const Place& p : places) {
        // Must come before p.object is used, since a value has no active state to ask for. The
        // first place in the wrong state fails the check, so all of them must agree.
        if (p.IsValue()) return {false, p.text + " is a value, not an object"};
        bool active = p.object->ActiveInHierarchy();
        if (active != wantActive) return {false, p.text + (active ? " active" : " inactive")};
      }
      return {true, ""};
    };
  };
}

// log "TEXT" [count OP N] [since mark]
Condition LogCondition(const Words& words, std::string& error) {
  CountTail tail;
  if (words.empty() || !ReadCountTail(words, 1, tail, error)) {
    // Covers the empty word list, where ReadCountTail is not called and has set no error; a
    // message it did set is kept.
    if (error.empty()) error = "expected log \"TEXT\" (quote text with blanks)";
    return {};
  }
  std::string text = words[0];
  return [text, tail]() -> Check {
    std::vector<LogLine> lines = Log::Lines();
    // The mark is read when the check runs, so it is the one current at that moment. The min keeps
    // the start within the list if the log now holds fewer lines than at the mark.
    const size_t from = tail.sinceMark ? std::min(CurrentMark().logLines, lines.size()) : 0;
    size_t found = 0;
    // A line counts once however often it contains the text, and case matters.
    for (size_t i = from; i < lines.size(); ++i)
      found += lines[i].text.find(text) != std::string::npos ? 1 : 0;
    // A count or a mark hands the verdict to CountCheck; without either, one matching line
    // anywhere in the log is enough.
    if (tail.counted || tail.sinceMark) return CountCheck(tail, found, "lines containing it");
    if (found > 0) return {true, ""};
    return {false, lines.empty() ? "no log lines"
                                 : std::to_string(lines.size()) + " log lines, the last: " +
                                       engine::JsonText(lines.back().text)};
  };
}

// quit
Condition QuitCondition(const Words& words, std::string& error) {
  if (!words.empty()) {
    error = "quit takes no words";
    return {};
  }
  // The text is fixed, so it describes the failing case only.
  return []() -> Check { return {Application::QuitRequested(), "the game has not asked to quit"}; };
}

// The variable exists for its initializer, which registers the readers during static
// initialization. && stops at the first false, so a registration runs only if those before it
// succeeded.
[[maybe_unused]] const bool kRegistered =
    RegisterCondition("quit", QuitCondition) && RegisterCondition("prefs", PrefsCondition) &&
    RegisterCondition("scene", SceneCondition) && RegisterCondition("count", CountCondition) &&
    RegisterCondition("active", ActiveCondition(true)) &&
    RegisterCondition("inactive", ActiveCondition(false)) && RegisterCondition("log", LogCondition);

}  // namespace

Condition ReadCondition(const Words& words, std::string& error) {
  if (words.empty()) {
    error = "expected a condition";
    return {};
  }
  if (const ConditionReader* reader = FindCondition(words[0])) {
    // Readers get the words after their own name, so their index 0 is the first argument.
    Words rest(words.begin() + 1, words.end());
    Condition c = (*reader)(rest, error);
    // Ensures that an empty Condition comes with a message even when the reader set none.
    if (!c && error.empty()) error = "the condition '" + words[0] + "' cannot be read";
    return c;
  }
  // Separates a mistyped condition word from a target, which would otherwise be reported as a
  // badly written target.
  if (!StartsTarget(words[0])) {
    error = "unknown condition '" + words[0] + "'";
    return {};
  }
  return TargetCondition(words, error);
}

}  // namespace kl::script
