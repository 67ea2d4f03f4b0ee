// @file Number conversions of the run time, by the regional number settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Largest whole number not above v.
double Int(double v);
// Nearest whole number, ties to even; nullopt when the result does not fit.
std::optional<std::int16_t> toInt16(double v);
std::optional<std::int32_t> toInt32(double v);

// The decimal separator of the user's regional settings (LC_NUMERIC of the environment; on
// Windows the Region settings; in the browser what its port set, from the browser's languages).
char decimalSeparator();
// Sets the decimal separator where the environment does not say it (the browser's port, once at
// start) and in tests; '\0' goes back to the environment's.
void setDecimalSeparator(char separator);
// The decimal separator of a named locale ("" for the user's; Windows also reads "cs_CZ.UTF-8"
// as "cs-CZ"); '.' when the locale cannot be made or its separator is not a single byte.
char localeDecimalSeparator(const char* localeName);

// General number format: up to 15 significant digits, no trailing zeros, no thousands
// separator, the regional decimal separator ("3,6" or "3.6"; 1e16 as "1E+16").
std::string numberToText(double v);
// Text read as a number by the same rules: surrounding blanks and leading zeros are fine, a sign
// is allowed; nullopt for text that is no number (the empty text included).
std::optional<double> textToNumber(std::string_view text);
// A number written with '.' as the decimal point whatever the regional settings ("4.5", "-1e3");
// nullopt unless the whole text is one.
std::optional<double> decimalToNumber(std::string_view text);

}  // namespace platform
