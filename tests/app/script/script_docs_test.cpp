// The scenario language's documentation keeps up with its vocabulary: every word the game
// registers is described in docs/scripting.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/scratch_files.h"

namespace {

// The part of a Markdown text from the heading `heading` to the next heading of its level.
std::string Section(const std::string& doc, const std::string& heading) {
  size_t from = doc.find("\n" + heading + "\n");
  if (from == std::string::npos) return "";
  size_t to = doc.find("\n## ", from + 1);
  return doc.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// Whether `text` shows `word` in code, alone or as the start of a usage ("`wait S`").
bool Shows(const std::string& text, const std::string& word) {
  return text.find("`" + word + " ") != std::string::npos ||
         text.find("`" + word + "`") != std::string::npos;
}

// The game's registered words, "KIND WORD" a line, as its vocabulary tool lists them (a process
// of its own, so words that tests register do not count).
std::vector<std::pair<std::string, std::string>> RegisteredWords() {
  std::vector<std::pair<std::string, std::string>> out;
  FILE* list = popen(KL_TEST_TOOLS_DIR "/kl_script_vocabulary", "r");
  if (!list) return out;
  char line[256];
  while (std::fgets(line, sizeof line, list)) {
    std::istringstream words(line);
    std::string kind, word;
    if (words >> kind >> word) out.emplace_back(kind, word);
  }
  EXPECT_EQ(pclose(list), 0);
  return out;
}

TEST(ScriptDocsTest, EveryRegisteredWordIsDocumented) {
  const std::string doc = kl::test::ReadWhole(KL_TEST_FIXTURES_DIR "/../../docs/scripting.md");
  ASSERT_FALSE(doc.empty());
  // Commands may be described anywhere; conditions and target words in their own sections.
  const std::map<std::string, std::string> where = {
      {"command", doc},
      {"condition", Section(doc, "## Conditions")},
      {"target", Section(doc, "## Addressing things (targets)")}};
  for (const auto& [kind, text] : where)
    ASSERT_FALSE(text.empty()) << "no section for the " << kind << " words";

  std::vector<std::pair<std::string, std::string>> words = RegisteredWords();
  // The listing holds the interpreter's words and the game's own ones beside them.
  for (const char* known : {"wait", "expect", "dump", "click", "move", "screenshot"}) {
    EXPECT_NE(std::find(words.begin(), words.end(),
                        std::pair<std::string, std::string>("command", known)),
              words.end())
        << known;
  }
  std::string missing;
  for (const auto& [kind, word] : words) {
    auto text = where.find(kind);
    ASSERT_NE(text, where.end()) << kind;
    if (!Shows(text->second, word)) missing += " " + kind + " '" + word + "'";
  }
  EXPECT_TRUE(missing.empty()) << "registered but not in docs/scripting.md:" << missing;
}

}  // namespace
