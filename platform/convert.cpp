// @file Number conversions of the run time: rounding, the regional decimal separator, number text.
#include "platform/convert.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace platform {

namespace {

// The general format shows this many significant digits at most.
constexpr int kSignificantDigits = 15;
// Plain notation is used for decimal exponents in [kLowestPlainExponent, kHighestPlainExponent]:
// up to 15 integer digits (so 999999999999999 stays plain, 1E+15 does not) and down to 0,0001.
// Outside that the digits would no longer fit in 15 places, or would be mostly zeros.
constexpr int kHighestPlainExponent = kSignificantDigits - 1;
constexpr int kLowestPlainExponent = -4;
// The largest 15-digit value below the largest double. Bigger magnitudes are written as this, so
// that every finite number's text reads back as a number instead of overflowing.
constexpr double kLargestWritable = 1.79769313486231e308;
// A text whose leading digit lies this many places above the point cannot be a finite double,
// and this far below the point it is zero; past these the digits are not handed on at all.
constexpr std::int64_t kOverflowExponent = 310;
constexpr std::int64_t kUnderflowExponent = -330;
// Exponent digits stop counting here: far beyond any value that matters, far from overflow.
constexpr std::int64_t kExponentCap = 1'000'000'000'000;

std::atomic<char> separatorOverride{'\0'};

template <typename Int>
std::optional<Int> roundToInt(double v) {
  if (!std::isfinite(v)) return std::nullopt;
  // v - floor(v) is exact for every finite double, so the tie test below is exact too.
  double whole = std::floor(v);
  const double fraction = v - whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  if (whole < static_cast<double>(std::numeric_limits<Int>::min()) ||
      whole > static_cast<double>(std::numeric_limits<Int>::max())) {
    return std::nullopt;
  }
  return static_cast<Int>(whole);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// d.dddddddddddddde±x: exactly 15 significant digits, correctly rounded, locale-free. Returns the
// end of the text.
char* writeScientific(double v, char* buffer, std::size_t size) {
#if defined(__cpp_lib_to_chars)
  return std::to_chars(buffer, buffer + size, v, std::chars_format::scientific,
                       kSignificantDigits - 1)
      .ptr;
#else
  // Emscripten's C++ library has no floating-point to_chars; its printf is as exact, and the
  // program never leaves the "C" locale, so the point is always '.'.
  const int n = std::snprintf(buffer, size, "%.*e", kSignificantDigits - 1, v);
  return buffer + std::clamp(n, 0, static_cast<int>(size) - 1);
#endif
}

// Reads a whole decimal text like "-0.15e3"; std::errc::result_out_of_range when it overflows
// or underflows a double.
std::errc readDouble(const std::string& text, double& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(text.data(), text.data() + text.size(), value).ec;
#else
  if (text.empty() || isBlank(text[0]) || text[0] == '+') return std::errc::invalid_argument;
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::errc::invalid_argument;
  // strtod also reports a result that is merely subnormal; from_chars only one it cannot hold.
  const bool lost = errno == ERANGE && (value == 0.0 || std::isinf(value));
  return lost ? std::errc::result_out_of_range : std::errc();
#endif
}

}  // namespace

double Int(double v) { return std::floor(v); }

std::optional<std::int16_t> toInt16(double v) { return roundToInt<std::int16_t>(v); }
std::optional<std::int32_t> toInt32(double v) { return roundToInt<std::int32_t>(v); }

char decimalSeparator() {
  const char override = separatorOverride.load(std::memory_order_relaxed);
  if (override != '\0') return override;
  static const char environment = localeDecimalSeparator("");
  return environment;
}

void setDecimalSeparator(char separator) {
  separatorOverride.store(separator, std::memory_order_relaxed);
}

std::string numberToText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Inf" : "Inf";
  if (v == 0.0) return "0";  // -0 as well
  v = std::clamp(v, -kLargestWritable, kLargestWritable);

