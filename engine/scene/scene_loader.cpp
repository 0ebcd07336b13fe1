#include "engine/scene/scene_loader.h"

#include <filesystem>
#include <map>

#include "engine/core/world.h"
#include "engine/scene/asset_cache.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/values.h"
#include "platform/component.h"
#include "platform/layers.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace kl::engine {

using nlohmann::json;

namespace {

// Ids of one file (a scene, or one prefab instance inside it). Held as long as an instance in it
// waits to be built, so that the references in its entry find their objects then.
struct Scope : std::enable_shared_from_this<Scope> {
  std::map<int64_t, Ref<Object>> ids;
  // Ids given in the entry of an instance that waits to be built: the object whose build gives
  // them (a reference to one builds it).
  std::map<int64_t, Ref<GameObject>> waiting;
};

struct PendingFields {
  Component* component;
  const json* fields;
  std::string place;
  std::string file;
  Scope* scope;
};

// The prefabs being built, outermost first: a scene's instances, the prefabs those contain, and
// the trial build of a prefab that is loading (which loads the prefabs it contains in turn).
// Scenes and prefabs load on the main loop only.
std::vector<std::string>& PrefabChain() {
  static std::vector<std::string> chain;
  return chain;
}

// Holds `name` on the prefab chain while it lives.
class InPrefabChain {
 public:
  explicit InPrefabChain(std::string name) { PrefabChain().push_back(std::move(name)); }
  ~InPrefabChain() { PrefabChain().pop_back(); }
  InPrefabChain(const InPrefabChain&) = delete;
  InPrefabChain& operator=(const InPrefabChain&) = delete;
};

// A prefab that a build loads for one of its instances is checked by that build, which builds
// it at once; the loader then skips its own trial build, which would build the prefab, and every
// prefab inside it, once more. Set around that one load (which loads nothing else); the loader
// notes here that it read the file.
struct InstanceLoad {
  bool active = false;
  bool read = false;
};

InstanceLoad& CurrentInstanceLoad() {
  static InstanceLoad load;
  return load;
}

// Loads the prefab of an instance; `read` tells whether its file was read (and not yet checked).
std::shared_ptr<Prefab> LoadForInstance(const std::string& name, bool& read) {
  InstanceLoad& load = CurrentInstanceLoad();
  load = {true, false};
  auto prefab = Resources::Load<Prefab>(name);
  read = load.read;
  load = {};
  return prefab;
}

// "A -> B -> A": the chain from the first appearance of `name`, back to `name`.
std::string CycleOf(const std::string& name) {
  const auto& chain = PrefabChain();
  std::string text;
  for (auto it = std::find(chain.begin(), chain.end(), name); it != chain.end(); ++it) {
    text += *it + " -> ";
  }
  return text + name;
}

class Builder {
 public:
  explicit Builder(World& world, const std::string& file) : world_(world), reader_(file) {}

  // Builds the object of entry `j`; with `into`, the entry of an object that waited to be
  // built, which `into` already is.
  GameObject* Object(const json& j, const std::string& file, const std::string& place, Scope& scope,
                     Transform* parent, GameObject* into = nullptr);
  bool ReadAllFields();
  void DiscardAll();
  const std::string& Error() const { return reader_.Error(); }

  std::vector<GameObject*> built;             // every root built, for discarding
  std::vector<std::string> uncheckedPrefabs;  // read for this build's instances, checked by it
  // What holds the parsed files being built (a prefab asset, a scene's document), innermost
  // last: an object that waits to be built keeps its file's entry alive through it.
  std::vector<std::shared_ptr<const void>> files;
  const json* waitingEntry = nullptr;  // the entry of the object that waited, while it is built

 private:
  bool Fail(const std::string& file, const std::string& place, const std::string& reason) {
    return reader_.FailIn(file, place, reason);
  }
  bool Register(Scope& scope, const json& j, kl::Object* o, const std::string& file,
                const std::string& place);
  // With `kept`, an object that waited to be built: its activity and the keys that `kept` (its
  // entry) gives are as they are now, set when it was set to wait and maybe changed since.
  bool ApplyObjectKeys(GameObject* g, const json& j, const std::string& file,
                       const std::string& place, Scope& scope, bool isPrefabInstance,
                       const json* kept = nullptr);
  GameObject* Waiting(const json& j, const std::string& file, const std::string& place,
                      Scope& scope, Transform* parent);

