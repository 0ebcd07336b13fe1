#pragma once
// Level layouts from the difficulty table: reading the table and building the scene documents
// that hold the level roots of each mode.
#include <string>
#include <vector>

namespace leveldata {

// One scene document: where it goes under the assets directory and its text.
struct Document {
  std::string relativePath;  ///< "scenes/Game.json", "levels/Game2.json", ...
  std::string text;          ///< the JSON text, ending in a newline
};

// Reads `assets`/levels/difficulty.json and builds the documents of the three modes. On a
// missing or invalid table (a level count other than 60, a wave without enemies, an enemy,
// weapon or prop without a prefab file) returns nothing and sets `error` to the reason.
std::vector<Document> BuildAll(const std::string& assets, std::string& error);

}  // namespace leveldata
