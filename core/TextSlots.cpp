/*
 * Fills named slots by plain search and replace.
 */
#include "core/TextSlots.h"

std::string FillSlot(std::string text, std::string_view name, std::string_view value) {
  const std::string slot = "{" + std::string(name) + "}";
  // Searching resumes after the inserted value, so a value containing the slot cannot loop
  // forever.
  for (size_t at = text.find(slot); at != std::string::npos;
       at = text.find(slot, at + value.size()))
    text.replace(at, slot.size(), value);
  return text;
}
