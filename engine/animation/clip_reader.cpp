/*
 * Turns the "poses" and "clips" sections of a JSON file into AnimationClips. The named poses are
 * resolved first through a PoseTable, which follows their "from" links and caches the results; the
 * clips are then read one by one, and their pose keys draw on the same table. Each step returns
 * false at the first error after leaving the message in the JsonReader, so callers only pass the
 * failure on. Events and pose keys end up sorted by time, as playback expects.
 */
#include "engine/animation/clip_reader.h"

#include <algorithm>
#include <locale>
#include <sstream>

#include "engine/scene/values.h"
#include "platform/curve.h"

namespace kl::engine {

using nlohmann::json;

namespace {

// The named poses of one file, resolved on first use (a pose may start from another).
class PoseTable {
 public:
  PoseTable(const json* poses, JsonReader& reader) : poses_(poses), reader_(reader) {}

  // Reads a pose object: "from" (optional) and joint fields, plus the `extra` keys.
  bool Read(const json& j, const std::string& place, const std::vector<std::string>& extra,
            ArticulatedPose& out) {
    if (!j.is_object()) return reader_.Fail(place, "expected an object");
    out = {};
    if (j.contains("from")) {
      const json& from = j["from"];
      if (!from.is_string()) return reader_.Fail(place + "/from", "expected a pose name");
      // The base pose is written to `out` first, so the joints read below override it and the
      // others keep its values.
      if (!Resolve(from.get<std::string>(), place + "/from", out)) return false;
    }
    std::vector<std::string> reserved = extra;
    // "from" and the caller's extra keys, such as a key's "time", are not joints and must not be
    // read as such.
    reserved.push_back("from");
    std::string error;
    if (!ReadFields(TypeOf<ArticulatedPose>(), &out, j, nullptr, place, error, reserved)) {
      return reader_.FailPlaced(error);
    }
    return true;
  }

  // Resolve and Read call each other along a chain of "from" links: Read asks for the base by
  // name, and Resolve reads that base's own object.
  bool Resolve(const std::string& name, const std::string& place, ArticulatedPose& out) {
    if (auto it = done_.find(name); it != done_.end()) {
      out = it->second;
      return true;
    }
    if (!poses_ || !poses_->contains(name)) {
      return reader_.Fail(place, "no pose named '" + name + "'");
    }
    // Without this a loop of poses would recurse without end. If A starts from B and B from A,
    // resolving A stacks A, then B, and the second request for A fails here.
    if (std::find(resolving_.begin(), resolving_.end(), name) != resolving_.end()) {
      return reader_.Fail(place, "the pose '" + name + "' starts from itself");
    }
    resolving_.push_back(name);
    bool ok = Read((*poses_)[name], "/poses/" + name, {}, out);
    resolving_.pop_back();
    // Only complete poses are cached; a failed one ends the whole read anyway.
    if (ok) done_[name] = out;
    return ok;
  }

