/*
 * Drives a command line from a table of options. argumentsOf turns argv into views,
 * applyCommandLine matches each against the table and hands its value to the option's callback,
 * and usageText prints the same table. parseNumber is a strict number reader that such callbacks
 * can use.
 */
#include "sim/common/CommandLine.h"

#include <algorithm>
#include <charconv>

namespace sim {

std::optional<std::string> applyCommandLine(std::span<const std::string_view> args,
                                            std::span<const CommandOption> options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Names must match exactly, so "--type=x" is unknown; of two entries with the same name
        // the first wins.
        auto option = std::find_if(options.begin(), options.end(),
                                   [&](const CommandOption& candidate) { return candidate.name == args[i]; });
        if (option == options.end())
            return "unknown option " + std::string(args[i]);
        std::string_view value;
        if (!option->valueName.empty()) {
            if (i + 1 >= args.size())
                return std::string(option->name) + " needs a value";
            // The next argument is taken as the value even when it looks like an option itself.
            value = args[++i];
        }
        // Options take effect one by one, so those before a failing one stay applied.
        if (auto problem = option->apply(value))
            return std::string(option->name) + ": " + *problem;
    }
    return std::nullopt;
}

std::string usageText(std::string_view program, std::span<const CommandOption> options) {
    std::string text = "usage: " + std::string(program) + " [options]\n";
    for (const auto& option : options) {
        std::string left = "  " + std::string(option.name);
        if (!option.valueName.empty())
            left += " " + std::string(option.valueName);
        // Pads to column 32, or adds one blank when the left part is longer: 40 characters become
        // 41.
        left.resize(std::max<std::size_t>(left.size() + 1, 32), ' ');
        text += left + std::string(option.help) + "\n";
    }
    return text;
}

std::vector<std::string_view> argumentsOf(int argc, char** argv) {
    std::vector<std::string_view> args;
    // Skips the program name. The views point into argv, which must outlive them.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return args;
}

std::optional<std::uint64_t> parseNumber(std::string_view text, std::uint64_t max) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Comparing end rejects trailing text such as "12ab", and a bare "0x" is empty by now.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > max)
        return std::nullopt;
    return value;
}

} // namespace sim
