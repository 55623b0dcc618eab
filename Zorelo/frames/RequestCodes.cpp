/*
 * Keeps tables of request codes and device types, and answers lookups from them. A request byte
 * can carry two flag bits over a six-bit code: naming strips them, while the frame class expects
 * them already clear. Device types are matched by the first byte of a short answer; the byte for a
 * START answer and the one for an acknowledgement are held apart, as a type may lack either.
 */
#include "Zorelo/frames/RequestCodes.h"

#include "platform/text/StringFormat.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

struct RequestRow {
    BYTE code;
    const char* name;
    FrameClass frame;
};

// Codes 1..41 by their low six bits; the three whole-byte codes after them.
constexpr RequestRow kRequests[] = {
    {REQ_GET_DETAILS, "REQ_GET_DETAILS", FrameClass::HeaderOnly},
    {REQ_ADD_LOCATION, "REQ_ADD_LOCATION", FrameClass::Payload},
    {REQ_DELETE_LOCATION, "REQ_DELETE_LOCATION", FrameClass::Payload},
    {REQ_GET_SETTINGS, "REQ_GET_SETTINGS", FrameClass::HeaderOnly},
    {REQ_SET_SETTINGS, "REQ_SET_SETTINGS", FrameClass::Payload},
    {REQ_GET_NEXT_USER_UPDATE, "REQ_GET_NEXT_USER_UPDATE", FrameClass::HeaderOnly},
    {REQ_RESEND_USER_UPDATE, "REQ_RESEND_USER_UPDATE", FrameClass::HeaderOnly},
    {REQ_DELETE_DATABASE, "REQ_DELETE_DATABASE", FrameClass::HeaderOnly},
    {REQ_BATCH_COMMAND, "REQ_BATCH_COMMAND", FrameClass::Payload},
    {REQ_SET_ENCRYPTION_DATA, "REQ_SET_ENCRYPTION_DATA", FrameClass::Payload},
    {REQ_END_COMMUNICATION, "REQ_END_COMMUNICATION", FrameClass::HeaderOnly},
    {REQ_PROGRAM_DOWNLOAD, "REQ_PROGRAM_DOWNLOAD", FrameClass::HeaderOnly},
    {REQ_REBOOT, "REQ_REBOOT", FrameClass::Payload},
    {REQ_SET_SERIAL_NUMBER, "REQ_SET_SERIAL_NUMBER", FrameClass::Payload},
    {REQ_DISPLAY_MESSAGE, "REQ_DISPLAY_MESSAGE", FrameClass::Payload},
    {REQ_KEEP_ALIVE, "REQ_KEEP_ALIVE", FrameClass::HeaderOnly},
    {REQ_PLAY, "REQ_PLAY", FrameClass::Payload},
    {REQ_RECORD, "REQ_RECORD", FrameClass::Payload},
    {REQ_STOP, "REQ_STOP", FrameClass::HeaderOnly},
    {REQ_GET_CURRENT_ROW, "REQ_GET_CURRENT_ROW", FrameClass::None},
    {REQ_SET_VOLUME, "REQ_SET_VOLUME", FrameClass::None},
    {REQ_GET_PART_USR_SETT, "REQ_GET_PART_USR_SETT", FrameClass::Payload},
    {REQ_SET_PART_USR_SETT, "REQ_SET_PART_USR_SETT", FrameClass::Payload},
    {REQ_READ_MEMORY, "REQ_READ_MEMORY", FrameClass::Payload},
    {REQ_DISPLAY_OPTIONS, "REQ_DISPLAY_OPTIONS", FrameClass::None},
    {REQ_GET_SEL_OPTION, "REQ_GET_SEL_OPTION", FrameClass::None},
    {REQ_SET_BAUDRATE, "REQ_SET_BAUDRATE", FrameClass::Payload},
    {REQ_CLEAR_TOP_SPEED, "REQ_CLEAR_TOP_SPEED", FrameClass::None},
    {REQ_RESET_ODO, "REQ_RESET_ODO", FrameClass::Payload},
    {REQ_SET_PROGRESS, "REQ_SET_PROGRESS", FrameClass::Payload},
    {REQ_START_PRG_FIRMW, "REQ_START_PRG_FIRMW", FrameClass::HeaderOnly},
    {REQ_PRG_FIRMW, "REQ_PRG_FIRMW", FrameClass::None},
    {REQ_END_PRG_FIRMW, "REQ_END_PRG_FIRMW", FrameClass::HeaderOnly},
    {REQ_RUN_TESTS, "REQ_RUN_TESTS", FrameClass::None},
    {REQ_GET_WAYPOINT_LOC, "REQ_GET_WAYPOINT_LOC", FrameClass::HeaderOnly},
    {REQ_GET_MILEAGE_DATA, "REQ_GET_MILEAGE_DATA", FrameClass::Payload},
    {REQ_REBOOT_TO_BOOT_MODE, "REQ_REBOOT_TO_BOOT_MODE", FrameClass::HeaderOnly},
    {REQ_RUN_TEST, "REQ_RUN_TEST", FrameClass::Payload},
    {REQ_DISPLAY_TEXT_MESSAGE, "REQ_DISPLAY_TEXT_MESSAGE", FrameClass::Payload},
    {REQ_CLEAR_TEXT_MESSAGE, "REQ_CLEAR_TEXT_MESSAGE", FrameClass::None},
    {REQ_SET_PC_REC_DATA_PAR, "REQ_SET_PC_REC_DATA_PAR", FrameClass::Payload},
};