  World& world_;
  std::vector<PendingFields> pending_;
  std::vector<std::shared_ptr<Scope>> prefabScopes_;
  JsonReader reader_;
};

bool ReadVec3(const json& j, Vector3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  return ToFloat(j[0], out.x) && ToFloat(j[1], out.y) && ToFloat(j[2], out.z);
}

bool Builder::Register(Scope& scope, const json& j, kl::Object* o, const std::string& file,
                       const std::string& place) {
  if (!j.contains("id")) return true;
  if (!j["id"].is_number_integer()) return Fail(file, place + "/id", "expected a whole number");
  int64_t id = j["id"].get<int64_t>();
  if (!scope.ids.emplace(id, Ref<kl::Object>(o)).second) {
    return Fail(file, place + "/id", "the id " + std::to_string(id) + " is used twice");
  }
  scope.waiting.erase(id);
  return true;
}

// Whether the entry `j` under `parent` waits to be built: it is inactive where it stands, and
// names its object, so that a search by name or path finds it unbuilt.
bool WaitsToBeBuilt(const json& j, const Transform* parent) {
  if (!j.contains("name") || !j["name"].is_string()) return false;
  bool inactive = j.contains("active") && j["active"].is_boolean() && !j["active"].get<bool>();
  return inactive || (parent && !parent->gameObject().ActiveInHierarchy());
}

// The ids given below the entry `j` (its components, its children and theirs), not its own.
void IdsBelow(const json& j, std::vector<int64_t>& out) {
  auto idOf = [&out](const json& e) {
    if (!e.is_object()) return false;
    if (auto id = e.find("id"); id != e.end() && id->is_number_integer()) {
      out.push_back(id->get<int64_t>());
    }
    return true;
  };
  if (auto components = j.find("components"); components != j.end() && components->is_array()) {
    for (const json& c : *components)
      idOf(c);
  }
  if (auto children = j.find("children"); children != j.end() && children->is_array()) {
    for (const json& child : *children) {
      if (idOf(child)) IdsBelow(child, out);
    }
  }
}

// Holds the prefab chain as it was when an instance was set to wait, while it is built.
class PrefabChainAs {
 public:
  explicit PrefabChainAs(std::vector<std::string> chain) : saved_(std::move(chain)) {
    PrefabChain().swap(saved_);
  }
  ~PrefabChainAs() { PrefabChain().swap(saved_); }
  PrefabChainAs(const PrefabChainAs&) = delete;
  PrefabChainAs& operator=(const PrefabChainAs&) = delete;

