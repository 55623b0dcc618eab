#pragma once
// The request codes and the short answers of the device protocol, as the
// device knows them.

#include <cstdint>

namespace sim {

enum RequestCode : std::uint8_t {
    REQ_GET_DETAILS = 1,
    REQ_ADD_LOCATION = 2,
    REQ_DELETE_LOCATION = 3,
    REQ_GET_SETTINGS = 4,
    REQ_SET_SETTINGS = 5,
    REQ_BATCH_COMMAND = 9,
    REQ_END_COMMUNICATION = 11,
    REQ_REBOOT = 13,
    REQ_SET_SERIAL_NUMBER = 14,
    REQ_KEEP_ALIVE = 16,
    REQ_SET_BAUDRATE = 27,
    REQ_RESET_ODO = 29,
    REQ_SET_PROGRESS = 30,
    REQ_START_PRG_FIRMW = 31,
    REQ_PRG_FIRMW = 32,
    REQ_END_PRG_FIRMW = 33,
    REQ_GET_WAYPOINT_LOC = 35,
    REQ_GET_MILEAGE_DATA = 36,
    REQ_REBOOT_TO_BOOT_MODE = 37,
    REQ_SET_PC_REC_DATA_PAR = 41,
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
// A batch's answer: this byte, one acknowledgement per item, kFiller.
inline constexpr std::uint8_t kBatchAnswerStart = 0x02;

// Type bytes of the variable-length answers.
inline constexpr std::uint8_t kWaypointAnswerType = 0x09;
inline constexpr std::uint8_t kMileageAnswerType = 0x0A;

[[nodiscard]] constexpr bool isRequestCode(std::uint8_t code) {
    const std::uint8_t request = code & kRequestBits;
    return request >= kFirstRequest && request <= kLastRequest;
}

} // namespace sim
