#pragma once
// Texts that players read are written whole in the prefabs, with named slots for what the game
// fills in: "{level}", "{price}", "{n} HITS".
#include <string>
#include <string_view>

// `text` with every "{name}" replaced by `value`.
std::string FillSlot(std::string text, std::string_view name, std::string_view value);
