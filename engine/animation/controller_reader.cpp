/*
 * Builds a ControllerData from a controller's JSON and registers the loader for such files.
 * ControllerReader checks every name, type and range as it reads and replaces names by indexes, so
 * that playback can index parameters, states and transitions without checking. The sections are
 * read in order of dependence, each using what the earlier ones left in the output. The first
 * error stops the read and is kept in the JsonReader; ReadController then drops the partly filled
 * data and hands the message back, and LoadControllerFile logs it.
 */
#include "engine/animation/controller_reader.h"

#include <filesystem>

#include "engine/animation/clip_library.h"
#include "engine/animation/clip_reader.h"
#include "engine/scene/asset_cache.h"
#include "engine/scene/json_reader.h"
#include "platform/log.h"

namespace kl::engine {

using nlohmann::json;

namespace {

// Stands for the source of a transition that may start in whatever state is current; ReadStates
// refuses it as a state name, so "from" is never ambiguous.
constexpr const char* kAnyState = "Any State";

class ControllerReader {
 public:
  ControllerReader(const json& root, JsonReader& r, ControllerData& out)
      : root_(root), r_(r), out_(out) {}

  // The order matters: states look up clips, so the file's own clips and the libraries come first;
  // conditions look up parameters, and transitions and the default state look up states. The &&
  // chain stops at the first section that fails.
  bool Read() {
    return r_.ObjectWithKeys(root_, "",
                             {"clipLibraries", "poses", "clips", "parameters", "defaultState",
                              "states", "transitions"}) &&
           ReadClipSection(root_, r_, ownClips_) && ReadLibraries() && ReadParameters() &&
           ReadStates() && ReadDefaultState() && ReadTransitions();
  }

 private:
  bool ReadLibraries() {
    const json* list = nullptr;
    if (!r_.List(root_, "clipLibraries", "", list)) return false;
    for (size_t i = 0; list && i < list->size(); ++i) {
      std::string place = "/clipLibraries/" + std::to_string(i);
      const json& name = (*list)[i];
      if (!name.is_string()) return r_.Fail(place, "expected the name of a clip library");
      auto library = Resources::Load<ClipLibrary>(name.get<std::string>());
      if (!library) {
        return r_.Fail(place, "the clip library '" + name.get<std::string>() + "' did not load (" +
                                  AssetPath(ClipLibrary::kAssetFolder, name.get<std::string>()) +
                                  ")");
      }
      // Kept in file order, because FindClip searches the libraries in that order.
      libraries_.push_back(std::move(library));
    }
    return true;
  }

  // The controller's own clips win over those of the libraries, and an earlier library wins over a
  // later one. If libraries A and B both hold "Jab" and are listed in that order, A's is used. The
  // returned pointer shares ownership, so the clip outlives this reader.
  std::shared_ptr<const AnimationClip> FindClip(const std::string& name) const {
    if (auto it = ownClips_.find(name); it != ownClips_.end()) return it->second;
    for (const auto& library : libraries_) {
      if (auto it = library->clips.find(name); it != library->clips.end()) return it->second;
    }
    return nullptr;
  }

  bool ReadParameters() {
    const json* list = nullptr;
    if (!r_.List(root_, "parameters", "", list)) return false;
    for (size_t i = 0; list && i < list->size(); ++i) {
      std::string place = "/parameters/" + std::to_string(i);
      const json& j = (*list)[i];
      ParamDef p;
      std::string type;
      if (!r_.ObjectWithKeys(j, place, {"name", "type", "default"}) ||
          !r_.Name(j, "name", place, p.name) || !r_.Name(j, "type", place, type)) {
        return false;
      }
      // Sees the parameters already read, since each is added to the output at the end of its
      // turn.
      if (out_.HasParameter(p.name)) {
        return r_.Fail(place + "/name", "the parameter '" + p.name + "' is defined twice");
      }
      if (type == "bool") {
        p.kind = ParamKind::Bool;
        if (!r_.Flag(j, "default", place, p.defaultBool)) return false;
      } else if (type == "float") {
        p.kind = ParamKind::Float;
        if (!r_.Number(j, "default", place, p.defaultFloat)) return false;
      } else if (type == "trigger") {
        p.kind = ParamKind::Trigger;
        // A trigger starts unset, so a default is refused rather than ignored.
        if (j.contains("default")) return r_.Fail(place + "/default", "a trigger has no default");
      } else {
        return r_.Fail(place + "/type", "expected \"bool\", \"float\" or \"trigger\"");
      }
      out_.params.push_back(p);
      out_.Index();
    }
    return true;
  }