 private:
  const json* poses_;
  JsonReader& reader_;
  std::map<std::string, ArticulatedPose> done_;
  // The chain of names now being read, outermost first.
  std::vector<std::string> resolving_;
};

bool ReadEvent(const json& j, const std::string& place, float length, JsonReader& r,
               ClipEvent& out) {
  if (!r.ObjectWithKeys(j, place, {"time", "op", "arg"})) return false;
  if (!j.contains("time")) return r.Fail(place, "missing \"time\"");
  if (!r.Number(j, "time", place, out.time) || !r.Name(j, "op", place, out.op)) return false;
  // Both ends are allowed; in a looping clip, an event at the full length falls on the moment the
  // next loop starts.
  if (out.time < 0 || out.time > length) {
    std::ostringstream limit;
    // Keeps a decimal point in the message whatever the global locale is.
    limit.imbue(std::locale::classic());
    limit << length;
    return r.Fail(place + "/time", "outside the clip (0 to " + limit.str() + " s)");
  }
  if (j.contains("arg")) {
    const json& a = j["arg"];
    int whole = 0;
    float number = 0;
    if (a.is_string()) {
      out.arg = a.get<std::string>();
    } else if (a.is_number_integer() && ToInt(a, whole)) {
      out.arg = whole;
    } else if (ToFloat(a, number)) {
      out.arg = number;
    } else {
      return r.Fail(place + "/arg", "expected a text or a number");
    }
  }
  return true;
}

bool ReadRootMotion(const json& j, const std::string& place, JsonReader& r, AnimationClip& clip) {
  if (!r.ObjectWithKeys(j, place, {"x", "y", "z"})) return false;
  std::pair<const char*, AnimationCurve*> axes[] = {
      {"x", &clip.rootX}, {"y", &clip.rootY}, {"z", &clip.rootZ}};
  for (auto& [axis, curve] : axes) {
    // A missing axis leaves its curve empty, which means no offset on that axis.
    if (!j.contains(axis)) continue;
    std::string error;
    if (!ReadValue(ValueTypeOf<AnimationCurve>(), curve, j[axis], nullptr, place + "/" + axis,
                   error)) {
      return r.FailPlaced(error);
    }
  }
  return true;
}

bool ReadPoseTrack(const json& keys, const std::string& place, PoseTable& poses, JsonReader& r,
                   AnimationClip& clip) {
  for (size_t i = 0; i < keys.size(); ++i) {
    std::string kplace = place + "/" + std::to_string(i);
    const json& k = keys[i];
    PoseKey key;
    if (!k.is_object() || !k.contains("time")) return r.Fail(kplace, "missing \"time\"");
    if (!r.Number(k, "time", kplace, key.time)) return false;
    if (key.time < 0 || key.time > clip.length) return r.Fail(kplace + "/time", "outside the clip");
    if (!poses.Read(k, kplace, {"time"}, key.pose)) return false;
    clip.poseKeys.push_back(key);
  }
  // The sort must be stable: two keys at the same time make a cut, and their file order says which
  // pose comes before it and which after.
  std::stable_sort(clip.poseKeys.begin(), clip.poseKeys.end(),
                   [](const PoseKey& a, const PoseKey& b) { return a.time < b.time; });
  return true;
}

bool ReadClip(const json& j, const std::string& place, PoseTable& poses, JsonReader& r,
              AnimationClip& clip) {
  if (!r.ObjectWithKeys(j, place, {"length", "loop", "rootMotion", "events", "pose"})) {
    return false;
  }
  if (!j.contains("length")) return r.Fail(place, "missing \"length\"");
  if (!r.Number(j, "length", place, clip.length) || !r.Flag(j, "loop", place, clip.loop)) {
    return false;
  }
  // Playback divides by the length to count loops and to get the normalized time, so zero must not
  // get through.
  if (clip.length < 0.01f) return r.Fail(place + "/length", "a clip lasts at least 0.01 s");
  if (j.contains("rootMotion") &&
      !ReadRootMotion(j["rootMotion"], place + "/rootMotion", r, clip)) {
    return false;
  }
  const json* events = nullptr;
  if (!r.List(j, "events", place, events)) return false;
  // Event and key times are checked against the length, which is why it is read before them.
  for (size_t i = 0; events && i < events->size(); ++i) {
    ClipEvent e;
    if (!ReadEvent((*events)[i], place + "/events/" + std::to_string(i), clip.length, r, e)) {
      return false;
    }
    clip.events.push_back(std::move(e));
  }
  // Stable, so that events at the same time fire in file order.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  const json* keys = nullptr;
  if (!r.List(j, "pose", place, keys)) return false;
  return !keys || ReadPoseTrack(*keys, place + "/pose", poses, r, clip);
}

}  // namespace

// Adds to `clips` as it goes, so after a failure the map may already hold the clips read before
// the error.
bool ReadClipSection(const json& root, JsonReader& reader, ClipMap& clips) {
  const json* poses = nullptr;
  if (root.contains("poses")) {
    if (!root["poses"].is_object()) return reader.Fail("/poses", "expected an object of poses");
    poses = &root["poses"];
  }
  PoseTable table(poses, reader);
  if (poses) {
    // Every named pose is checked, also those no clip uses.
    for (const auto& [name, value] : poses->items()) {
      ArticulatedPose p;
      if (!table.Resolve(name, "/poses/" + name, p)) return false;
    }
  }
  if (!root.contains("clips")) return true;
  if (!root["clips"].is_object()) return reader.Fail("/clips", "expected an object of clips");
  for (const auto& [name, value] : root["clips"].items()) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    if (!ReadClip(value, "/clips/" + name, table, reader, *clip)) return false;
    clips[name] = std::move(clip);
  }
  return true;
}

}  // namespace kl::engine
