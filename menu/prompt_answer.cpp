// @file Reading a settings prompt's answer by the regional number rules.
#include "menu/prompt_answer.h"

#include "platform/convert.h"

namespace menu {

std::optional<std::string_view> settingForAnswer(std::string_view answer,
                                                 std::span<const std::string_view> options) {
  const std::optional<double> n = platform::textToNumber(answer);
  if (!n) return std::nullopt;
  for (std::size_t i = 0; i < options.size(); ++i) {
    if (*n == static_cast<double>(i + 1)) return options[i];
  }
  return std::nullopt;
}

}  // namespace menu
