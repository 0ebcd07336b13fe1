// A prefab's text with named slots, filled in by the game.
#include "core/TextSlots.h"

#include <gtest/gtest.h>

TEST(TextSlots, EverySlotOfTheNameIsFilledAndNoOther) {
  struct Case {
    const char* text;
    const char* name;
    const char* value;
    const char* filled;
  };
  const Case cases[] = {
      {"{n} HITS", "n", "3", "3 HITS"},
      {"{key} MOVED; {key} IS TAKEN", "key", "Z", "Z MOVED; Z IS TAKEN"},
      {"{action} and {key}", "key", "X", "{action} and X"},
      {"no slot", "price", "8,000", "no slot"},
      {"{n}", "n", "{n}{n}", "{n}{n}"},  // a value holding the slot is not filled again
  };
  for (const Case& c : cases)
    EXPECT_EQ(FillSlot(c.text, c.name, c.value), c.filled) << c.text;
}
