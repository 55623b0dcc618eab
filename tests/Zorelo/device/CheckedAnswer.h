#pragma once
// Checked bytes as the device and the server send them: a body followed by
// its checksum, little-endian.

#include "Zorelo/frames/Checksum.h"

#include <vector>

namespace device_testing {

[[nodiscard]] inline std::vector<BYTE> withChecksum(const std::vector<BYTE>& body) {
    std::vector<BYTE> checked(body.begin(), body.end());
    const WORD sum = Checksum(body);
    checked.push_back(static_cast<BYTE>(sum & 0xFF));
    checked.push_back(static_cast<BYTE>(sum >> 8));
    return checked;
}

// Start byte, body, checksum, end byte.
[[nodiscard]] inline std::vector<BYTE> checkedAnswer(BYTE start, const std::vector<BYTE>& body,
                                                     BYTE end = 0xFF) {
    std::vector<BYTE> answer{start};
    const std::vector<BYTE> checked = withChecksum(body);
    answer.insert(answer.end(), checked.begin(), checked.end());
    answer.push_back(end);
    return answer;
}

} // namespace device_testing
