#pragma once
// How often a text holds a part, overlapping ones counted.

#include <cstddef>
#include <string_view>

namespace testing_support {

[[nodiscard]] inline std::size_t occurrences(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace testing_support
