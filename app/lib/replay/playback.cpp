/*
 * Plays a recorded run again in a live world and finds the first checkpoint at which the state
 * differs. Begin restores the seed, clock, scene and stored values, then adds a ReplayHand and a
 * Checker. PlayFrames feeds in each frame's inputs and runs the frame, ReplayHand makes the inputs
 * that belong inside the update, and Checker compares at the end of the frame. g_frame is how
 * PlayFrames tells the hand which frame is running. The remaining methods use checker_ without a
 * test, so Begin must have succeeded first.
 */
#include "app/lib/replay/playback.h"

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/lib/bot/arena_settings.h"
#include "app/lib/first_scene.h"
#include "core/GlobalPlayerData.h"
#include "engine/input/input_device.h"
#include "engine/input/input_watch.h"
#include "engine/input/pointer_input.h"
#include "engine/prefs/pref_store.h"
#include "platform/app.h"
#include "platform/asset.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/statics.h"

namespace kl::replay {

namespace {

// At most this many differing values are listed.
constexpr size_t kListedDifferences = 12;

// Puts a "prefs.KEY" entry's value ("int 3", "float 0.5", "text \"…\"") into the store.
bool RestorePref(const std::string& key, const std::string& value) {
  engine::PrefStore& store = engine::CurrentPrefStore();
  // Only the first blank separates, so a text may hold blanks itself. Without a blank the value is
  // empty, which no kind accepts.
  const size_t blank = value.find(' ');
  const std::string kind = value.substr(0, blank);
  const std::string text = blank == std::string::npos ? "" : value.substr(blank + 1);
  // stoi and stof throw on text that is no number or is out of range, and the handler turns that
  // into false. The JSON parser is told not to throw; its discarded result fails the is_string
  // test.
  try {
    if (kind == "int") {
      store.SetInt(key, std::stoi(text));
    } else if (kind == "float") {
      store.SetFloat(key, std::stof(text));
    } else if (kind == "text") {
      nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
      if (!j.is_string()) return false;
      store.SetText(key, j.get<std::string>());
    } else {
      return false;
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// The inputs of the frame being played.
Static<const Frame*> g_frame;

// Makes the direct inputs that the recorded run's components (the bot's fingers) made in
// their update, at the same place of the update pass: it is created where the bot was, before
// the first frame.
class ReplayHand : public Component {
  KL_TYPE(ReplayHand)

 public:
  void Update() override {
    // The hand outlives scene loads and keeps updating after the playback, when there is no frame
    // and it must do nothing.
    if (!*g_frame) return;
    // Takes just the direct inputs marked as made during the update. Queue makes the others before
    // the frame, so each one is applied once.
    for (const InputEvent& e : (*g_frame)->inputs)
      if (e.kind == InputEvent::Kind::Direct && e.during) app::ApplyDirectInput(e.direct);
  }
  static void Describe(TypeBuilder<ReplayHand>&) {}
};
KL_REGISTER(ReplayHand);

// Queues an input for the frame's input step, or makes one made before the frame.
void Queue(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Direct:
      if (!e.during) app::ApplyDirectInput(e.direct);
      break;
    // A focus change is made at once, before the frame runs, whereas key and pointer events are
    // queued.
    case InputEvent::Kind::Focus:
      engine::ChangeFocus(e.down);
      break;
    case InputEvent::Kind::Key:
      engine::InputDevice::Get().QueueKey(e.key, e.down);
      break;
    case InputEvent::Kind::Axis:
      engine::InputDevice::Get().SetAxis(e.axis, e.value);
      break;
    case InputEvent::Kind::Pointer:
      switch (e.pointer.action) {
        case engine::PointerAction::Down:
          engine::PointerInput::QueueDown(e.pointer.pointerId, e.pointer.position);
          break;
        case engine::PointerAction::Move:
          engine::PointerInput::QueueMove(e.pointer.pointerId, e.pointer.position);
          break;
        case engine::PointerAction::Up:
          engine::PointerInput::QueueUp(e.pointer.pointerId, e.pointer.position);
          break;
      }
      break;
  }
}

}  // namespace

// Compares the played state with the recorded one at each checkpoint, at the point of the
// frame where the recorder took it.
class Checker final : public System {
 public:
  // Keeps a pointer to the replay, which must stay alive until Stop is called.
  Checker(const Replay& replay, int firstFrame) : replay_(&replay), firstFrame_(firstFrame) {}

  void EndOfFrame() override {
    if (!replay_) return;
    // Counts the played frames from 1: with firstFrame_ at 100, world frame 101 is number 1 and
    // matches frames[0]. Numbers outside the recording are ignored.
    const int number = World::Current().time().frame - firstFrame_;
    if (number < 1 || number > static_cast<int>(replay_->frames.size())) return;
    const Frame& frame = replay_->frames[static_cast<size_t>(number - 1)];
    if (frame.checkpoint) Check(frame);
  }

  // Takes in the recorded checkpoint and compares; the first difference is kept.
  void Check(const Frame& frame) {
    if (!divergence_.empty()) return;
    // A checkpoint holds only what changed or went since the one before. The expected state is
    // therefore built up step by step, and leaving one out would make all later comparisons wrong.
    Apply(expected_, frame.changed, frame.gone);
    ++checked_;
    StateSnapshot now = TakeSnapshot();
    // Both tests are needed. The values show what differs, and the hash also catches a file whose
    // recorded changes do not add up to its own hash, the case in which Describe counts no
    // differences.
    if (HashOf(now) == frame.hash && now == expected_) return;
    divergence_ = Describe(frame, now);
  }

  // The playback is over: later frames are the run's own.
  void Stop() { replay_ = nullptr; }

  const std::string& Divergence() const { return divergence_; }
  int Checked() const { return checked_; }
  const StateSnapshot& Expected() const { return expected_; }

 private:
  std::string Describe(const Frame& frame, const StateSnapshot& now) const {
    std::string lines;
    size_t count = 0;
    auto add = [&](const std::string& name, const std::string& recorded,
                   const std::string& replayed) {
      // Counting goes on past the limit, so 15 differences list 12 and end with "and 3 more".
      if (++count <= kListedDifferences)
        lines += "\n  " + name + ": recorded " + recorded + ", replayed " + replayed;
    };
    for (const auto& [name, value] : expected_) {
      auto it = now.find(name);
      if (it == now.end())
        add(name, value, "(absent)");
      else if (it->second != value)
        add(name, value, it->second);
    }
    // Names present on both sides were compared in the first pass, so only those missing from the
    // recording are added here.
    for (const auto& [name, value] : now)
      if (!expected_.contains(name)) add(name, "(absent)", value);
    if (count > kListedDifferences)
      lines += "\n  and " + std::to_string(count - kListedDifferences) + " more";
    if (count == 0) lines = "\n  (the values agree, the recorded hash does not: a damaged file)";
    const TimeState& t = World::Current().time();
    char when[64];
    std::snprintf(when, sizeof when, "%.3f", t.gameTime);
    return "replay diverged at frame " + std::to_string(frame.number) + " (game time " + when +
           " s, the first checkpoint whose state hash differs: recorded " + HashText(frame.hash) +
           ", replayed " + HashText(HashOf(now)) + "); " + std::to_string(count) +
           " value(s) differ:" + lines;
  }

  const Replay* replay_;
  int firstFrame_;
  StateSnapshot expected_;
  std::string divergence_;
  int checked_ = 0;
};

Playback::Playback(engine::Runtime& runtime, const Replay& replay)
    : runtime_(runtime), replay_(replay) {}

Playback::~Playback() {
  *g_frame = nullptr;
  // The world owns the checker and may run it after this object is gone, so it has to let go of
  // the replay. The pointer is null when Begin failed or was never called.
  if (checker_) checker_->Stop();
}

bool Playback::Begin(std::string& error) {
  const Start& start = replay_.start;
  World& world = runtime_.world();
  // Seeded before the scene loads, so random draws made while loading come from the recorded seed.
  Random::Seed(start.seed);
  if (start.offline) Application::SetInternetReachability(Reachability::NotReachable);
  bot::SetArenaEnemyCount(start.enemies);
  if (!start.hero.empty()) {
    std::shared_ptr<Prefab> hero = Resources::Load<Prefab>(start.hero);
    if (!hero) {
      error = "the hero prefab " + start.hero + " cannot be loaded";
      return false;
    }
    *GlobalPlayerData::Player1Prefab = hero;
  }
  TimeState& t = world.time();
  // The clock continues from the recorded start and not from zero, so code that reads the time
  // while the scene loads sees what it saw in the recorded run.
  t.frame = start.frame;
  t.gameTime = start.gameTime;
  t.fixedTime = start.fixedTime;
  t.realTime = start.realTime;
  t.timeScale = start.timeScale;
  // In the order of a recorded run: the scene, the store, the bot.
  if (!app::LoadFirstScene(world, start.scene)) {
    error = "the scene '" + start.scene + "' cannot be loaded";
    return false;
  }
  for (const auto& [key, value] : start.prefs) {
    if (!RestorePref(key, value)) {
      error = "the stored value of '" + key + "' cannot be read";
      return false;
    }
  }
  GameObject* hand = GameObject::Create("ReplayHand");
  DontDestroyOnLoad(hand);
  hand->AddComponent<ReplayHand>();
  auto checker = std::make_unique<Checker>(replay_, start.frame);
  // The raw pointer is taken before ownership moves to the world; the object itself stays where it
  // is.
  checker_ = checker.get();
  world.AddSystem(std::move(checker));
  return true;
}

bool Playback::PlayFrames() {
  for (const Frame& frame : replay_.frames) {
    // All inputs go in before the frame runs, in recorded order, because the frame's input step
    // consumes them.
    for (const InputEvent& e : frame.inputs)
      Queue(e);
    *g_frame = &frame;
    // The recorded length is used in place of a measured one, so time advances by the same steps
    // as in the recording.
    runtime_.Frame(frame.length);
    if (!checker_->Divergence().empty()) return false;
  }
  *g_frame = nullptr;
  return true;
}

bool Playback::CheckEnd() {
  // The end state belongs to no frame's checkpoint, so it is compared by hand, after PlayFrames
  // has finished. A recording without one is judged by its checkpoints alone.
  if (replay_.end) checker_->Check(*replay_.end);
  return checker_->Divergence().empty();
}

const std::string& Playback::Divergence() const {
  return checker_->Divergence();
}

int Playback::Checked() const {
  return checker_->Checked();
}

// This is the recorded state summed up to the last checkpoint compared, not a fresh snapshot.
// While nothing has diverged, it equals what was played at that point.
const StateSnapshot& Playback::State() const {
  return checker_->Expected();
}

// Computed anew from the expected state at each call.
uint64_t Playback::Hash() const {
  return HashOf(checker_->Expected());
}

}  // namespace kl::replay
