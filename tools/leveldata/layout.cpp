#include "tools/leveldata/layout.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace leveldata {
namespace {

using Json = nlohmann::ordered_json;

constexpr int kLevels = 60;
constexpr int kLevelsPerMode = 20;
constexpr double kWall = 3;            // thickness of the walls closing the street's ends (units)
constexpr double kLowRailing = 1.2;    // the railing in front of a pit: thrown units clear it
constexpr double kTallRailing = 4.0;   // the railing elsewhere: no one is thrown over it
constexpr double kRailingDepth = 1.0;  // of the railing and the kerb: thick enough that no one
                                       // pressed against them is pushed out through them
constexpr double kSpawnSpacing = 1.1;  // between the enemies of a wave along the street: wider
                                       // than a figure with its guard up

// The street's cross-section, from the table's "street" entry (units).
struct Street {
  double depth = 6;     ///< the fighting strip along z, centred on z = 0
  double sidewalk = 2;  ///< the strip behind it, where the pits are
  double pitWidth = 2;  ///< length of one pit along x
};

struct Group {
  std::string prefab;
  int count = 0;
};

struct Level {
  std::vector<std::vector<Group>> waves;
  double arena = 14;  ///< length of one arena along x (units)
  int health = 0;     ///< health pick-ups
  std::vector<std::string> weapons;
  int props = 0;
  int pits = 0;
};

double Round(double v) {
  return std::round(v * 100.0) / 100.0;
}

Json Vec(double x, double y, double z) {
  return Json::array({Round(x), Round(y), Round(z)});
}

// Each mode's environment: the colours of its street and buildings and its light.
struct Palette {
  Json asphalt, pavement, brick;
  Json lighting;  // the fields of its SceneLighting
};

const Palette& PaletteOf(int mode) {
  static const Palette kPalettes[] = {
      // Downtown by day.
      {Vec(0.25, 0.25, 0.28), Vec(0.5, 0.48, 0.45), Vec(0.45, 0.3, 0.25), Json::object()},
      // The harbour at dusk: teal warehouses under a low orange sun.
      {Vec(0.22, 0.24, 0.27), Vec(0.42, 0.45, 0.47), Vec(0.2, 0.38, 0.4),
       Json{{"sky", Vec(0.85, 0.55, 0.4)},
            {"fog", Vec(0.75, 0.55, 0.5)},
            {"fogDensity", 0.012},
            {"ambient", Vec(0.38, 0.32, 0.35)},
            {"sun", Vec(1.0, 0.75, 0.55)},
            {"sunDirection", Vec(0.8, -0.5, 0.3)}}},
      // The industrial quarter at night, under cold street lights.
      {Vec(0.16, 0.16, 0.19), Vec(0.3, 0.3, 0.33), Vec(0.3, 0.2, 0.32),
       Json{{"sky", Vec(0.08, 0.09, 0.18)},
            {"fog", Vec(0.12, 0.12, 0.22)},
            {"fogDensity", 0.03},
            {"ambient", Vec(0.22, 0.22, 0.32)},
            {"sun", Vec(0.75, 0.8, 1.0)},
            {"sunDirection", Vec(-0.3, -1.0, 0.5)}}},
  };
  return kPalettes[std::clamp(mode, 1, 3) - 1];
}

bool PrefabExists(const std::string& assets, const std::string& name) {
  return std::filesystem::exists(std::filesystem::path(assets) / "prefabs" / (name + ".json"));
}

// "Thug*2 Runner" -> {Thug, 2}, {Runner, 1}.
bool ParseWave(const std::string& text, std::vector<Group>& out, std::string& error) {
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    Group g;
    size_t star = word.find('*');
    g.prefab = word.substr(0, star);
    g.count = 1;
    if (star != std::string::npos) {
      try {
        g.count = std::stoi(word.substr(star + 1));
      } catch (const std::exception&) {
        g.count = 0;
      }
    }
    if (g.prefab.empty() || g.count < 1) {
      error = "wave \"" + text + "\": \"" + word + "\" is not NAME or NAME*COUNT";
      return false;
    }
    out.push_back(g);
  }
  if (out.empty()) {
    error = "a wave has no enemies";
    return false;
  }
  return true;
}

