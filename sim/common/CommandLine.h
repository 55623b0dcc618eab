#pragma once
// A table-driven command line: each option names itself, says whether it
// takes a value and applies that value to the caller's settings.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct CommandOption {
    std::string_view name;      // "--type"
    std::string_view valueName; // shown in the usage text; empty for a flag
    std::string_view help;
    // Returns a reason when the value is not acceptable.
    std::function<std::optional<std::string>(std::string_view value)> apply;
};

// The first problem met, as a text for the user; nullopt when every argument applied.
[[nodiscard]] std::optional<std::string> applyCommandLine(std::span<const std::string_view> args,
                                                          std::span<const CommandOption> options);
[[nodiscard]] std::string usageText(std::string_view program, std::span<const CommandOption> options);

[[nodiscard]] std::vector<std::string_view> argumentsOf(int argc, char** argv);

// Decimal, or hexadecimal after "0x"; nullopt when not a number or above max.
[[nodiscard]] std::optional<std::uint64_t> parseNumber(std::string_view text, std::uint64_t max);

} // namespace sim
