#pragma once
// The persistent key-value preference store: 32-bit integers, 32-bit floats and texts under
// string keys. Reads come from memory; every write is committed to storage at once, so a killed
// process loses nothing written before it died. Flush() makes writes durable against power loss.
// Main thread only.
#include <string>
#include <string_view>

namespace kl::Prefs {

// Value of an integer key, or `absent` when the key does not exist or holds another kind.
int GetInt(std::string_view key, int absent = 0);
// Value of a float key, or `absent` when the key does not exist or holds another kind.
float GetFloat(std::string_view key, float absent = 0.0f);
// Value of a text key, or `absent` when the key does not exist or holds another kind.
std::string GetText(std::string_view key, std::string_view absent = "");

void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetText(std::string_view key, std::string_view value);

bool HasKey(std::string_view key);
// Removes a key; later reads yield the absent value. Deleting an absent key does nothing.
void DeleteKey(std::string_view key);
// Makes every write so far durable against power loss (blocks until storage confirms).
void Flush();

}  // namespace kl::Prefs
