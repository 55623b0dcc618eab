/*
 * Turns message and device-change numbers into the names the log shows, by a linear search of
 * constant tables. decodeWindowsMessage tries the private table first, then asks
 * decodeSystemMessage, and formats the bare number when both miss. nameIn does each search and
 * reports a miss as null, which the public functions either pass on or replace with a text. The
 * tables are never written, so lookups from several threads need no lock.
 */
#include "common/WindowMessages.h"

#include "platform/text/StringFormat.h"

#include <algorithm>
#include <iterator>

namespace {

struct NumberName {
    UINT number;
    const char* name;
};

// The # operator takes the constant's own spelling as the text, so number and name cannot drift
// apart: NAMED(WM_QUIT) gives {WM_QUIT, "WM_QUIT"}.
#define NAMED(message)                                                                                       \
    NumberName {                                                                                             \
        message, #message                                                                                    \
    }

// A private message without an entry here decodes as unrecognised, so a new constant in the header
// needs a line in this table too.
constexpr NumberName kPrivateMessageNames[] = {
    NAMED(WUN_TRAYNOTIFY),
    NAMED(WM_END_THREAD),
    NAMED(WM_DISABLE_INTERFACE),
    NAMED(WM_ENABLE_INTERFACE),
    NAMED(WM_SAVE_SETTINGS_TO_DEVICE),
    NAMED(WM_DISCONNECT_DEVICE),
    NAMED(WM_REOPEN_PORT),
    NAMED(WM_TORVAIISETT_RUNNING),
    NAMED(WM_TORVAIISETT_CLOSED),
    NAMED(WM_UPDATE_APP),
    NAMED(WM_UPDATE_MSG),
    NAMED(WM_DOWNLOAD),
    NAMED(WM_INTERNET_THREAD_END),
    NAMED(WM_UPDATE_MILEAGE),
    NAMED(WM_GET_WAYPOINTS),
    NAMED(WM_GET_MILEAGE),
    NAMED(WM_START_PASSTHROUGH),
    NAMED(WM_END_PASSTHROUGH),
    NAMED(WM_USB_HANDLE),
    NAMED(WM_DELETE_LOCATION),
    NAMED(WM_FIRMWARE_MSG),
    NAMED(WM_UPDATE_STATUS),
    NAMED(WM_UPDATING_DB),
    NAMED(WM_GET_SETTINGS),
    NAMED(WM_SET_SETTINGS),
    NAMED(WM_UPDATE_FIRMWARE),
    NAMED(WM_GET_DETAILS),
    NAMED(WM_REQ_USR_UPDATE_MSG),
    NAMED(WM_WRITING_DATABASE),
    NAMED(WM_WRITING_FIRMWARE),
    NAMED(WM_ATT_TO_CONNECT),
    NAMED(WM_CONNECTED),
    NAMED(WM_READWRITE_SETTINGS),
    NAMED(WM_READWRITE_USRLOCATIONS),
    NAMED(WM_WRITE_DATABASE),
    NAMED(WM_SEND_COMMAND_TO_DEVICE),
    NAMED(WM_NONEW_MILEAGE),
    NAMED(WM_READING_MILEAGE),
    NAMED(WM_SHOW_PROGRESS),
    NAMED(WM_UPDATE_PROGRESS),
    NAMED(WM_HIDE_PROGRESS),
    NAMED(WM_UPDATE_APP2),
    NAMED(WM_GOTWAYPOINTS),
    NAMED(WM_NOWAYPOINTS),
    NAMED(WM_RESET_CONN),
    NAMED(WM_POP_UP),
    NAMED(WM_SHOW_PORTS),
    NAMED(WM_CLEAR_PORTS),
    NAMED(WM_DOWNLOAD_STARTED),
    NAMED(WM_USBDEVICECHANGE),
    NAMED(WM_SET_DEVICE_IDLE),
    NAMED(WM_USBDUMP),
    NAMED(WM_FINISH_EXIT),
};

constexpr NumberName kSystemMessageNames[] = {
    NAMED(WM_NULL),
    NAMED(WM_QUIT),
    NAMED(WM_TIMER),
};

#undef NAMED

// Here number and text are typed separately, so both must be changed together.
constexpr NumberName kDeviceChangeEventNames[] = {
    {0x0007, "DBT_DEVNODES_CHANGED"},
    {0x0017, "DBT_QUERYCHANGECONFIG"},
    {0x0018, "DBT_CONFIGCHANGED"},
    {0x0019, "DBT_CONFIGCHANGECANCELED"},
    {0x8000, "DBT_DEVICEARRIVAL"},
    {0x8001, "DBT_DEVICEQUERYREMOVE"},
    {0x8002, "DBT_DEVICEQUERYREMOVEFAILED"},
    {0x8003, "DBT_DEVICEREMOVEPENDING"},
    {0x8004, "DBT_DEVICEREMOVECOMPLETE"},
    {0x8005, "DBT_DEVICETYPESPECIFIC"},
    {0x8006, "DBT_CUSTOMEVENT"},
    {0xFFFF, "DBT_USERDEFINED"},
};

// Count is deduced from the array, so a table can grow with no length to update. If a number
// occurs twice the first entry wins. The result points to a string literal and stays valid for the
// whole run.
template <std::size_t Count> const char* nameIn(const NumberName (&table)[Count], UINT number) {
    const auto found = std::find_if(std::begin(table), std::end(table),
                                    [number](const NumberName& entry) { return entry.number == number; });
    return found == std::end(table) ? nullptr : found->name;
}

} // namespace

std::string decodeWindowsMessage(UINT message) {
    if (const char* name = nameIn(kPrivateMessageNames, message))
        return name;
    if (const char* name = decodeSystemMessage(message))
        return name;
    // The number is given in decimal and in hex: 26 becomes "*** unrecognised: 26 (0x1a) ***".
    return platform::formatString("*** unrecognised: %d (0x%x) ***", static_cast<int>(message), message);
}

const char* decodeSystemMessage(UINT message) {
    return nameIn(kSystemMessageNames, message);
}

const char* decodeDeviceChangeEvent(UINT event) {
    const char* name = nameIn(kDeviceChangeEventNames, event);
    // Unlike decodeSystemMessage, a miss here gives a fixed text and not null, so callers need no
    // null check.
    return name ? name : "*** decodeDeviceChangeEvent unrecognised ***";
}
