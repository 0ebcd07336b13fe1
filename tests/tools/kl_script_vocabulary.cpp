// Prints every scenario word the game registers, one "KIND WORD" a line (KIND: command,
// condition or target), for checks that the words are documented. Only the game's own words are
// linked here, none that tests add.
#include <cstdio>

#include "app/lib/script/registry.h"

int main() {
  const struct {
    const char* kind;
    std::vector<std::string> words;
  } kinds[] = {{"command", kl::script::CommandWords()},
               {"condition", kl::script::ConditionWords()},
               {"target", kl::script::TargetWords()}};
  for (const auto& k : kinds) {
    for (const std::string& word : k.words)
      std::printf("%s %s\n", k.kind, word.c_str());
  }
  return 0;
}