bool ReadTable(const std::string& assets, Street& street, std::vector<Level>& levels,
               std::string& error) {
  std::filesystem::path path = std::filesystem::path(assets) / "levels" / "difficulty.json";
  std::ifstream in(path);
  if (!in) {
    error = path.string() + ": cannot be read";
    return false;
  }
  Json table = Json::parse(in, nullptr, false);
  if (table.is_discarded() || !table.is_object()) {
    error = path.string() + ": not a JSON object";
    return false;
  }
  try {
    const Json& s = table.at("street");
    street.depth = s.value("depth", street.depth);
    street.sidewalk = s.value("sidewalk", street.sidewalk);
    street.pitWidth = s.value("pitWidth", street.pitWidth);
    const Json& rows = table.at("levels");
    if (!rows.is_array() || rows.size() != kLevels) {
      error = path.string() + ": \"levels\" must list " + std::to_string(kLevels) + " levels";
      return false;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
      const Json& row = rows[i];
      std::string place = path.string() + ": level " + std::to_string(i) + ": ";
      Level level;
      for (const Json& w : row.at("waves")) {
        std::vector<Group> wave;
        if (!ParseWave(w.get<std::string>(), wave, error)) {
          error = place + error;
          return false;
        }
        for (const Group& g : wave) {
          if (!PrefabExists(assets, g.prefab)) {
            error = place + "enemy \"" + g.prefab + "\" has no prefab";
            return false;
          }
        }
        level.waves.push_back(wave);
      }
      if (level.waves.empty()) {
        error = place + "no waves";
        return false;
      }
      level.arena = row.value("arena", level.arena);
      level.health = row.value("health", 0);
      level.props = row.value("props", 0);
      level.pits = row.value("pits", 0);
      for (const Json& w : row.value("weapons", Json::array())) {
        level.weapons.push_back(w.get<std::string>());
        if (!PrefabExists(assets, level.weapons.back())) {
          error = place + "weapon \"" + level.weapons.back() + "\" has no prefab";
          return false;
        }
      }
      if (level.arena < 8) {
        error = place + "arenas must be at least 8 units long";
        return false;
      }
      levels.push_back(level);
    }
  } catch (const nlohmann::json::exception& e) {
    error = path.string() + ": " + e.what();
    return false;
  }
  return true;
}

// A static box: collider and its drawing. Floors are on the "Environment" layer, which units
// take for ground; walls and railings are on "Default", so that a unit knocked against one is
// stopped by it and does not take it for ground to climb.
Json Block(int id, const std::string& name, Json position, Json size, Json color,
           const char* layer = "Default") {
  return Json{{"id", id},
              {"name", name},
              {"layer", layer},
              {"position", std::move(position)},
              {"components",
               Json::array({Json{{"type", "BoxCollider"}, {"size", size}},
                            Json{{"type", "ShapeRenderer"}, {"size", size}, {"color", color}}})}};
}

// A block that stops units but is not drawn: it stands between the camera (on the +z side,
// looking along -z) and the fight.
Json HiddenBlock(int id, const std::string& name, Json position, Json size) {
  return Json{{"id", id},
              {"name", name},
              {"layer", "Default"},
              {"position", std::move(position)},
              {"components", Json::array({Json{{"type", "BoxCollider"}, {"size", size}}})}};
}

// Scenery without a collider: the buildings the camera sees beyond the far side of the street.
Json Scenery(int id, const std::string& name, Json position, Json size, Json color) {
  return Json{{"id", id},
              {"name", name},
              {"position", std::move(position)},
              {"components",
               Json::array({Json{{"type", "ShapeRenderer"}, {"size", size}, {"color", color}}})}};
}