 private:
  std::vector<std::string> saved_;
};

bool Builder::ApplyObjectKeys(GameObject* g, const json& j, const std::string& file,
                              const std::string& place, Scope& scope, bool isPrefabInstance,
                              const json* kept) {
  auto applies = [&](const char* key) {
    if (!j.contains(key)) return false;
    return !kept || (std::string_view(key) != "active" && !kept->contains(key));
  };
  if (const std::string* key =
          FirstUnknownKey(j, {"id", "name", "tag", "layer", "active", "position", "rotation",
                              "scale", "components", "children", "prefab"})) {
    return Fail(file, place + "/" + *key, UnknownKey(*key));
  }
  if (applies("name")) {
    if (!j["name"].is_string()) return Fail(file, place + "/name", "expected a text");
    g->SetName(j["name"].get<std::string>());
  }
  if (applies("tag")) {
    if (!j["tag"].is_string()) return Fail(file, place + "/tag", "expected a text");
    g->SetTag(j["tag"].get<std::string>());
  }
  if (applies("layer")) {
    const json& l = j["layer"];
    int layer = -1;
    if (l.is_string()) {
      layer = Layers::NameToLayer(l.get<std::string>());
    } else if (l.is_number_integer()) {
      ToInt(l, layer);
    }
    if (layer < 0 || layer >= Layers::kCount) {
      return Fail(file, place + "/layer", "unknown layer " + JsonText(l));
    }
    g->SetLayer(layer);
  }
  if (applies("active")) {
    if (!j["active"].is_boolean()) return Fail(file, place + "/active", "expected true or false");
    g->SetActive(j["active"].get<bool>());
  }
  Vector3 v;
  if (applies("position")) {
    if (!ReadVec3(j["position"], v)) return Fail(file, place + "/position", "expected [x, y, z]");
    g->transform().SetLocalPosition(v);
  }
  if (applies("rotation")) {
    if (!ReadVec3(j["rotation"], v)) return Fail(file, place + "/rotation", "expected [x, y, z]");
    g->transform().SetLocalEulerAngles(v);
  }
  if (applies("scale")) {
    if (!ReadVec3(j["scale"], v)) return Fail(file, place + "/scale", "expected [x, y, z]");
    g->transform().SetLocalScale(v);
  }
  if (j.contains("components")) {
    const json& comps = j["components"];
    if (!comps.is_array()) return Fail(file, place + "/components", "expected a list");
    for (size_t i = 0; i < comps.size(); ++i) {
      const json& c = comps[i];
      std::string cplace = place + "/components/" + std::to_string(i);
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        return Fail(file, cplace, "expected {\"type\": name, ...fields}");
      }
      std::string typeName = c["type"].get<std::string>();
      const TypeInfo* type = TypeInfo::Find(typeName);
      if (!type || type->kind != TypeKind::Component || !type->createComponent) {
        return Fail(file, cplace + "/type", "unknown component '" + typeName + "'");
      }
      Component* comp = isPrefabInstance ? g->GetComponent(*type) : nullptr;
      if (!comp) comp = world_.AddComponent(g, *type, false);
      if (!Register(scope, c, comp, file, cplace)) return false;
      if (c.contains("enabled")) {
        if (!c["enabled"].is_boolean()) {
          return Fail(file, cplace + "/enabled", "expected true or false");
        }
        comp->SetEnabled(c["enabled"].get<bool>());
      }
      pending_.push_back({comp, &c, cplace, file, &scope});
    }
  }
  if (j.contains("children")) {
    const json& children = j["children"];
    if (!children.is_array()) return Fail(file, place + "/children", "expected a list");
    for (size_t i = 0; i < children.size(); ++i) {
      if (!Object(children[i], file, place + "/children/" + std::to_string(i), scope,
                  &g->transform())) {
        return false;
      }
    }
  }
  return true;
}

GameObject* Builder::Object(const json& j, const std::string& file, const std::string& place,
                            Scope& scope, Transform* parent, GameObject* into) {
  if (!j.is_object()) {
    Fail(file, place, "expected an object");
    return nullptr;
  }
  if (!into && !files.empty() && WaitsToBeBuilt(j, parent)) {
    return Waiting(j, file, place, scope, parent);
  }
  GameObject* g = nullptr;
  bool isInstance = j.contains("prefab");
  if (isInstance) {
    if (!j["prefab"].is_string()) {
      Fail(file, place + "/prefab", "expected a prefab name");
      return nullptr;
    }
    std::string name = j["prefab"].get<std::string>();
    const auto& chain = PrefabChain();
    if (std::find(chain.begin(), chain.end(), name) != chain.end()) {
      Fail(file, place + "/prefab",
           "the prefab '" + name + "' contains itself (" + CycleOf(name) + ")");
      return nullptr;
    }
    bool read = false;
    auto prefab = LoadForInstance(name, read);
    if (read) uncheckedPrefabs.push_back(name);
    auto asset = std::dynamic_pointer_cast<const PrefabAsset>(prefab);
    if (!asset) {
      Fail(file, place + "/prefab",
           std::filesystem::exists(AssetPath(Prefab::kAssetFolder, name))
               ? "the prefab '" + name + "' did not load"
               : "no prefab named '" + name + "'");
      return nullptr;
    }
    prefabScopes_.push_back(std::make_shared<Scope>());
    InPrefabChain building(name);
    files.push_back(asset);
    g = Object(asset->Root(), asset->File(), "", *prefabScopes_.back(), parent, into);
    files.pop_back();
    if (!g) return nullptr;
  } else if (into) {
    g = into;
  } else {
    g = world_.NewObject("GameObject");
    if (parent) {
      world_.SetParent(g->transform(), parent, false);
    } else {
      built.push_back(g);
    }
  }
  // An object that waited was given its id when it was set to wait.
  if (&j != waitingEntry && !Register(scope, j, g, file, place)) return nullptr;
  if (!ApplyObjectKeys(g, j, file, place, scope, isInstance, into ? waitingEntry : nullptr)) {
    return nullptr;
  }
  return g;
}

