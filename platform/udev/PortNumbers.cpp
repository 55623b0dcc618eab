/*
 * Hands out numbers in order of first sight and remembers the latest path of each.
 */
#include "platform/udev/PortNumbers.h"

namespace platform::udev {

DWORD PortNumbers::numberFor(const std::string& identity, const std::string& path) {
    auto found = m_numbers.find(identity);
    if (found == m_numbers.end()) {
        if (m_paths.size() >= kHighestPortNumber)
            return 0;
        m_paths.emplace_back();
        found = m_numbers.emplace(identity, static_cast<DWORD>(m_paths.size())).first;
    }
    // Number n lives at index n - 1, and a known identity gets its path refreshed here.
    m_paths[found->second - 1] = path;
    return found->second;
}

std::optional<std::string> PortNumbers::pathOf(DWORD number) const {
    if (number == 0 || number > m_paths.size())
        return std::nullopt;
    return m_paths[number - 1];
}

} // namespace platform::udev
