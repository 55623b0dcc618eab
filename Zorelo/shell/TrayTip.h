#pragma once
// The notification icon's tip: at most 127 characters of the translation,
// cut between characters, never inside one.

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kTrayTipCharacters = 127;

[[nodiscard]] std::string TrayTip(std::string_view translation);