// An empty object with the entry's name, place and id, whose contents are built on first use.
GameObject* Builder::Waiting(const json& j, const std::string& file, const std::string& place,
                             Scope& scope, Transform* parent) {
  GameObject* g = world_.NewObject("GameObject");
  if (parent) {
    world_.SetParent(g->transform(), parent, false);
  } else {
    built.push_back(g);
  }
  if (!Register(scope, j, g, file, place)) return nullptr;
  json own = json::object();
  for (const char* key : {"name", "tag", "layer", "active", "position", "rotation", "scale"}) {
    if (j.contains(key)) own[key] = j[key];
  }
  if (!ApplyObjectKeys(g, own, file, place, scope, false)) return nullptr;
  std::vector<int64_t> ids;
  IdsBelow(j, ids);
  for (int64_t id : ids)
    scope.waiting[id] = g;
  world_.DeferBuild(
      g, [holder = files.back(), entry = &j, file, place, scope = scope.shared_from_this(),
          chain = PrefabChain()](GameObject& object) {
        PrefabChainAs building(chain);
        Builder b(World::Current(), file);
        b.files.push_back(holder);
        b.waitingEntry = entry;
        if (b.Object(*entry, file, place, *scope, nullptr, &object) && b.ReadAllFields())
          return true;
        Log::Error(b.Error());
        return false;
      });
  return g;
}

bool Builder::ReadAllFields() {
  for (const PendingFields& p : pending_) {
    Scope* scope = p.scope;
    RefResolver refs = [scope](const json& j, std::string& err) -> kl::Object* {
      if (!j.is_number_integer()) {
        err = "expected the id of an object or component";
        return nullptr;
      }
      int64_t id = j.get<int64_t>();
      // Given below an object that waits to be built: built now, for this reference. Its build
      // may leave the id below an object inside it that waits in turn.
      for (auto w = scope->waiting.find(id); w != scope->waiting.end();
           w = scope->waiting.find(id)) {
        Ref<GameObject> holder = w->second;
        scope->waiting.erase(w);
        if (GameObject* object = holder.Get()) World::Current().BuildDeferred(object);
      }
      auto it = scope->ids.find(id);
      kl::Object* o = it == scope->ids.end() ? nullptr : it->second.Get();
      if (!o) err = "no object or component with id " + JsonText(j);
      return o;
    };
    std::string err;
    if (!ReadFields(p.component->Type(), p.component, *p.fields, refs, p.place, err,
                    {"type", "id", "enabled"})) {
      return reader_.FailWith(p.file + ": " + err);
    }
  }
  return true;
}

void Builder::DiscardAll() {
  for (GameObject* g : built)
    world_.Discard(g);
  built.clear();
  // The fault may lie in any of them: each is checked alone when it is next loaded.
  for (const std::string& name : uncheckedPrefabs)
    ForgetAsset(Prefab::kAssetFolder, name);
  uncheckedPrefabs.clear();
}

BuildResult Finish(Builder& b, bool ok) {
  BuildResult r;
  if (ok) ok = b.ReadAllFields();
  if (!ok) {
    r.error = b.Error();
    b.DiscardAll();
    return r;
  }
  r.roots = b.built;
  return r;
}

// Builds a scene; with `holder` (what keeps `scene` alive), its inactive named objects wait to be
// built.
BuildResult BuildHeldScene(const json& scene, const std::string& file,
                           std::shared_ptr<const void> holder) {
  JsonReader reader(file);
  const json* layers = nullptr;
  const json* objects = nullptr;
  if (!reader.ObjectWithKeys(scene, "", {"objects", "layers"}, "expected {\"objects\": [...]}") ||
      !reader.List(scene, "layers", "", layers) || !reader.List(scene, "objects", "", objects)) {
    return {{}, reader.Error()};
  }
  for (size_t i = 0; layers && i < layers->size(); ++i) {
    const json& layer = (*layers)[i];
    if (!layer.is_string() || Layers::Declare(layer.get<std::string>()) < 0) {
      reader.Fail("/layers/" + std::to_string(i), "not a layer name, or no free layer");
      return {{}, reader.Error()};
    }
  }
  Builder b(World::Current(), file);
  if (holder) b.files.push_back(std::move(holder));
  auto scope = std::make_shared<Scope>();
  bool ok = true;
  for (size_t i = 0; objects && i < objects->size() && ok; ++i) {
    ok = b.Object((*objects)[i], file, "/objects/" + std::to_string(i), *scope, nullptr) != nullptr;
  }
  return Finish(b, ok);
}

}  // namespace

