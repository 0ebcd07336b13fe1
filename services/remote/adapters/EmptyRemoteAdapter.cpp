/*
 * Completes a load without any service: the start call invokes the callback directly, and
 * ReadConfig() then converts the values already in the table to their declared types. The
 * conversion goes straight between numbers and booleans where it can and otherwise through text.
 */
#include "services/remote/adapters/EmptyRemoteAdapter.h"

#include <cmath>
#include <optional>

#include "platform/cloud.h"
#include "services/remote/adapters/FirebaseRemoteAdapter.h"
#include "services/text/NumberText.h"

namespace Halvane::RemoteData::Adapters {

// The callback runs before this returns, so the caller must have its own state ready first. It is
// kept afterwards, so OnRemoteDataLoaded() can call it again.
void EmptyRemoteAdapter::StartLoadRemoteConfig(const std::map<std::string, std::string>&,
                                               std::function<void()> onLoaded) {
  onRemoteConfigLoaded = std::move(onLoaded);
  if (onRemoteConfigLoaded) onRemoteConfigLoaded();
}

void EmptyRemoteAdapter::OnRemoteDataLoaded(bool isCached) {
  (void)isCached;
  if (onRemoteConfigLoaded) onRemoteConfigLoaded();
}

namespace {
// The value as text, the way each kind is written.
std::string AsText(const RemoteValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* l = std::get_if<int64_t>(&v)) return std::to_string(*l);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  // Double is the only alternative left here. std::to_string writes six decimals, so 0.5 becomes
  // "0.500000".
  return std::to_string(std::get<double>(v));
}

std::optional<RemoteValue> Convert(const RemoteValue& v, RemoteConfigParameterType type) {
  switch (type) {
    case RemoteConfigParameterType::String:
      return AsText(v);
    case RemoteConfigParameterType::Long: {
      // Truncation goes toward zero: 2.9 gives 2 and -2.9 gives -2.
      if (const auto* d = std::get_if<double>(&v)) return static_cast<int64_t>(std::trunc(*d));
      if (const auto* b = std::get_if<bool>(&v)) return int64_t{*b ? 1 : 0};
      int64_t l = 0;
      if (Text::ParseInt(AsText(v), l)) return l;
      return std::nullopt;
    }
    case RemoteConfigParameterType::Double: {
      if (const auto* l = std::get_if<int64_t>(&v)) return static_cast<double>(*l);
      if (const auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
      double d = 0;
      // Shares the Firebase adapter's parser, so the text "0,5" is read as 0.5 here as well.
      if (FirebaseRemoteAdapter::InvariantParseDouble(AsText(v), d)) return d;
      return std::nullopt;
    }
    case RemoteConfigParameterType::Boolean: {
      if (const auto* b = std::get_if<bool>(&v)) return *b;
      if (const auto* l = std::get_if<int64_t>(&v)) return *l != 0;
      if (const auto* d = std::get_if<double>(&v)) return *d != 0;
      if (auto b = kl::Cloud::RemoteValue{AsText(v)}.AsBool()) return *b;
      return std::nullopt;
    }
  }
  return std::nullopt;
}
}  // namespace

void EmptyRemoteAdapter::ReadConfig(std::vector<RemoteConfigParameter>& parameters) {
  for (RemoteConfigParameter& p : parameters) {
    // An empty result means the text didn't parse; the old value and its old type then remain, and
    // a typed read of it returns the fallback.
    if (std::optional<RemoteValue> converted = Convert(p.Value, p.ParameterType))
      p.Value = *converted;
  }
}

}  // namespace Halvane::RemoteData::Adapters