// The level root of global level `g`, its objects numbered from `base`.
Json BuildLevel(int g, const Level& level, const Street& street) {
  int next = g * 1000 + 1000;
  const int root = next++;
  const double L = level.arena;
  const int waves = static_cast<int>(level.waves.size());
  const double end = -L * waves;  // the street runs from x = 0 towards -x (screen right)
  const double startX = 5, endX = end - 4;
  const double back = street.depth / 2 + street.sidewalk;
  const double sidewalkZ = street.depth / 2 + street.sidewalk / 2;
  const double lane = (street.depth / 2 - 0.6) / 2;  // spacing of the enemies' start lanes
  Json children = Json::array();
  const Palette& palette = PaletteOf(g / kLevelsPerMode + 1);
  const Json &asphalt = palette.asphalt, &pavement = palette.pavement, &brick = palette.brick;

  // The street runs on under the end walls, so nothing pushed into a wall drops out of the level.
  children.push_back(Block(next++, "Street", Vec((startX + endX) / 2, -0.5, 0),
                           Vec(startX - endX + 2 * kWall, 1, street.depth), asphalt,
                           "Environment"));
  // The pits lie in the sidewalk, evenly along the street; the sidewalk is built around them.
  // The railing between street and sidewalk keeps the fight on the street: in front of a pit it
  // is low, so what is thrown over it falls in; elsewhere it is too tall to be thrown over, so
  // no one lands on a sidewalk the hero cannot reach.
  const double railingZ = street.depth / 2 + kRailingDepth / 2;
  auto railing = [&](const std::string& name, double fromX, double toX, double height) {
    return HiddenBlock(next++, name, Vec((fromX + toX) / 2, height / 2, railingZ),
                       Vec(fromX - toX, height, kRailingDepth));
  };
  std::vector<double> pitX;
  for (int p = 0; p < level.pits; ++p)
    pitX.push_back(end * (p + 1) / (level.pits + 1) - L * 0.3);
  double from = startX;
  for (size_t p = 0; p <= pitX.size(); ++p) {
    double to = p < pitX.size() ? pitX[p] + street.pitWidth / 2 : endX;
    children.push_back(Block(next++, "Sidewalk " + std::to_string(p),
                             Vec((from + to) / 2, -0.5, sidewalkZ),
                             Vec(from - to, 1, street.sidewalk), pavement, "Environment"));
    children.push_back(railing("Railing " + std::to_string(p), from, to, kTallRailing));
    if (p < pitX.size()) {
      children.push_back(railing("Pit Railing " + std::to_string(p), pitX[p] + street.pitWidth / 2,
                                 pitX[p] - street.pitWidth / 2, kLowRailing));
      children.push_back(Json{
          {"id", next++},
          {"name", "Pit " + std::to_string(p)},
          {"position", Vec(pitX[p], -4, sidewalkZ)},
          {"components", Json::array({Json{{"type", "BoxCollider"},
                                           {"isTrigger", true},
                                           {"size", Vec(street.pitWidth, 4, street.sidewalk)}},
                                      Json{{"type", "KillBox"}, {"RestartOnPlayerKill", true}}})}});
      from = pitX[p] - street.pitWidth / 2;
    }
  }
  const double len = startX - endX, midX = (startX + endX) / 2;
  children.push_back(HiddenBlock(next++, "Buildings", Vec(midX, 3, back + 0.5), Vec(len, 8, 1)));
  children.push_back(
      Scenery(next++, "Skyline", Vec(midX, 3.5, -street.depth / 2 - 2.5), Vec(len, 9, 1), brick));
  children.push_back(HiddenBlock(next++, "Kerb",
                                 Vec(midX, 1.5, -street.depth / 2 - kRailingDepth / 2),
                                 Vec(len, 4, kRailingDepth)));
  // Whatever still leaves the street some other way falls into this, well below the level.
  children.push_back(Json{
      {"id", next++},
      {"name", "Fall Out"},
      {"position", Vec(midX, -12, 0)},
      {"components", Json::array({Json{{"type", "BoxCollider"},
                                       {"isTrigger", true},
                                       {"size", Vec(len + 4 * kWall, 10, 4 * back)}},
                                  Json{{"type", "KillBox"}, {"RestartOnPlayerKill", true}}})}});
  const double wallZ = (back - street.depth / 2) / 2, wallDepth = street.depth + street.sidewalk;
  children.push_back(Block(next++, "Start Wall", Vec(startX + kWall / 2, 5.5, wallZ),
                           Vec(kWall, 12, wallDepth), brick));
  children.push_back(Block(next++, "End Wall", Vec(endX - kWall / 2, 5.5, wallZ),
                           Vec(kWall, 12, wallDepth), brick));
  children.push_back(Json{{"id", next++},
                          {"name", "SpawnPoint"},
                          {"position", Vec(0, 0, 0)},
                          {"components", Json::array({Json{{"type", "PlayerSpawnPoint"},
                                                           {"defaultPlayerPrefab", "Hero1"}}})}});

  Json waveList = Json::array();
  for (int w = 0; w < waves; ++w) {
    const double arenaStart = -L * w;
    const int box = next++, boxCollider = next++;
    children.push_back(Json{
        {"id", box},
        {"name", "Arena " + std::to_string(w)},
        {"active", false},
        {"position", Vec(arenaStart - L, 1, street.sidewalk / 2)},
        {"components", Json::array({Json{{"type", "BoxCollider"},
                                         {"id", boxCollider},
                                         {"enabled", false},
                                         {"size", Vec(1, 4, street.depth + street.sidewalk)}}})}});
    Json enemies = Json::array();
    int count = 0;
    for (const Group& group : level.waves[w])
      count += group.count;
    int k = 0;
    for (const Group& group : level.waves[w]) {
      for (int n = 0; n < group.count; ++n, ++k) {
        const int id = next++;
        // Each enemy of the wave on a column of its own along the street, and each one further
        // on also nearer the camera: seen from the camera, which comes from the start of the
        // street, the figures then stand apart at any distance, none drawn over another.
        const double x = arenaStart - L * 0.45 - k * kSpawnSpacing;
        const double z = count == 1 ? 0.0 : -2 * lane + 4 * lane * k / (count - 1);
        children.push_back(
            Json{{"id", id},
                 {"prefab", group.prefab},
                 {"name", group.prefab + " " + std::to_string(w) + "." + std::to_string(n)},
                 {"active", false},
                 {"position", Vec(x, 0, z)}});
        enemies.push_back(id);
      }
    }
    waveList.push_back(Json{{"WaveName", "Wave " + std::to_string(w + 1)},
                            {"AreaCollider", boxCollider},
                            {"EnemyList", enemies}});
  }
  // Pick-ups and props, spread over the arenas.
  for (int h = 0; h < level.health; ++h) {
    const int w = (h * 2 + 1) % waves;
    children.push_back(Json{{"id", next++},
                            {"prefab", "HealthPickup"},
                            {"name", "Health " + std::to_string(h)},
                            {"position", Vec(-L * w - L * 0.3, 0.4, lane)}});
  }
  for (size_t i = 0; i < level.weapons.size(); ++i) {
    const int w = static_cast<int>(i) % waves;
    children.push_back(Json{{"id", next++},
                            {"prefab", level.weapons[i]},
                            {"name", level.weapons[i] + " " + std::to_string(i)},
                            {"position", Vec(-L * w - L * 0.2, 0.2, -lane)}});
  }
  for (int p = 0; p < level.props; ++p) {
    const int w = p % waves;
    const std::string prop = p % 2 == 0 ? "Crate" : "Barrel";
    children.push_back(Json{{"id", next++},
                            {"prefab", prop},
                            {"name", prop + " " + std::to_string(p)},
                            {"position", Vec(-L * w - L * 0.7, 0, -street.depth / 2 + 0.55)}});
  }
  const bool boss = g % kLevelsPerMode == kLevelsPerMode - 1;
  children.push_back(Json{{"id", next++},
                          {"name", "Waves"},
                          {"components", Json::array({Json{{"type", "EnemyWaveSystem"},
                                                           {"MaxAttackers", boss ? 2 : 3},
                                                           {"activateSlowMotionOnLastHit", boss},
                                                           {"EnemyWaves", waveList}}})}});
  return Json{{"id", root},
              {"name", "Level " + std::to_string(g)},
              {"active", false},
              {"children", children}};
}