BuildResult BuildScene(const json& scene, const std::string& file) {
  return BuildHeldScene(scene, file, nullptr);
}

BuildResult BuildSceneFile(const std::string& path) {
  std::string error;
  auto scene = std::make_shared<const json>(ParseJsonFile(path, error));
  if (!error.empty()) return {{}, error};
  return BuildHeldScene(*scene, path, scene);
}

void PrefabAsset::KeepSpare(GameObject* root) const {
  spare_ = root;
  spareWorld_ = World::CurrentOrNull();
  liveAfterSpare_ = Object::LiveCount();
}

GameObject* PrefabAsset::TakeSpare() const {
  GameObject* spare = spare_.Get();
  spare_.Reset();
  if (!spare || World::CurrentOrNull() != spareWorld_) return nullptr;
  if (Object::LiveCount() == liveAfterSpare_) return spare;
  World::Current().Discard(spare);
  return nullptr;
}

BuildResult BuildPrefab(const std::shared_ptr<const PrefabAsset>& prefab) {
  if (GameObject* spare = prefab->TakeSpare()) return {{spare}, ""};
  Builder b(World::Current(), prefab->File());
  b.files.push_back(prefab);
  auto scope = std::make_shared<Scope>();
  bool ok = b.Object(prefab->Root(), prefab->File(), "", *scope, nullptr) != nullptr;
  return Finish(b, ok);
}

namespace {
// Prefabs: parsed, and checked by building one instance that is thrown away.
[[maybe_unused]] const bool kPrefabLoader = RegisterAssetLoader(
    Prefab::kAssetFolder, ".json",
    [](const std::string& path, std::string_view name) -> std::shared_ptr<Asset> {
      std::string error;
      json root = ParseJsonFile(path, error);
      if (!error.empty()) {
        Log::Error(error);
        return nullptr;
      }
      auto prefab = std::make_shared<PrefabAsset>(std::move(root), path);
      if (InstanceLoad& load = CurrentInstanceLoad(); load.active) {
        load.read = true;
      } else if (World::CurrentOrNull()) {
        InPrefabChain loading{std::string(name)};
        BuildResult trial = BuildPrefab(prefab);
        if (!trial.error.empty()) {
          Log::Error(trial.error);
          return nullptr;
        }
        if (!trial.roots.empty()) prefab->KeepSpare(trial.roots.front());
      }
      return prefab;
    });

// Data assets: {"type": "GameSettings", ...fields}.
[[maybe_unused]] const bool kDataLoader = RegisterAssetLoader(
    DataAsset::kAssetFolder, ".json",
    [](const std::string& path, std::string_view) -> std::shared_ptr<Asset> {
      JsonReader r(path);
      json j;
      std::string typeName, error;
      const TypeInfo* type = nullptr;
      std::shared_ptr<Asset> asset;
      if (r.Parse(j) && (j.is_object() || r.Fail("", "expected {\"type\": name, ...fields}")) &&
          r.Name(j, "type", "", typeName)) {
        type = TypeInfo::Find(typeName);
        if (!type || type->kind != TypeKind::Asset || !type->createAsset) {
          r.Fail("/type", "unknown data asset type " + JsonText(j["type"]));
        } else {
          asset.reset(type->createAsset());
          if (!ReadFields(*type, asset.get(), j, nullptr, "", error, {"type"})) {
            r.FailPlaced(error);
          } else if (auto* data = dynamic_cast<const DataAsset*>(asset.get())) {
            if (std::string unusable = data->Check(); !unusable.empty()) r.FailPlaced(unusable);
          }
        }
      }
      if (!r.Ok()) {
        Log::Error(r.Error());
        return nullptr;
      }
      return asset;
    });
}  // namespace

}  // namespace kl::engine
