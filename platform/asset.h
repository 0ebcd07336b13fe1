#pragma once
// Assets: read-only data loaded by name from the game's packaged resources (prefabs, data
// assets such as "GameSettings", text assets such as "EnemyNames.txt", and the kinds other
// facilities add: sound clips, pictures, animator controllers). Fields of type
// std::shared_ptr<AssetType> are written in files as the resource's name.
#include <memory>
#include <string>
#include <string_view>

#include "platform/reflect.h"

namespace kl {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 private:
  std::string name_;
};

// Loads the asset of kind `folder` ("prefabs", "data", "text", ...) called `name`, or returns
// nullptr (with an error log line when the file exists but cannot be read). Cached. Main thread.
std::shared_ptr<Asset> LoadAsset(std::string_view folder, std::string_view name);

// A text asset: the whole file as text.
class TextAsset : public Asset {
 public:
  static constexpr const char* kAssetFolder = "text";
  std::string text;
};

// A data asset: a reflected type whose fields a JSON file under assets/data/ sets.
class DataAsset : public Asset {
 public:
  static constexpr const char* kAssetFolder = "data";
  // After the file's fields are read: the first value that reads as its kind but that this
  // asset cannot use, as "<JSON pointer>: <reason>" ("/prizes: expected 10 entries, found 9");
  // empty when all are usable. A non-empty answer fails the load with that place and reason.
  virtual std::string Check() const { return {}; }
};

// An object template: instantiated into the scene by Instantiate (scene.h).
class Prefab : public Asset {
 public:
  static constexpr const char* kAssetFolder = "prefabs";
  // The engine's parsed form of the template.
  virtual const void* Data() const = 0;
};

namespace Resources {
// The asset of type T called `name`, or nullptr. T names its folder with kAssetFolder.
template <class T>
std::shared_ptr<T> Load(std::string_view name) {
  return std::dynamic_pointer_cast<T>(LoadAsset(T::kAssetFolder, name));
}
}  // namespace Resources

template <class T>
requires std::is_base_of_v<Asset, T>
struct ValueTypeFor<std::shared_ptr<T>> {
  static ValueType Make() {
    ValueType t{ValueKind::AssetRef, T::kAssetFolder};
    t.assetLoad = [](void* v, std::string_view name) {
      auto asset = Resources::Load<T>(name);
      *static_cast<std::shared_ptr<T>*>(v) = asset;
      return asset != nullptr;
    };
    t.assetName = [](const void* v) {
      const auto& p = *static_cast<const std::shared_ptr<T>*>(v);
      return p ? p->Name() : std::string();
    };
    return t;
  }
};

}  // namespace kl
