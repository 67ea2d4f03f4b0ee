// @file Fuzzes the settings prompts' answer handling: any typed bytes choose an offered option
// only when they read as its whole number, and never anything else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "menu/prompt_answer.h"
#include "platform/convert.h"

namespace {

constexpr std::string_view kDifficulties[] = {"Nejlehčí", "Lehká", "Normální", "Obtížná"};
constexpr std::string_view kSounds[] = {"Bez zvuku", "Pípání"};

template <std::size_t N>
void check(std::string_view answer, const std::string_view (&options)[N]) {
  const auto chosen = menu::settingForAnswer(answer, options);
  const auto number = platform::textToNumber(answer);
  if (!chosen) {
    // Nothing chosen: the answer is no number, or not one of 1..N.
    if (number && *number >= 1 && *number <= N && *number == static_cast<int>(*number))
      std::abort();
    return;
  }
  if (!number) std::abort();
  const double index = *number - 1;
  if (index < 0 || index >= N || options[static_cast<std::size_t>(index)] != *chosen) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  for (char separator : {',', '.'}) {
    platform::setDecimalSeparator(separator);
    check(answer, kDifficulties);
    check(answer, kSounds);
  }
  return 0;
}
