/*
 * Remembers how far the log, the opened addresses and the sounds had got when a script ran `mark`,
 * and reads and judges the tail of counting conditions. A condition's reader calls ReadCountTail
 * once; each check then takes its start from CurrentMark if asked to, counts its matches and
 * passes the number to CountCheck. There is one mark for all conditions, and a new `mark` replaces
 * it whole.
 */
#include "app/lib/script/mark.h"

#include "app/lib/script/words.h"
#include "engine/audio/audio_system.h"
#include "engine/core/app_state.h"
#include "platform/log.h"
#include "platform/statics.h"

namespace kl::script {

namespace {
Static<Mark> g_mark;

// mark
Action ReadMark(const Words& words, std::string& error) {
  if (!words.empty()) {
    error = "mark takes no words";
    return {};
  }
  return [](Run&) -> std::optional<Failure> {
    // Without an audio system the sound count is 0, so all sounds of one created later fall after
    // the mark.
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    *g_mark = {Log::Lines().size(), engine::AppState::Get().opened.size(),
               audio ? audio->Recorder().Count() : 0};
    return std::nullopt;
  };
}

[[maybe_unused]] const bool kRegistered = RegisterCommand("mark", ReadMark);
}  // namespace

const Mark& CurrentMark() {
  return *g_mark;
}

bool ReadCountTail(const Words& words, size_t at, CountTail& tail, std::string& error) {
  // The count needs three words, so a cut-off `count >=` skips this block and is refused by the
  // final test below.
  if (at + 3 <= words.size() && words[at] == "count") {
    std::optional<CompareOp> op = ParseOp(words[at + 1]);
    std::optional<int> n = ParseInt(words[at + 2]);
    if (!op || !n) {
      error = "expected count OP N, found '" + JoinWords(words, at) + "'";
      return false;
    }
    tail.counted = true;
    tail.op = *op;
    tail.n = *n;
    at += 3;
  }
  // `since mark` must be the last two words, which fixes the order: `since mark count == 2` is
  // refused.
  if (at + 2 == words.size() && words[at] == "since" && words[at + 1] == "mark") {
    tail.sinceMark = true;
    at += 2;
  }
  if (at != words.size()) {
    error = "expected [count OP N] [since mark], found '" + JoinWords(words, at) + "'";
    return false;
  }
  return true;
}

Check CountCheck(const CountTail& tail, size_t found, const std::string& what) {
  const std::string since = tail.sinceMark ? " since the mark" : "";
  // Without a count one match is enough, and the text is worded for the failing case, where
  // `found` is 0.
  if (!tail.counted) return {found > 0, "no " + what + since};
  return {CompareNumbers(static_cast<double>(found), tail.op, tail.n),
          std::to_string(found) + " " + what + since};
}

}  // namespace kl::script
