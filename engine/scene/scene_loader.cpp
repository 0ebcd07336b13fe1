#include "engine/scene/scene_loader.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/world.h"
#include "engine/scene/asset_cache.h"
#include "engine/scene/values.h"
#include "platform/component.h"
#include "platform/layers.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace kl::engine {

using nlohmann::json;

namespace {

// Ids of one file (a scene, or one prefab instance inside it).
struct Scope {
  std::map<int64_t, Object*> ids;
};

struct PendingFields {
  Component* component;
  const json* fields;
  std::string place;
  std::string file;
  Scope* scope;
};

class Builder {
 public:
  explicit Builder(World& world) : world_(world) {}

  GameObject* Object(const json& j, const std::string& file, const std::string& place, Scope& scope,
                     Transform* parent);
  bool ReadAllFields();
  void DiscardAll();
  const std::string& Error() const { return error_; }

  std::vector<GameObject*> built;  // every root built, for discarding

 private:
  bool Fail(const std::string& file, const std::string& place, const std::string& reason) {
    if (error_.empty()) error_ = file + ": " + (place.empty() ? "/" : place) + ": " + reason;
    return false;
  }
  bool Register(Scope& scope, const json& j, kl::Object* o, const std::string& file,
                const std::string& place);
  bool ApplyObjectKeys(GameObject* g, const json& j, const std::string& file,
                       const std::string& place, Scope& scope, bool isPrefabInstance);

  World& world_;
  std::vector<PendingFields> pending_;
  std::vector<std::unique_ptr<Scope>> prefabScopes_;
  std::vector<std::string> prefabStack_;
  std::string error_;
};

bool ReadVec3(const json& j, Vector3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (const auto& v : j) {
    if (!v.is_number()) return false;
  }
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  return true;
}

bool Builder::Register(Scope& scope, const json& j, kl::Object* o, const std::string& file,
                       const std::string& place) {
  if (!j.contains("id")) return true;
  if (!j["id"].is_number_integer()) return Fail(file, place + "/id", "expected a whole number");
  int64_t id = j["id"].get<int64_t>();
  if (!scope.ids.emplace(id, o).second) {
    return Fail(file, place + "/id", "the id " + std::to_string(id) + " is used twice");
  }
  return true;
}

bool Builder::ApplyObjectKeys(GameObject* g, const json& j, const std::string& file,
                              const std::string& place, Scope& scope, bool isPrefabInstance) {
  static const char* kKeys[] = {"id",       "name",  "tag",        "layer",    "active", "position",
                                "rotation", "scale", "components", "children", "prefab"};
  for (const auto& [key, v] : j.items()) {
    if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys)) {
      return Fail(file, place + "/" + key, "unknown key '" + key + "'");
    }
  }
  if (j.contains("name")) {
    if (!j["name"].is_string()) return Fail(file, place + "/name", "expected a text");
    g->SetName(j["name"].get<std::string>());
  }
  if (j.contains("tag")) {
    if (!j["tag"].is_string()) return Fail(file, place + "/tag", "expected a text");
    g->SetTag(j["tag"].get<std::string>());
  }
  if (j.contains("layer")) {
    const json& l = j["layer"];
    int layer = l.is_string() ? Layers::NameToLayer(l.get<std::string>())
                              : (l.is_number_integer() ? l.get<int>() : -1);
    if (layer < 0 || layer > 31) return Fail(file, place + "/layer", "unknown layer " + l.dump());
    g->SetLayer(layer);
  }
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) return Fail(file, place + "/active", "expected true or false");
    g->SetActive(j["active"].get<bool>());
  }
  Vector3 v;
  if (j.contains("position")) {
    if (!ReadVec3(j["position"], v)) return Fail(file, place + "/position", "expected [x, y, z]");
    g->transform().SetLocalPosition(v);
  }
  if (j.contains("rotation")) {
    if (!ReadVec3(j["rotation"], v)) return Fail(file, place + "/rotation", "expected [x, y, z]");
    g->transform().SetLocalEulerAngles(v);
  }
  if (j.contains("scale")) {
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
                            Scope& scope, Transform* parent) {
  if (!j.is_object()) {
    Fail(file, place, "expected an object");
    return nullptr;
  }
  GameObject* g = nullptr;
  bool isInstance = j.contains("prefab");
  if (isInstance) {
    if (!j["prefab"].is_string()) {
      Fail(file, place + "/prefab", "expected a prefab name");
      return nullptr;
    }
    std::string name = j["prefab"].get<std::string>();
    if (std::find(prefabStack_.begin(), prefabStack_.end(), name) != prefabStack_.end()) {
      Fail(file, place + "/prefab", "the prefab '" + name + "' contains itself");
      return nullptr;
    }
    auto prefab = Resources::Load<Prefab>(name);
    auto* asset = dynamic_cast<const PrefabAsset*>(prefab.get());
    if (!asset) {
      Fail(file, place + "/prefab", "no prefab named '" + name + "'");
      return nullptr;
    }
    prefabScopes_.push_back(std::make_unique<Scope>());
    prefabStack_.push_back(name);
    g = Object(asset->Root(), asset->File(), "", *prefabScopes_.back(), parent);
    prefabStack_.pop_back();
    if (!g) return nullptr;
  } else {
    g = world_.NewObject("GameObject");
    if (parent) {
      world_.SetParent(g->transform(), parent, false);
    } else {
      built.push_back(g);
    }
  }
  if (!Register(scope, j, g, file, place)) return nullptr;
  if (!ApplyObjectKeys(g, j, file, place, scope, isInstance)) return nullptr;
  return g;
}