  char buffer[32];
  const char* end = writeScientific(std::abs(v), buffer, sizeof buffer);
  const char* exponentMark = std::find(static_cast<const char*>(buffer), end, 'e');
  std::string digits;
  for (const char* p = buffer; p != exponentMark; ++p) {
    if (isDigit(*p)) digits += *p;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exponent = 0;
  const char* exponentStart = exponentMark + 1;
  if (*exponentStart == '+') ++exponentStart;
  std::from_chars(exponentStart, end, exponent);

  const char separator = decimalSeparator();
  std::string text = v < 0 ? "-" : "";
  if (exponent > kHighestPlainExponent || exponent < kLowestPlainExponent) {
    text += digits[0];
    if (digits.size() > 1) {
      text += separator;
      text.append(digits, 1);
    }
    text += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) text += '0';
    text += std::to_string(magnitude);
  } else if (exponent < 0) {
    text += '0';
    text += separator;
    text.append(static_cast<std::size_t>(-exponent - 1), '0');
    text += digits;
  } else {
    const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
      text += digits;
      text.append(integerDigits - digits.size(), '0');
    } else {
      text.append(digits, 0, integerDigits);
      text += separator;
      text.append(digits, integerDigits);
    }
  }
  return text;
}

namespace {

// The exponent after the mantissa ("e", a sign, digits), moving i past it: 0 where there is none,
// nothing where it has no digits.
std::optional<std::int64_t> readExponent(std::string_view text, std::size_t& i) {
  const std::size_t n = text.size();
  if (i == n || (text[i] != 'e' && text[i] != 'E')) return 0;
  ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == n || !isDigit(text[i])) return std::nullopt;
  std::int64_t exponent = 0;
  for (; i < n && isDigit(text[i]); ++i) {
    if (exponent < kExponentCap) exponent = exponent * 10 + (text[i] - '0');
  }
  return negative ? -exponent : exponent;
}

}  // namespace

std::optional<double> textToNumber(std::string_view text) {
  const char separator = decimalSeparator();
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && isBlank(text[i])) ++i;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // The digits of the mantissa without the separator, and how many of them stand before it.
  const std::size_t integerStart = i;
  while (i < n && isDigit(text[i])) ++i;
  std::string mantissa(text.substr(integerStart, i - integerStart));
  const auto integerDigits = static_cast<std::int64_t>(mantissa.size());
  if (i < n && text[i] == separator) {
    const std::size_t fractionStart = ++i;
    while (i < n && isDigit(text[i])) ++i;
    mantissa.append(text.substr(fractionStart, i - fractionStart));
  }
  if (mantissa.empty()) return std::nullopt;

  const std::optional<std::int64_t> exponent = readExponent(text, i);
  if (!exponent) return std::nullopt;

  while (i < n && isBlank(text[i])) ++i;
  if (i != n) return std::nullopt;

  const double zero = negative ? -0.0 : 0.0;
  const std::size_t firstNonZero = mantissa.find_first_not_of('0');
  if (firstNonZero == std::string::npos) return zero;
  const std::size_t lastNonZero = mantissa.find_last_not_of('0');

  // The value is 0.<significant digits> x 10^scale; huge or tiny scales are decided here, so
  // the conversion below only ever sees a short exponent.
  const std::int64_t scale = integerDigits - static_cast<std::int64_t>(firstNonZero) + *exponent;
  if (scale > kOverflowExponent) return std::nullopt;
  if (scale < kUnderflowExponent) return zero;

  std::string normalized = negative ? "-0." : "0.";
  normalized.append(mantissa, firstNonZero, lastNonZero - firstNonZero + 1);
  normalized += 'e';
  normalized += std::to_string(scale);

  double value = 0.0;
  const std::errc error = readDouble(normalized, value);
  if (error == std::errc::result_out_of_range) {
    if (scale > 0) return std::nullopt;
    return zero;
  }
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> decimalToNumber(std::string_view text) {
  double value = 0.0;
  if (readDouble(std::string(text), value) != std::errc()) return std::nullopt;
  return value;
}

}  // namespace platform