  bool ReadBehaviours(const json& j, const std::string& place, StateDef& state) {
    const json* list = nullptr;
    if (!r_.List(j, "behaviours", place, list)) return false;
    for (size_t i = 0; list && i < list->size(); ++i) {
      std::string bplace = place + "/behaviours/" + std::to_string(i);
      const json& b = (*list)[i];
      std::string typeName;
      if (!b.is_object()) return r_.Fail(bplace, "expected {\"type\": name, ...fields}");
      if (!r_.Name(b, "type", bplace, typeName)) return false;
      const TypeInfo* type = TypeInfo::Find(typeName);
      // Checked before MakeBehaviour, which calls createObject without testing it.
      if (!type || !type->createObject || !type->IsA(TypeOf<StateMachineBehaviour>())) {
        return r_.Fail(bplace + "/type", "unknown state behaviour '" + typeName + "'");
      }
      BehaviourEntry entry{type, b, bplace};
      std::string error;
      // The instance is thrown away: it is made only to check the field values, so that a mistake
      // fails the load here. Each Animator makes its own instances from the entry when it binds.
      if (!MakeBehaviour(entry, error)) return r_.FailPlaced(error);
      state.behaviours.push_back(std::move(entry));
    }
    return true;
  }

  bool ReadStates() {
    const json* list = nullptr;
    if (!r_.List(root_, "states", "", list)) return false;
    // Playback always has a current state, so an empty list cannot be accepted.
    if (!list || list->empty()) return r_.Fail("/states", "a controller needs at least one state");
    for (size_t i = 0; i < list->size(); ++i) {
      std::string place = "/states/" + std::to_string(i);
      const json& j = (*list)[i];
      StateDef s;
      std::string clip;
      if (!r_.ObjectWithKeys(j, place, {"name", "clip", "speed", "loop", "behaviours"}) ||
          !r_.Name(j, "name", place, s.name) || !r_.Name(j, "clip", place, clip) ||
          !r_.Number(j, "speed", place, s.speed)) {
        return false;
      }
      if (s.name == kAnyState) return r_.Fail(place + "/name", "\"Any State\" is reserved");
      if (out_.HasState(s.name)) {
        return r_.Fail(place + "/name", "the state '" + s.name + "' is defined twice");
      }
      // State time only runs forward; zero is allowed and freezes the state's clip.
      if (s.speed < 0) return r_.Fail(place + "/speed", "expected 0 or more");
      s.clip = FindClip(clip);
      if (!s.clip) return r_.Fail(place + "/clip", "no clip named '" + clip + "'");
      // The clip's own setting is the default, and a "loop" on the state overrides it; one clip
      // can thus repeat in one state and play once in another.
      s.loop = s.clip->loop;
      if (!r_.Flag(j, "loop", place, s.loop) || !ReadBehaviours(j, place, s)) return false;
      out_.states.push_back(std::move(s));
      // The name index is refreshed after each state, because HasState above uses it to find
      // duplicates and FindState needs it for the sections that follow.
      out_.Index();
    }
    return true;
  }

  bool ReadDefaultState() {
    std::string name;
    if (!r_.Name(root_, "defaultState", "", name)) return false;
    out_.defaultState = out_.FindState(name);
    if (out_.defaultState < 0) return r_.Fail("/defaultState", "no state named '" + name + "'");
    return true;
  }

  // The parameter's kind decides which test the condition may carry, so playback reads the flag
  // for bools and triggers and the number for floats without checking the kind.
  bool ReadCondition(const json& j, const std::string& place, Condition& c) {
    std::string name;
    if (!r_.ObjectWithKeys(j, place, {"param", "equals", "greater", "less"}) ||
        !r_.Name(j, "param", place, name)) {
      return false;
    }
    c.param = out_.FindParam(name);
    if (c.param < 0) return r_.Fail(place + "/param", "no parameter named '" + name + "'");
    // Counts the tests given: {"param": "speed", "greater": 1, "less": 2} gives 2 and is refused
    // for a float. A range takes two conditions on the same parameter, as all conditions of a
    // transition must hold.
    size_t tests = j.contains("equals") + j.contains("greater") + j.contains("less");
    switch (out_.params[c.param].kind) {
      case ParamKind::Trigger:
        if (tests != 0) return r_.Fail(place, "a trigger condition names only its parameter");
        c.test = Condition::Test::Trigger;
        return true;
      case ParamKind::Bool:
        if (tests != 1 || !j.contains("equals")) {
          return r_.Fail(place, "a bool condition needs \"equals\": true or false");
        }
        c.test = Condition::Test::Equals;
        return r_.Flag(j, "equals", place, c.value);
      case ParamKind::Float:
        if (tests != 1 || j.contains("equals")) {
          return r_.Fail(place, "a float condition needs \"greater\" or \"less\"");
        }
        c.test = j.contains("greater") ? Condition::Test::Greater : Condition::Test::Less;
        return r_.Number(j, j.contains("greater") ? "greater" : "less", place, c.threshold);
    }
    return false;
  }

