#pragma once
// A device's serial text as the name of its settings key: only the forms a
// serial number is written in, so that no text names another key.

#include <optional>
#include <string>
#include <string_view>

// A letter 'C', 'M' or 'R' followed by eight digits, or one to ten digits.
[[nodiscard]] bool IsSerialNumberText(std::string_view text);
// "Software\Corvantis\Lodrun\<serial>", or nothing for a text in no serial form.
[[nodiscard]] std::optional<std::string> SerialSettingsKey(std::string_view serial);

inline constexpr const char* kLodrunKey = "Software\\Corvantis\\Lodrun";
