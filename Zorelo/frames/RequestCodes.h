#pragma once
// The device's request codes, its types and their acknowledgements.

#include "platform/WinTypes.h"
#include "records/DeviceTypes.h"

#include <optional>
#include <string>

enum RequestCode : BYTE {
    REQ_GET_DETAILS = 1,
    REQ_ADD_LOCATION = 2,
    REQ_DELETE_LOCATION = 3,
    REQ_GET_SETTINGS = 4,
    REQ_SET_SETTINGS = 5,
    REQ_GET_NEXT_USER_UPDATE = 6,
    REQ_RESEND_USER_UPDATE = 7,
    REQ_DELETE_DATABASE = 8,
    REQ_BATCH_COMMAND = 9,
    REQ_SET_ENCRYPTION_DATA = 10,
    REQ_END_COMMUNICATION = 11,
    REQ_PROGRAM_DOWNLOAD = 12,
    REQ_REBOOT = 13,
    REQ_SET_SERIAL_NUMBER = 14,
    REQ_DISPLAY_MESSAGE = 15,
    REQ_KEEP_ALIVE = 16,
    REQ_PLAY = 17,
    REQ_RECORD = 18,
    REQ_STOP = 19,
    REQ_GET_CURRENT_ROW = 20,
    REQ_SET_VOLUME = 21,
    REQ_GET_PART_USR_SETT = 22,
    REQ_SET_PART_USR_SETT = 23,
    REQ_READ_MEMORY = 24,
    REQ_DISPLAY_OPTIONS = 25,
    REQ_GET_SEL_OPTION = 26,
    REQ_SET_BAUDRATE = 27,
    REQ_CLEAR_TOP_SPEED = 28,
    REQ_RESET_ODO = 29,
    REQ_SET_PROGRESS = 30,
    REQ_START_PRG_FIRMW = 31,
    REQ_PRG_FIRMW = 32,
    REQ_END_PRG_FIRMW = 33,
    REQ_RUN_TESTS = 34,
    REQ_GET_WAYPOINT_LOC = 35,
    REQ_GET_MILEAGE_DATA = 36,
    REQ_REBOOT_TO_BOOT_MODE = 37,
    REQ_RUN_TEST = 38,
    REQ_DISPLAY_TEXT_MESSAGE = 39,
    REQ_CLEAR_TEXT_MESSAGE = 40,
    REQ_SET_PC_REC_DATA_PAR = 41,
    REQ_COMPRESSED_BATCH_COMMAND = 137,
    REQ_START_COMMUNICATION = 241,
    REQ_END_TCP_CONNECTION = 255,
};

inline constexpr BYTE REQ_COMPRESSED_FLAG = 0x80;
inline constexpr BYTE REQ_ENCRYPTED_FLAG = 0x40;
inline constexpr BYTE REQ_CODE_MASK = 0x3F;
inline constexpr BYTE REQ_LAST_CODE = REQ_SET_PC_REC_DATA_PAR;

// How a request goes out.
enum class FrameClass { None, HeaderOnly, Payload };
// The frame class of a code 1..41 as given (flag bits clear); None for any other.
[[nodiscard]] FrameClass FrameClassOf(BYTE code);

// "%s (%s/%s %u 0x%02x)": name, compression, encryption, the code twice.
[[nodiscard]] std::string GetRequestName(BYTE code);

// The device's short answers besides its acknowledgement.
inline constexpr BYTE ANSWER_END = 0xFF;       // filler, and the second byte of every short answer
inline constexpr BYTE ANSWER_ERROR = 0xFC;     // the device's error character
inline constexpr BYTE ANSWER_REFUSED_D = 0xFD; // FD FF: send again
inline constexpr BYTE ANSWER_REFUSED_E = 0xFE; // FE FF: send again
inline constexpr BYTE ANSWER_SHORT_B = 0xFB;   // FB FF ends a longer read

// The two-byte acknowledgement of a device type, first byte; nothing for types without one.
[[nodiscard]] std::optional<BYTE> AcknowledgementOf(DWORD deviceType);
// The type a two-byte START answer names; DEVICE_TYPE_UNKNOWN for any other.
[[nodiscard]] DWORD DeviceTypeOfStartAnswer(BYTE first, BYTE second);
// True for a byte that some device type answers START with or acknowledges with.
[[nodiscard]] bool IsDeviceTypeAnswerByte(BYTE b);
