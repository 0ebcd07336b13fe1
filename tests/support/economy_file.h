#pragma once
// A game whose economy file says something else: while an EconomyFile lives, the engine reads its
// assets from a temporary folder holding the game's own files (linked) but for
// data/Economy.json, which is the given text.
#include <nlohmann/json.hpp>
#include <string>

namespace kl::test {

class EconomyFile {
 public:
  explicit EconomyFile(const std::string& text);
  explicit EconomyFile(const nlohmann::json& economy) : EconomyFile(economy.dump()) {}
  ~EconomyFile();
  EconomyFile(const EconomyFile&) = delete;
  EconomyFile& operator=(const EconomyFile&) = delete;

  // The economy file the game now reads.
  std::string Path() const { return dir_ + "/data/Economy.json"; }

  // The game's own economy file, parsed: a test changes one value of it.
  static nlohmann::json Game();

 private:
  std::string dir_;
};

}  // namespace kl::test
