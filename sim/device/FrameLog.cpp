/*
 * Turns each received unit into a line of hex text, written to the file if there is one and kept
 * in memory.
 */
#include "sim/device/FrameLog.h"

#include <cerrno>
#include <cstring>

namespace sim {

std::optional<FrameLog> FrameLog::open(const std::string& path, std::string& error) {
    if (path.empty())
        return FrameLog(nullptr);
    std::FILE* file = std::fopen(path.c_str(), "we");
    if (file == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return FrameLog(file);
}

void FrameLog::record(const ReceivedUnit& unit) {
    std::string line = (unit.kind == UnitKind::Junk ? "! " : "") + toHex(unit.bytes);
    if (m_file) {
        std::fprintf(m_file.get(), "%s\n", line.c_str());
        // Flushing after each line lets the file be followed while the device runs.
        std::fflush(m_file.get());
    }
    m_lines.push_back(std::move(line));
}

} // namespace sim
