/*
 * Holds the script language's vocabulary: tables from a word to the function that reads or serves
 * it, filled by the word files and searched by the script reader. Registration runs from static
 * initialisers in other source files, whose order is not fixed, so every access goes through
 * Registered(), which builds the tables on first use. Apart from the words, it turns seconds into
 * whole frames for Run and calls the listeners that want to know of each expect.
 */
#include "app/lib/script/registry.h"

#include <cmath>
#include <map>

#include "platform/log.h"

namespace kl::script {

namespace {
// Registrations happen at start-up and last the whole process (test worlds do not reset them).
struct Vocabulary {
  // The transparent comparator std::less<> lets Lookup search with a string_view without building
  // a string.
  std::map<std::string, CommandReader, std::less<>> commands;
  std::map<std::string, ConditionReader, std::less<>> conditions;
  std::map<std::string, TargetFinder, std::less<>> targets;
  std::map<std::string, DumpSection, std::less<>> dumpSections;
  std::vector<std::function<void()>> expectListeners;
};

Vocabulary& Registered() {
  static Vocabulary vocabulary;
  return vocabulary;
}

template <class Map, class Fn>
bool Add(Map& map, const char* what, std::string word, Fn fn) {
  // The first registration wins: a second one is logged and refused, and the false result reaches
  // the registering file's initialiser.
  if (map.contains(word)) {
    Log::Error(std::string("the script ") + what + " '" + word + "' is registered twice");
    return false;
  }
  map.emplace(std::move(word), std::move(fn));
  return true;
}

template <class Map>
std::vector<std::string> Names(const Map& map) {
  std::vector<std::string> out;
  for (const auto& entry : map)
    out.push_back(entry.first);
  return out;
}

template <class Map>
const typename Map::mapped_type* Lookup(const Map& map, std::string_view word) {
  // The returned pointer stays valid as more words are added, since a std::map does not move its
  // elements.
  auto it = map.find(word);
  return it == map.end() ? nullptr : &it->second;
}
}  // namespace

long long FramesToCover(double seconds, double frameLength) {
  // Rounds up so the frames cover the whole time: 0.25 s at 0.1 s a frame is 2.5, giving 3. The
  // small subtraction absorbs rounding error, so a quotient of 5.0000001 gives 5 and not 6. Zero
  // seconds gives 0 frames; `frameLength` must be above zero.
  return static_cast<long long>(std::ceil(seconds / frameLength - 1e-6));
}

bool Run::AdvanceSeconds(double seconds) {
  return AdvanceFrames(static_cast<int>(FramesToCover(seconds, FrameLength())));
}

bool RegisterCommand(std::string word, CommandReader reader) {
  return Add(Registered().commands, "command", std::move(word), std::move(reader));
}
bool RegisterCondition(std::string word, ConditionReader reader) {
  return Add(Registered().conditions, "condition", std::move(word), std::move(reader));
}
bool RegisterTarget(std::string word, TargetFinder finder) {
  return Add(Registered().targets, "target", std::move(word), std::move(finder));
}
bool RegisterDumpSection(std::string name, DumpSection section) {
  return Add(Registered().dumpSections, "dump section", std::move(name), std::move(section));
}
void AfterEachExpect(std::function<void()> listener) {
  // Listeners have no name and no duplicate test: one added twice is called twice, and none can be
  // removed.
  Registered().expectListeners.push_back(std::move(listener));
}

const CommandReader* FindCommand(std::string_view word) {
  return Lookup(Registered().commands, word);
}
const ConditionReader* FindCondition(std::string_view word) {
  return Lookup(Registered().conditions, word);
}
const TargetFinder* FindTarget(std::string_view word) {
  return Lookup(Registered().targets, word);
}

std::vector<std::string> CommandWords() {
  return Names(Registered().commands);
}
std::vector<std::string> ConditionWords() {
  return Names(Registered().conditions);
}
std::vector<std::string> TargetWords() {
  return Names(Registered().targets);
}

std::vector<std::pair<std::string, DumpSection>> DumpSections() {
  // Returns copies in name order, so the caller's list is unaffected by later registrations.
  return {Registered().dumpSections.begin(), Registered().dumpSections.end()};
}

void NotifyExpect() {
  // Listeners run in the order they were added. One must not add another from inside its call, as
  // growing the vector would invalidate this loop.
  for (const auto& listener : Registered().expectListeners)
    listener();
}

}  // namespace kl::script