bool Builder::ReadAllFields() {
  for (const PendingFields& p : pending_) {
    Scope* scope = p.scope;
    std::string refFile = p.file;
    RefResolver refs = [scope](const json& j, std::string& err) -> kl::Object* {
      if (!j.is_number_integer()) {
        err = "expected the id of an object or component";
        return nullptr;
      }
      auto it = scope->ids.find(j.get<int64_t>());
      if (it == scope->ids.end()) {
        err = "no object or component with id " + j.dump();
        return nullptr;
      }
      return it->second;
    };
    std::string err;
    if (!ReadFields(p.component->Type(), p.component, *p.fields, refs, p.place, err,
                    {"type", "id", "enabled"})) {
      error_ = p.file + ": " + err;
      return false;
    }
  }
  return true;
}

void Builder::DiscardAll() {
  for (GameObject* g : built)
    world_.Discard(g);
  built.clear();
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

}  // namespace

json ParseJsonFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  try {
    return json::parse(s);
  } catch (const json::parse_error& e) {
    // The library's message names the line and column: "parse error at line 2, column 16: ..."
    std::string what = e.what();
    if (auto p = what.find("parse error"); p != std::string::npos) what = what.substr(p);
    error = path + ": " + what;
    return nullptr;
  }
}

BuildResult BuildScene(const json& scene, const std::string& file) {
  Builder b(World::Current());
  BuildResult fail;
  if (!scene.is_object()) {
    fail.error = file + ": /: expected {\"objects\": [...]}";
    return fail;
  }
  for (const auto& [key, v] : scene.items()) {
    if (key != "objects" && key != "layers") {
      fail.error = file + ": /" + key + ": unknown key '" + key + "'";
      return fail;
    }
  }
  if (scene.contains("layers")) {
    const json& layers = scene["layers"];
    for (size_t i = 0; i < layers.size(); ++i) {
      if (!layers[i].is_string() || Layers::Declare(layers[i].get<std::string>()) < 0) {
        fail.error =
            file + ": /layers/" + std::to_string(i) + ": not a layer name, or no free layer";
        return fail;
      }
    }
  }
  const json objects = scene.value("objects", json::array());
  if (!objects.is_array()) {
    fail.error = file + ": /objects: expected a list";
    return fail;
  }
  Scope scope;
  bool ok = true;
  for (size_t i = 0; i < objects.size() && ok; ++i) {
    ok = b.Object(objects[i], file, "/objects/" + std::to_string(i), scope, nullptr) != nullptr;
  }
  return Finish(b, ok);
}

BuildResult BuildSceneFile(const std::string& path) {
  std::string error;
  json scene = ParseJsonFile(path, error);
  if (!error.empty()) return {{}, error};
  return BuildScene(scene, path);
}

BuildResult BuildPrefab(const PrefabAsset& prefab) {
  Builder b(World::Current());
  Scope scope;
  bool ok = b.Object(prefab.Root(), prefab.File(), "", scope, nullptr) != nullptr;
  return Finish(b, ok);
}

namespace {
// Prefabs: parsed, and checked by building one instance that is thrown away.
[[maybe_unused]] const bool kPrefabLoader = RegisterAssetLoader(
    "prefabs", ".json", [](const std::string& path, std::string_view) -> std::shared_ptr<Asset> {
      std::string error;
      json root = ParseJsonFile(path, error);
      if (!error.empty()) {
        Log::Error(error);
        return nullptr;
      }
      auto prefab = std::make_shared<PrefabAsset>(std::move(root), path);
      if (World::CurrentOrNull()) {
        BuildResult trial = BuildPrefab(*prefab);
        for (GameObject* g : trial.roots)
          World::Current().Discard(g);
        if (!trial.error.empty()) {
          Log::Error(trial.error);
          return nullptr;
        }
      }
      return prefab;
    });

// Data assets: {"type": "GameSettings", ...fields}.
[[maybe_unused]] const bool kDataLoader = RegisterAssetLoader(
    "data", ".json", [](const std::string& path, std::string_view) -> std::shared_ptr<Asset> {
      std::string error;
      json j = ParseJsonFile(path, error);
      if (!error.empty()) {
        Log::Error(error);
        return nullptr;
      }
      if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        Log::Error(path + ": /: expected {\"type\": name, ...fields}");
        return nullptr;
      }
      const TypeInfo* type = TypeInfo::Find(j["type"].get<std::string>());
      if (!type || type->kind != TypeKind::Asset || !type->createAsset) {
        Log::Error(path + ": /type: unknown data asset type " + j["type"].dump());
        return nullptr;
      }
      std::shared_ptr<Asset> asset(type->createAsset());
      if (!ReadFields(*type, asset.get(), j, nullptr, "", error, {"type"})) {
        Log::Error(path + ": " + error);
        return nullptr;
      }
      return asset;
    });
}  // namespace

}  // namespace kl::engine
