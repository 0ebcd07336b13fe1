/*
 * Gathers the state of the running world into one JSON object and writes it to a file for the dump
 * command. DumpState walks the root objects, with DumpObject recursing through their children,
 * then adds the clock, scene, prefs, log and the registered sections. ReadDump only checks the
 * words; the state is taken when the action it returns runs.
 */
#include "app/lib/script/dump.h"

#include <algorithm>
#include <fstream>

#include "app/lib/script/registry.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/scene/json_reader.h"
#include "engine/scene/values.h"
#include "platform/layers.h"
#include "platform/log.h"

namespace kl::script {

using nlohmann::json;

namespace {

// `kept` is decided for the root and passed down unchanged, so a whole tree carries the same
// value. Inactive objects and disabled components are included, with their flags.
json DumpObject(const GameObject& o, bool kept) {
  json components = json::array();
  for (const auto& c : o.Components()) {
    components.push_back({{"type", c->Type().name},
                          {"enabled", c->Enabled()},
                          {"fields", engine::WriteFields(c->Type(), c.get())}});
  }
  json children = json::array();
  for (const Transform* t : o.transform().Children())
    children.push_back(DumpObject(t->gameObject(), kept));
  Vector3 p = o.transform().Position();
  return {{"name", o.Name()},
          {"tag", o.Tag()},
          {"layer", Layers::LayerToName(o.Layer())},
          {"active", o.ActiveSelf()},
          {"activeInHierarchy", o.ActiveInHierarchy()},
          {"kept", kept},
          {"position", {p.x, p.y, p.z}},
          {"components", components},
          {"children", children}};
}

json DumpPrefs() {
  json out = json::object();
  for (const auto& [key, value] : engine::CurrentPrefStore().Entries()) {
    // The visit keeps the stored type, so numbers stay numbers in the JSON. `key` is a structured
    // binding, which C++17 lambdas cannot capture directly, hence the init-capture.
    std::visit([&, &key = key](const auto& v) { out[key] = v; }, value);
  }
  return out;
}

// dump FILE
Action ReadDump(const Words& words, std::string& error) {
  if (words.size() != 1) {
    error = "expected dump FILE";
    return {};
  }
  return [file = words[0]](Run&) -> std::optional<Failure> {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << engine::JsonText(DumpState(), 2) << '\n';
    // Closing before the test flushes the buffer, so a write that fails only at the end, as on a
    // full disk, is noticed. A file that could not be opened ends in the same failure.
    out.close();
    if (!out) return Failure{"to write the state to " + file, "it cannot be written", 2};
    return std::nullopt;
  };
}

[[maybe_unused]] const bool kDumpRegistered = RegisterCommand("dump", ReadDump);

}  // namespace

json DumpState() {
  World& world = World::Current();
  const TimeState& t = world.time();
  json objects = json::array();
  const Scene& scene = world.ActiveScene();
  for (GameObject* root : world.Roots()) {
    // A root counts as kept when the active scene does not list it among its own roots.
    bool kept = std::find(scene.roots.begin(), scene.roots.end(), root) == scene.roots.end();
    objects.push_back(DumpObject(*root, kept));
  }
  json log = json::array();
  for (const LogLine& line : Log::Lines()) {
    log.push_back(
        {{"level", line.level == LogLevel::Error ? "error" : "info"}, {"text", line.text}});
  }
  json state = {{"clock",
                 {{"frame", t.frame},
                  {"gameTime", t.gameTime},
                  {"realTime", t.realTime},
                  {"timeScale", t.timeScale},
                  {"fixedSteps", t.fixedStep}}},
                {"scene", {{"name", scene.name}, {"buildIndex", scene.buildIndex}}},
                {"objects", objects},
                {"prefs", DumpPrefs()},
                {"log", log}};
  for (const auto& [name, section] : DumpSections()) {
    // Parsing without exceptions lets one malformed section be replaced by a note while the rest
    // of the dump survives. A section named like a built-in key, such as "log", replaces that
    // entry.
    json part = json::parse(section(), nullptr, false);
    state[name] = part.is_discarded() ? json("(the section's text is not JSON)") : part;
  }
  return state;
}

}  // namespace kl::script
