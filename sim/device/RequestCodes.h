#pragma once
// The request codes and the short answers of the device protocol, as the
// device knows them.

#include <cstdint>

namespace sim {

enum RequestCode : std::uint8_t {
    REQ_GET_DETAILS = 1,
    REQ_DELETE_LOCATION = 3,
    REQ_GET_SETTINGS = 4,
    REQ_SET_SETTINGS = 5,
    REQ_END_COMMUNICATION = 11,
    REQ_KEEP_ALIVE = 16,
    REQ_RESET_ODO = 29,
    REQ_SET_PROGRESS = 30,
};

inline constexpr std::uint8_t REQ_COMPRESSED_FLAG = 0x80;
// Bit 6 asks for encryption, which nothing uses; the device does not look at it.
inline constexpr std::uint8_t kRequestBits = 0x3F;
inline constexpr std::uint8_t kFirstRequest = 1;
inline constexpr std::uint8_t kLastRequest = 41;

// Bytes with a meaning of their own on the line.
inline constexpr std::uint8_t kWakeByte = 0xAA;
inline constexpr std::uint8_t kFiller = 0xFF;
inline constexpr std::uint8_t kOlderReadCode = 0xF0;
inline constexpr std::uint8_t kOlderWriteCode = 0xF1; // also START COMMUNICATION

// First bytes of the short answers; the second byte is always kFiller.
inline constexpr std::uint8_t kRefusalResend = 0xFD;
inline constexpr std::uint8_t kRefusalCorrupt = 0xFE;
inline constexpr std::uint8_t kErrorChar = 0xFC;

// Start bytes of the checked answers.
inline constexpr std::uint8_t kDetailsAnswerStart = 0x01;
inline constexpr std::uint8_t kSettingsAnswerStart = 0x03;
inline constexpr std::uint8_t kOlderAnswerStart = 0xAA;

[[nodiscard]] constexpr bool isRequestCode(std::uint8_t code) {
    const std::uint8_t request = code & kRequestBits;
    return request >= kFirstRequest && request <= kLastRequest;
}

} // namespace sim
