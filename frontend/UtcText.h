#pragma once
// The text form in which a UTC moment is kept in the preference store: "2026-12-25T02:41:38Z",
// whole seconds. Any thread.
#include <optional>
#include <string>
#include <string_view>

#include "platform/time.h"

namespace UtcText {

// `moment` to the second (the fraction is dropped).
std::string Format(kl::Time::UtcClock::time_point moment);
// The moment a text of exactly that form names; nullopt for any other text, for a date or
// time of day that does not exist, or for one outside what the clock can hold (1677-2262).
std::optional<kl::Time::UtcClock::time_point> Parse(std::string_view text);

}  // namespace UtcText
