#pragma once
// A record of what the device received, one unit a line: frames and the
// wake byte as their hex bytes ("10 10 10 00 00 FF FF"), bytes that formed
// no frame with a leading "! ". Filler bytes between frames are not listed.
// Lines go to a file, when one is named, as they arrive.

#include "sim/device/FrameSplitter.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace sim {

class FrameLog {
public:
    // The file is started afresh; nullopt and a reason when it cannot be.
    [[nodiscard]] static std::optional<FrameLog> open(const std::string& path, std::string& error);

    void record(const ReceivedUnit& unit);
    [[nodiscard]] const std::vector<std::string>& lines() const { return m_lines; }

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    explicit FrameLog(std::FILE* file) : m_file(file) {}

    std::unique_ptr<std::FILE, FileCloser> m_file;
    std::vector<std::string> m_lines;
};

} // namespace sim
