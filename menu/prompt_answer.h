// @file Reading a settings prompt's answer: which offered option, if any, the player chose.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace menu {

// The setting a prompt's answer selects: options[n - 1] for an answer that reads as the whole
// number n by the regional number rules (" 04 " is 4); nothing for Cancel, an empty answer, text
// that is no number, or a number not offered, so the setting stays as it was.
std::optional<std::string_view> settingForAnswer(std::string_view answer,
                                                 std::span<const std::string_view> options);

}  // namespace menu
