// @file Fuzz target: any bytes read as number text, and numbers' text read back, both separators.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/convert.h"

namespace {

constexpr char kSeparators[] = {',', '.'};
// Half a unit of the 15th digit is at most 5e-15 of the value, and reading the text back rounds
// once more; subnormals keep only their own spacing.
constexpr double kRelativeTolerance = 5e-15 + std::numeric_limits<double>::epsilon();
constexpr double kAbsoluteTolerance = std::numeric_limits<double>::denorm_min();

void check(bool condition) {
  if (!condition) std::abort();
}

// The text of a finite number reads back as that number, and for normal numbers the text of
// what was read is the same text (15 digits survive a trip through a double).
void checkRoundTrip(double v) {
  const std::string text = platform::numberToText(v);
  const std::optional<double> read = platform::textToNumber(text);
  check(read.has_value());
  check(std::abs(*read - v) <= std::abs(v) * kRelativeTolerance + kAbsoluteTolerance);
  if (std::isnormal(*read)) check(platform::numberToText(*read) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool hasSeparator = text.find_first_of(",.") != std::string_view::npos;

  std::optional<double> first;
  for (const char separator : kSeparators) {
    platform::setDecimalSeparator(separator);
    const std::optional<double> read = platform::textToNumber(text);
    if (read) {
      check(std::isfinite(*read));
      checkRoundTrip(*read);
    }
    // Without either separator in it, the regional setting cannot change what a text means.
    if (separator == kSeparators[0]) {
      first = read;
    } else if (!hasSeparator) {
      check(first == read);
    }

    // The same bytes as a double reach numbers that a text seldom names (subnormals, huge ones).
    if (size >= sizeof(double)) {
      double v;
      std::memcpy(&v, data, sizeof v);
      if (std::isfinite(v)) checkRoundTrip(v);
    }
  }
  platform::setDecimalSeparator('\0');
  return 0;
}