  bool ReadTransitions() {
    const json* list = nullptr;
    if (!r_.List(root_, "transitions", "", list)) return false;
    for (size_t i = 0; list && i < list->size(); ++i) {
      std::string place = "/transitions/" + std::to_string(i);
      const json& j = (*list)[i];
      Transition t;
      std::string from, to;
      if (!r_.ObjectWithKeys(
              j, place,
              {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"}) ||
          !r_.Name(j, "from", place, from) || !r_.Name(j, "to", place, to) ||
          !r_.Number(j, "duration", place, t.duration) ||
          !r_.Flag(j, "canTransitionToSelf", place, t.canTransitionToSelf)) {
        return false;
      }
      t.from = from == kAnyState ? Transition::kAnyState : out_.FindState(from);
      // Any State and "not found" are both -1, so the name has to be compared as well to tell them
      // apart.
      if (from != kAnyState && t.from < 0) {
        return r_.Fail(place + "/from", "no state named '" + from + "'");
      }
      t.to = out_.FindState(to);
      if (t.to < 0) return r_.Fail(place + "/to", "no state named '" + to + "'");
      if (j.contains("exitTime")) {
        // Presence is recorded apart from the value, because an exit time of 0 is a real
        // condition: state time must have moved past 0.
        t.hasExitTime = true;
        if (!r_.Number(j, "exitTime", place, t.exitTime)) return false;
        if (t.exitTime < 0) return r_.Fail(place + "/exitTime", "expected 0 or more");
      }
      if (t.duration < 0) return r_.Fail(place + "/duration", "expected 0 or more");
      const json* conditions = nullptr;
      if (!r_.List(j, "conditions", place, conditions)) return false;
      for (size_t k = 0; conditions && k < conditions->size(); ++k) {
        Condition c;
        if (!ReadCondition((*conditions)[k], place + "/conditions/" + std::to_string(k), c)) {
          return false;
        }
        t.conditions.push_back(c);
      }
      // With neither, the transition would hold on every advance and leave its state at once.
      if (t.conditions.empty() && !t.hasExitTime) {
        return r_.Fail(place, "a transition needs conditions or an exit time");
      }
      // Taken before the push below, so it is the position this transition will get. Indexes stay
      // valid when the vector grows, where pointers would not.
      int index = static_cast<int>(out_.transitions.size());
      if (t.from == Transition::kAnyState) {
        // Indexes are appended in reading order, and playback takes the first transition that
        // holds, so the file's order sets the priority.
        out_.anyStateTransitions.push_back(index);
      } else {
        out_.states[t.from].transitions.push_back(index);
      }
      out_.transitions.push_back(std::move(t));
    }
    return true;
  }

  const json& root_;
  JsonReader& r_;
  ControllerData& out_;
  // Needed only while reading: the states keep their own references to the clips they use.
  ClipMap ownClips_;
  std::vector<std::shared_ptr<ClipLibrary>> libraries_;
};

}  // namespace

// Returns null with `error` set when the content is wrong, and logs nothing itself. `file` is not
// opened here; it serves the messages and the controller's name.
std::shared_ptr<ControllerData> ReadController(const json& root, const std::string& file,
                                               std::string& error) {
  auto data = std::make_shared<ControllerData>();
  data->file = file;
  JsonReader reader(file);
  if (!ControllerReader(root, reader, *data).Read()) {
    error = reader.Error();
    return nullptr;
  }
  // The name is the file name without folder and extension: "animators/Boxer.json" gives "Boxer".
  data->SetName(std::filesystem::path(file).stem().string());
  return data;
}

std::shared_ptr<AnimatorController> LoadControllerFile(const std::string& path) {
  std::string error;
  json root = ParseJsonFile(path, error);
  std::shared_ptr<ControllerData> data;
  // Skipped after a parse error, so that the parser's message is the one logged.
  if (error.empty()) data = ReadController(root, path, error);
  if (!data) Log::Error(error);
  return data;
}

namespace {
// The constant exists for its initializer, which registers the loader during static
// initialization. The lambda converts the controller pointer to the Asset pointer that the loader
// returns.
[[maybe_unused]] const bool kControllerLoader =
    RegisterAssetLoader(AnimatorController::kAssetFolder, ".json",
                        [](const std::string& path, std::string_view) -> std::shared_ptr<Asset> {
                          return LoadControllerFile(path);
                        });
}  // namespace

}  // namespace kl::engine
