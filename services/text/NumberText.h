#pragma once
// Reading numbers from remote texts the same way on every device: "." is the decimal point
// whatever the device's language, and surrounding white space is allowed.
#include <cstdint>
#include <string_view>

namespace Halvane::Text {

// `text` without white space at either end.
std::string_view Trim(std::string_view text);
// A whole decimal number (an optional sign, digits) after trimming; false when it is not one or
// does not fit.
bool ParseInt(std::string_view text, int32_t& value);
bool ParseInt(std::string_view text, int64_t& value);
// A finite floating-point number after trimming: an optional sign, digits with "." as the decimal
// point, an optional exponent, and an optional currency sign (¤) before or after.
bool ParseInvariantNumber(std::string_view text, double& value);

}  // namespace Halvane::Text
