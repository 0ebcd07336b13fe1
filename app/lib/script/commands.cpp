// The scenario language's own commands: waiting, operations and fields, stored keys, scenes,
// keys, the device clock, reachability, focus and expectations. (`dump` lives in dump.cpp.)

#include <cmath>

#include "app/lib/script/conditions.h"
#include "app/lib/script/registry.h"
#include "app/lib/script/target.h"
#include "app/lib/script/words.h"
#include "engine/core/world.h"
#include "engine/input/input_watch.h"
#include "engine/render/display.h"
#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace kl::script {

namespace {

// The limit in seconds for a wait that names none. A game-time wait adds its own length to it.
constexpr double kDefaultTimeout = 60;
// What a failed wait reports as found when the game asked to quit, so that it does not read as a
// time-out.
constexpr const char* kQuitFirst = "the game quit first";

// A command succeeds by returning no Failure.
std::optional<Failure> Ok() {
  return std::nullopt;
}

// An empty Action is how a reader refuses its words, so `return Error(...)` both sets the message
// and reports the refusal.
Action Error(std::string& error, std::string text) {
  error = std::move(text);
  return {};
}

// Why a wait or a time-out of `word` seconds is refused.
std::string TooLong(const std::string& word) {
  // The cast drops the decimals that std::to_string would print for a floating-point limit.
  return "'" + word + "' seconds is longer than one command may wait (at most " +
         std::to_string(static_cast<long>(kMaxWaitSeconds)) + ")";
}

// Reads a trailing "timeout S" off `words`; false with `error` when it is malformed.
bool TakeTimeout(Words& words, double& timeout, std::string& error) {
  // Set before the words are looked at, so a command with no trailing timeout still gets a usable
  // limit.
  timeout = kDefaultTimeout;
  // Only the last word but one counts, so the word "timeout" anywhere else is left to the command
  // itself. Of "until X timeout 5", "until X" remains.
  if (words.size() < 2 || words[words.size() - 2] != "timeout") return true;
  std::optional<double> s = ParseNumber(words.back());
  // Zero is refused here, although `wait 0` and `wait game 0` are accepted.
  if (!s || *s <= 0) {
    error = "expected a number of seconds after timeout, found '" + words.back() + "'";
    return false;
  }
  if (*s > kMaxWaitSeconds) {
    error = TooLong(words.back());
    return false;
  }
  timeout = *s;
  words.resize(words.size() - 2);
  return true;
}

std::string Seconds(double s) {
  return FormatNumber(s) + " s";
}

// wait S | wait game S [timeout T] | wait frames N | wait until CONDITION [timeout S]
Action ReadWait(const Words& given, std::string& error) {
  // A copy, because TakeTimeout shortens the list it is given.
  Words words = given;
  if (words.empty())
    return Error(error, "expected wait S, wait game S, wait frames N or wait until");
  const std::string kind = words[0];
  // A single word that is not one of the three kinds must be the number of seconds. A lone "game"
  // or "frames" goes on to its own branch and gets that branch's message.
  if (words.size() == 1 && kind != "until" && kind != "game" && kind != "frames") {
    std::optional<double> s = ParseNumber(words[0]);
    if (!s || *s < 0) return Error(error, "expected a number of seconds, found '" + words[0] + "'");
    if (*s > kMaxWaitSeconds) return Error(error, TooLong(words[0]));
    // The action runs after this reader has returned, so it holds the parsed number by value and
    // refers to nothing local.
    return [s = *s](Run& run) -> std::optional<Failure> {
      run.AdvanceSeconds(s);
      return Ok();
    };
  }
  double timeout = kDefaultTimeout;
  if (kind == "frames") {
    std::optional<int> n = words.size() == 2 ? ParseInt(words[1]) : std::nullopt;
    if (!n || *n < 0) return Error(error, "expected wait frames N");
    return [n = *n](Run& run) -> std::optional<Failure> {
      run.AdvanceFrames(n);
      return Ok();
    };
  }
  if (kind == "game") {
    // Must be noted before TakeTimeout removes the two words: "game 5 timeout 10" has four words
    // now and two afterwards.
    bool timed = words.size() == 4;
    if (!TakeTimeout(words, timeout, error)) return {};
    std::optional<double> s = words.size() == 2 ? ParseNumber(words[1]) : std::nullopt;
    if (!s || *s < 0) return Error(error, "expected wait game S [timeout T]");
    if (*s > kMaxWaitSeconds) return Error(error, TooLong(words[1]));
    // The limit grows with the wait: `wait game 300` may take 360 seconds, where the plain default
    // of 60 would end it long before its time at normal speed.
    if (!timed) timeout = *s + kDefaultTimeout;
    return [s = *s, timeout](Run& run) -> std::optional<Failure> {
      // Held by reference, so the test below sees the game time move as frames are played.
      TimeState& time = World::Current().time();
      double end = time.gameTime + s;
      // The small tolerance accepts a sum of frame lengths that rounding left just short of the
      // end, which would otherwise cost one more frame.
      if (run.AdvanceUntil([&] { return time.gameTime + 1e-6 >= end; }, timeout)) return Ok();
      if (Application::QuitRequested()) return Failure{Seconds(s) + " of game time", kQuitFirst};
      // Reports how much game time did pass: for s = 5, an end at 12 and a clock at 9, 3 seconds
      // are missing and 2 are reported. The time scale is added because a slowed or stopped game
      // clock is a likely reason.
      return Failure{Seconds(s) + " of game time within " + Seconds(timeout),
                     Seconds(s - (end - time.gameTime)) + " (time scale " +
                         FormatNumber(time.timeScale) + ")"};
    };
  }
  if (kind == "until") {
    // Taken off first, so that the condition is read without the timeout words.
    if (!TakeTimeout(words, timeout, error)) return {};
    Words rest(words.begin() + 1, words.end());
    Condition condition = ReadCondition(rest, error);
    if (!condition) return {};
    std::string text = JoinWords(rest);
    return [condition, text, timeout](Run& run) -> std::optional<Failure> {
      if (run.AdvanceUntil([&] { return condition().holds; }, timeout)) return Ok();
      if (Application::QuitRequested()) return Failure{text, kQuitFirst};
      // The condition is evaluated once more, so the failure tells what holds at the end of the
      // wait.
      return Failure{text + " within " + Seconds(timeout), condition().found};
    };
  }
  return Error(error, "expected wait S, wait game S, wait frames N or wait until, found '" +
                          JoinWords(words) + "'");
}

// The argument of an operation, from a word: by what the operation takes where that is an
// object or a vector, otherwise by the word's form.
bool ArgFromWord(ArgKind kind, const std::optional<std::string>& word, Run& run, Arg& arg,
                 std::string& why) {
  // A missing word is accepted whatever the operation takes; the operation then gets an empty
  // argument.
  if (!word) {
    arg = std::monostate{};
    return true;
  }
  if (kind == ArgKind::Object) {
    std::vector<Object*> things = run.Resolve(*word, why);
    if (things.empty()) return false;
    // A word that matches several objects passes the first one.
    arg = things.front();
    return true;
  }
  if (kind == ArgKind::Vector3) {
    Vector3 v;
    // The local vector is wrapped as a Place so that WritePlace, which also serves `set`, reads
    // the text and words the refusal.
    if (!WritePlace(Place{nullptr, nullptr, &ValueTypeOf<Vector3>(), &v, {}, {}, *word}, *word,
                    why)) {
      return false;
    }
    arg = v;
    return true;
  }
  // The order matters: "3" has to be tried as an int before ParseFloat can take it. "3.5" becomes
  // a float, "true" a bool, and whatever is left stays text.
  if (auto i = ParseInt(*word)) {
    arg = *i;
  } else if (auto n = ParseFloat(*word)) {
    arg = *n;
  } else if (*word == "true" || *word == "false") {
    arg = *word == "true";
  } else {
    arg = *word;
  }
  return true;
}

// call TARGET Type.Operation [ARG] | call TARGET Operation [ARG]
Action ReadCall(const Words& words, std::string& error) {
  size_t at = 0;
  Target target;
  if (!ReadTarget(words, at, target, error)) return {};
  if (words.size() != at + 1 && words.size() != at + 2) {
    return Error(error, "expected call TARGET OPERATION [ARG]");
  }
  std::string op = words[at];
  std::optional<std::string> argWord;
  if (words.size() == at + 2) argWord = words[at + 1];
  const TypeInfo* type = nullptr;
  // With a type named, both the type and its operation are checked while the script is read.
  // Without one, an unknown operation shows only when the command runs, since it depends on the
  // components found.
  if (size_t dot = op.find('.'); dot != std::string::npos) {
    type = TypeInfo::Find(op.substr(0, dot));
    if (!type || type->kind != TypeKind::Component) {
      return Error(error, "no component type '" + op.substr(0, dot) + "'");
    }
    op = op.substr(dot + 1);
    if (!type->FindOp(op)) return Error(error, type->name + " has no operation '" + op + "'");
  }
  return [target, type, op, argWord](Run& run) -> std::optional<Failure> {
    std::string expected = (type ? type->name + "." : "") + op + " on " + target.text;
    std::string found;
    // Resolved on each run and not while reading, so the target may be an object that did not
    // exist yet when the script was read.
    std::vector<Object*> things = run.Resolve(target.text, found);
    if (things.empty()) return Failure{expected, found};
    for (Object* thing : things) {
      auto* asComponent = dynamic_cast<Component*>(thing);
      // What is not a component is taken to be a game object; the static_cast relies on Resolve
      // giving nothing else.
      GameObject& object =
          asComponent ? asComponent->gameObject() : *static_cast<GameObject*>(thing);
      std::vector<Component*> receivers;
      // A target that is itself a component of the named type is called alone. Otherwise the
      // components of its object are searched, and each one of that type is called.
      if (type && asComponent && asComponent->Type().IsA(*type)) {
        receivers.push_back(asComponent);
      } else {
        for (const auto& c : object.Components()) {
          // Without a type this list serves to check that someone has the operation and to learn
          // its argument kind; SendMessage below does the delivery.
          if (type ? c->Type().IsA(*type) : c->Type().FindOp(op) != nullptr)
            receivers.push_back(c.get());
        }
      }
      if (receivers.empty()) {
        return Failure{expected, "no component with that operation on '" + object.Name() + "'"};
      }
      Arg arg;
      std::string why;
      // The word is read once for each target, by the first receiver's operation, and the other
      // receivers on that object get the same value.
      if (!ArgFromWord(receivers.front()->Type().FindOp(op)->arg, argWord, run, arg, why)) {
        // `argWord` is set whenever this is reached, because ArgFromWord accepts a missing word.
        return Failure{expected + " with " + *argWord, why};
      }
      if (type) {
        for (Component* c : receivers) {
          // Looked up on the component's own type, which may derive from the one named.
          const OpInfo* info = c->Type().FindOp(op);
          World::SafeCall(c, op.c_str(), [&] { info->invoke(c, arg); });
        }
      } else {
        object.SendMessage(op, arg);
      }
    }
    return Ok();
  };
}

// set TARGET VALUE
Action ReadSet(const Words& words, std::string& error) {
  size_t at = 0;
  Target target;
  if (!ReadTarget(words, at, target, error)) return {};
  if (words.size() != at + 1) return Error(error, "expected set TARGET.field VALUE");
  std::string value = words[at];
  return [target, value](Run&) -> std::optional<Failure> {
    std::string expected = target.text + " to take " + value;
    std::string found;
    std::vector<Place> places = Resolve(target, found);
    if (places.empty()) return Failure{expected, found};
    // Writes to every place the target matches and stops at the first refusal; places written
    // before it keep the new value.
    for (const Place& p : places) {
      std::string why;
      if (!WritePlace(p, value, why)) return Failure{expected, why};
    }
    return Ok();
  };
}

// prefs set int|float|text KEY VALUE | prefs delete KEY
Action ReadPrefs(const Words& words, std::string& error) {
  if (words.size() == 2 && words[0] == "delete") {
    return [key = words[1]](Run&) -> std::optional<Failure> {
      Prefs::DeleteKey(key);
      return Ok();
    };
  }
  if (words.size() != 4 || words[0] != "set") {
    return Error(error, "expected prefs set int|float|text KEY VALUE or prefs delete KEY");
  }
  const std::string& kind = words[1];
  std::string key = words[2];
  std::string value = words[3];
  // Numbers are parsed here and not in the action, so a malformed one is refused while reading
  // instead of failing during the run.
  if (kind == "int") {
    std::optional<int> v = ParseInt(value);
    if (!v) return Error(error, "expected a whole number, found '" + value + "'");
    return [key, v = *v](Run&) -> std::optional<Failure> {
      Prefs::SetInt(key, v);
      return Ok();
    };
  }
  if (kind == "float") {
    std::optional<float> v = ParseFloat(value);
    if (!v) return Error(error, "expected a finite number a float holds, found '" + value + "'");
    return [key, v = *v](Run&) -> std::optional<Failure> {
      Prefs::SetFloat(key, v);
      return Ok();
    };
  }
  if (kind == "text") {
    return [key, value](Run&) -> std::optional<Failure> {
      Prefs::SetText(key, value);
      return Ok();
    };
  }
  return Error(error, "expected int, float or text, found '" + kind + "'");
}

// scene load NAME|INDEX
Action ReadScene(const Words& words, std::string& error) {
  if (words.size() != 2 || words[0] != "load")
    return Error(error, "expected scene load NAME|INDEX");
  std::string name = words[1];
  return [name](Run&) -> std::optional<Failure> {
    World& world = World::Current();
    const auto& list = world.BuildList();
    int index = -1;
    // A number is taken as an index, so "2" means the third entry even if some scene is named "2".
    if (std::optional<int> i = ParseInt(name)) {
      index = *i;
    } else {
      auto it = std::find(list.begin(), list.end(), name);
      if (it != list.end()) index = static_cast<int>(it - list.begin());
    }
    // Catches a name that is not in the list, which left -1, as well as a typed index that is
    // negative or too large.
    if (index < 0 || index >= static_cast<int>(list.size())) {
      std::string names;
      for (const std::string& n : list)
        names += (names.empty() ? "" : ", ") + n;
      return Failure{"scene " + name + " in the build list", "the build list " + names};
    }
    // Counts log lines of every kind. If the load fails and the log has grown, its last line is
    // reported as the reason, and without a new line a general text is used.
    size_t errorsBefore = Log::Lines().size();
    if (!world.LoadNow(index)) {
      std::vector<LogLine> lines = Log::Lines();
      return Failure{"scene " + name + " to load",
                     lines.size() > errorsBefore ? lines.back().text : "it did not load"};
    }
    return Ok();
  };
}

// key down K | key up K | key tap K
Action ReadKey(const Words& words, std::string& error) {
  if (words.size() != 2 || (words[0] != "down" && words[0] != "up" && words[0] != "tap")) {
    return Error(error, "expected key down|up|tap KEY");
  }
  const int32_t* code = DescribeEnum(KeyCode{}).ValueOf(words[1]);
  if (!code) return Error(error, "unknown key '" + words[1] + "'");
  auto key = static_cast<KeyCode>(*code);
  std::string how = words[0];
  // As the window's keyboard and pad do: the engine's keys and the run's key bindings both hear
  // of it. A tap's press and release land in one frame's batch, which holds the key for a frame.
  return [key, how](Run&) -> std::optional<Failure> {
    engine::DeviceControls* controls = engine::CurrentDeviceControls();
    // "down" passes only the first test, "up" only the second, and "tap" both, with the press
    // queued before the release.
    if (how != "up") engine::QueueDeviceKey(controls, key, true);
    if (how != "down") engine::QueueDeviceKey(controls, key, false);
    return Ok();
  };
}

// clock utc ISO-8601 | clock shift DURATION
Action ReadClock(const Words& words, std::string& error) {
  if (words.size() == 2 && words[0] == "utc") {
    auto t = ParseUtc(words[1]);
    if (!t) {
      return Error(error, std::string("expected a UTC time such as 2024-05-01T12:00:00Z, from ") +
                              kUtcRange + ", found '" + words[1] + "'");
    }
    return [t = *t](Run&) -> std::optional<Failure> {
      TimeState& time = World::Current().time();
      // The given time is paired with the wall time of this moment. `clock shift` moves only
      // utcBase and leaves the paired wall time as it is.
      time.utcBase = t;
      time.utcBaseWallTime = time.wallTime;
      return Ok();
    };
  }
  if (words.size() == 2 && words[0] == "shift") {
    auto s = ParseDurationSeconds(words[1]);
    // Bounds the size of the shift in either direction, so -30m is judged as 1800 seconds. Whether
    // the resulting time is in range depends on the clock when the command runs, so ShiftUtc
    // decides that in the action.
    if (!s || std::fabs(*s) > kMaxShiftSeconds) {
      return Error(error,
                   "expected a duration such as 8h, -30m, 59s or 1.5s, of at most 292 years, "
                   "found '" +
                       words[1] + "'");
    }
    return [s = *s, word = words[1]](Run&) -> std::optional<Failure> {
      TimeState& time = World::Current().time();
      std::optional<Time::UtcClock::time_point> moved = ShiftUtc(time.utcBase, s);
      if (!moved) {
        return Failure{"the device clock moved by " + word + " to stay within " + kUtcRange,
                       "a time outside it", 2};
      }
      // Assigned only after the check, so a refused shift leaves the clock unchanged.
      time.utcBase = *moved;
      return Ok();
    };
  }
  return Error(error, "expected clock utc ISO-8601 or clock shift DURATION");
}

// net offline | net online
Action ReadNet(const Words& words, std::string& error) {
  if (words.size() != 1 || (words[0] != "offline" && words[0] != "online")) {
    return Error(error, "expected net offline or net online");
  }
  bool online = words[0] == "online";
  return [online](Run&) -> std::optional<Failure> {
    // "online" stands for a local network connection; the command has no word for other kinds.
    Application::SetInternetReachability(online ? Reachability::ViaLocalAreaNetwork
                                                : Reachability::NotReachable);
    return Ok();
  };
}

// focus lost | focus gained
Action ReadFocus(const Words& words, std::string& error) {
  if (words.size() != 1 || (words[0] != "lost" && words[0] != "gained")) {
    return Error(error, "expected focus lost or focus gained");
  }
  bool focused = words[0] == "gained";
  return [focused](Run&) -> std::optional<Failure> {
    engine::ChangeFocus(focused);
    return Ok();
  };
}

// expect CONDITION
Action ReadExpect(const Words& words, std::string& error) {
  Condition condition = ReadCondition(words, error);
  if (!condition) return {};
  std::string text = JoinWords(words);
  return [condition, text](Run&) -> std::optional<Failure> {
    // Evaluated once, with no frame played in between; `wait until` is the form that gives a
    // condition time.
    Check check = condition();
    // Called after the check and before its result is looked at, so a failed expectation is
    // notified as well.
    NotifyExpect();
    if (check.holds) return Ok();
    return Failure{text, check.found};
  };
}

// Initialising this constant registers the commands while the program's statics are set up; its
// value is not read. The chain relies on RegisterCommand returning true, since a false would skip
// the commands after it.
[[maybe_unused]] const bool kCommandsRegistered =
    RegisterCommand("wait", ReadWait) && RegisterCommand("call", ReadCall) &&
    RegisterCommand("set", ReadSet) && RegisterCommand("prefs", ReadPrefs) &&
    RegisterCommand("scene", ReadScene) && RegisterCommand("key", ReadKey) &&
    RegisterCommand("clock", ReadClock) && RegisterCommand("net", ReadNet) &&
    RegisterCommand("focus", ReadFocus) && RegisterCommand("expect", ReadExpect);

}  // namespace

}  // namespace kl::script