// Objects one a line; a level root's children one a line beneath it.
std::string Format(const Json& scene) {
  std::string out = "{\n  \"objects\": [\n";
  const Json& objects = scene.at("objects");
  for (size_t i = 0; i < objects.size(); ++i) {
    const Json& o = objects[i];
    if (o.contains("children")) {
      Json head = o;
      head.erase("children");
      std::string text = head.dump();
      text.pop_back();
      out += "    " + text + ", \"children\": [\n";
      const Json& children = o.at("children");
      for (size_t c = 0; c < children.size(); ++c) {
        out += "      " + children[c].dump() + (c + 1 < children.size() ? ",\n" : "\n");
      }
      out += "    ]}";
    } else {
      out += "    " + o.dump();
    }
    out += i + 1 < objects.size() ? ",\n" : "\n";
  }
  out += "  ]\n}\n";
  return out;
}

Document BuildMode(int mode, const std::vector<Level>& levels, const Street& street) {
  Json objects = Json::array();
  objects.push_back(Json{{"id", 1},
                         {"name", "LevelSetup"},
                         {"components", Json::array({Json{{"type", "LevelInit"},
                                                          {"createUI", true},
                                                          {"createInputManager", true},
                                                          {"createAudioPlayer", true},
                                                          {"createGameCamera", true},
                                                          {"showMenuAtStart", "HUD"}}})}});
  Json lighting = PaletteOf(mode).lighting;
  lighting["type"] = "SceneLighting";
  objects.push_back(Json{{"id", 2}, {"name", "Lighting"}, {"components", Json::array({lighting})}});
  const int first = (mode - 1) * kLevelsPerMode;
  Json roots = Json::array();
  for (int g = 0; g < first; ++g)
    roots.push_back(nullptr);
  for (int g = first; g < first + kLevelsPerMode; ++g)
    roots.push_back(g * 1000 + 1000);
  objects.push_back(
      Json{{"id", 3},
           {"name", "GameControl"},
           {"components", Json::array({Json{{"type", "gamecontrol"}, {"levels", roots}}})}});
  for (int g = first; g < first + kLevelsPerMode; ++g) {
    objects.push_back(BuildLevel(g, levels[g], street));
  }
  Document doc;
  doc.relativePath =
      mode == 1 ? "scenes/Game.json" : "scenes/Game" + std::to_string(mode) + ".json";
  doc.text = Format(Json{{"objects", objects}});
  return doc;
}

}  // namespace

std::vector<Document> BuildAll(const std::string& assets, std::string& error) {
  Street street;
  std::vector<Level> levels;
  if (!ReadTable(assets, street, levels, error)) return {};
  return {BuildMode(1, levels, street), BuildMode(2, levels, street), BuildMode(3, levels, street)};
}

}  // namespace leveldata