// CreateRequest turns these values away; 137 comes about there as code 9 with the compressed flag
// added.
constexpr RequestRow kWholeByteRequests[] = {
    {REQ_COMPRESSED_BATCH_COMMAND, "REQ_COMPRESSED_BATCH_COMMAND", FrameClass::None},
    {REQ_START_COMMUNICATION, "REQ_START_COMMUNICATION", FrameClass::None},
    {REQ_END_TCP_CONNECTION, "REQ_END_TCP_CONNECTION", FrameClass::None},
};

const RequestRow* findRow(BYTE code, const RequestRow* begin, const RequestRow* end) {
    const RequestRow* row = std::find_if(begin, end, [code](const RequestRow& r) { return r.code == code; });
    // Turns the end pointer into null, the sign for an unknown code.
    return row == end ? nullptr : row;
}

const RequestRow* rowOf(BYTE code) {
    // The whole-byte table must be asked first: 137 & 0x3F is 9, so the other order would name it
    // REQ_BATCH_COMMAND.
    if (const RequestRow* whole = findRow(code, std::begin(kWholeByteRequests), std::end(kWholeByteRequests)))
        return whole;
    // Drops the flag bits, so 0x41 finds REQ_GET_DETAILS; 0 and 42 to 63 find nothing.
    return findRow(code & REQ_CODE_MASK, std::begin(kRequests), std::end(kRequests));
}

// Per device type, the first bytes of its START answer and of its acknowledgement.
struct DeviceTypeRow {
    DWORD type;
    // Empty where the type has no such byte; an empty optional equals no byte, so such a row
    // cannot match in the searches below.
    std::optional<BYTE> startAnswer;
    std::optional<BYTE> acknowledgement;
};

// The START answers are distinct, which lets a search stop at the first match; a new row must keep
// them so.
constexpr DeviceTypeRow kDeviceTypes[] = {
    {DEVICE_TYPE_0, 0xBB, 0xBB}, {1, std::nullopt, 0xCC},         {DEVICE_TYPE_2, 0xDD, 0xDD},
    {DEVICE_TYPE_3, 0xBC, 0xBC}, {4, std::nullopt, std::nullopt}, {DEVICE_TYPE_OLDER, 0xAA, std::nullopt},
    {DEVICE_TYPE_6, 0xBE, 0xBE},
};

} // namespace

FrameClass FrameClassOf(BYTE code) {
    // The bounds guard the index, and also turn away codes with a flag bit set: 0x81 gives None.
    if (code < REQ_GET_DETAILS || code > REQ_LAST_CODE)
        return FrameClass::None;
    // Row n - 1 holds code n, so the table must stay in code order without gaps; code 6 reads row
    // 5.
    return kRequests[code - 1].frame;
}

std::string GetRequestName(BYTE code) {
    const RequestRow* row = rowOf(code);
    // Code 0x41 reads "REQ_GET_DETAILS (uncompressed/encrypted 65 0x41)"; the flag words come from
    // the raw byte, whichever table the name is from.
    return platform::formatString("%s (%s/%s %u 0x%02x)", row ? row->name : "*** unrecognised ***",
                                  code & REQ_COMPRESSED_FLAG ? "compressed" : "uncompressed",
                                  code & REQ_ENCRYPTED_FLAG ? "encrypted" : "unencrypted", code, code);
}

std::optional<BYTE> AcknowledgementOf(DWORD deviceType) {
    for (const DeviceTypeRow& row : kDeviceTypes)
        if (row.type == deviceType)
            return row.acknowledgement;
    // An unknown type gives the same empty result as a known type without an acknowledgement.
    return std::nullopt;
}

DWORD DeviceTypeOfStartAnswer(BYTE first, BYTE second) {
    // DD FF names DEVICE_TYPE_2; DD with another second byte names no type.
    if (second != ANSWER_END)
        return DEVICE_TYPE_UNKNOWN;
    for (const DeviceTypeRow& row : kDeviceTypes)
        if (row.startAnswer == first)
            return row.type;
    return DEVICE_TYPE_UNKNOWN;
}

bool IsDeviceTypeAnswerByte(BYTE b) {
    return std::any_of(std::begin(kDeviceTypes), std::end(kDeviceTypes), [b](const DeviceTypeRow& row) {
        // Takes either column, so 0xCC is accepted although no type answers START with it.
        return row.startAnswer == b || row.acknowledgement == b;
    });
}
