/*
 * Forwards the free kl::Prefs functions to the current store, looked up afresh on each call, so a
 * switch of store takes effect from the next read or write. The pointer is borrowed: reset it
 * before the store it names is destroyed.
 */
#include "platform/prefs.h"

#include <memory>

#include "engine/prefs/pref_store.h"

namespace kl::engine {
namespace {

PrefStore* current = nullptr;

}  // namespace

PrefStore& CurrentPrefStore() {
  if (current) return *current;
  // Built by the first call that finds no store set and kept until the program exits, so going
  // back to null finds the values written here earlier.
  static const std::unique_ptr<PrefStore> fallback = PrefStore::Open(":memory:");
  return *fallback;
}

void SetCurrentPrefStore(PrefStore* store) {
  current = store;
}

}  // namespace kl::engine

namespace kl::Prefs {

using engine::CurrentPrefStore;

int GetInt(std::string_view key, int absent) {
  return CurrentPrefStore().GetInt(key, absent);
}

float GetFloat(std::string_view key, float absent) {
  return CurrentPrefStore().GetFloat(key, absent);
}

std::string GetText(std::string_view key, std::string_view absent) {
  return CurrentPrefStore().GetText(key, absent);
}

void SetInt(std::string_view key, int value) {
  CurrentPrefStore().SetInt(key, value);
}

void SetFloat(std::string_view key, float value) {
  CurrentPrefStore().SetFloat(key, value);
}

void SetText(std::string_view key, std::string_view value) {
  CurrentPrefStore().SetText(key, value);
}

bool HasKey(std::string_view key) {
  return CurrentPrefStore().HasKey(key);
}

void DeleteKey(std::string_view key) {
  CurrentPrefStore().DeleteKey(key);
}

void Flush() {
  CurrentPrefStore().Flush();
}

}  // namespace kl::Prefs
