#pragma once
// The suite's private messages (WM_USER+1 to +63, between the threads of a
// program and its main dialog), the system messages it posts as well, and
// the names the log shows for them and for device-change events.

#include "platform/WinTypes.h"
#include "platform/messages/SystemMessages.h"

#include <string>

using platform::WM_COMMAND;
using platform::WM_NULL;
using platform::WM_QUIT;
using platform::WM_TIMER;
using platform::WM_USER;

inline constexpr UINT WUN_TRAYNOTIFY = WM_USER + 1;
inline constexpr UINT WM_END_THREAD = WM_USER + 2;
inline constexpr UINT WM_DISABLE_INTERFACE = WM_USER + 3;
inline constexpr UINT WM_ENABLE_INTERFACE = WM_USER + 5;
inline constexpr UINT WM_SAVE_SETTINGS_TO_DEVICE = WM_USER + 7;
inline constexpr UINT WM_DISCONNECT_DEVICE = WM_USER + 10;
inline constexpr UINT WM_REOPEN_PORT = WM_USER + 11;
inline constexpr UINT WM_TORVAIISETT_RUNNING = WM_USER + 13;
inline constexpr UINT WM_TORVAIISETT_CLOSED = WM_USER + 14;
inline constexpr UINT WM_UPDATE_APP = WM_USER + 15;
inline constexpr UINT WM_UPDATE_MSG = WM_USER + 16;
inline constexpr UINT WM_DOWNLOAD = WM_USER + 17;
inline constexpr UINT WM_INTERNET_THREAD_END = WM_USER + 18;
inline constexpr UINT WM_UPDATE_MILEAGE = WM_USER + 20;
inline constexpr UINT WM_GET_WAYPOINTS = WM_USER + 21;
inline constexpr UINT WM_GET_MILEAGE = WM_USER + 22;
inline constexpr UINT WM_START_PASSTHROUGH = WM_USER + 23;
inline constexpr UINT WM_END_PASSTHROUGH = WM_USER + 24;
inline constexpr UINT WM_USB_HANDLE = WM_USER + 25;
inline constexpr UINT WM_DELETE_LOCATION = WM_USER + 26;
inline constexpr UINT WM_FIRMWARE_MSG = WM_USER + 28;
inline constexpr UINT WM_UPDATE_STATUS = WM_USER + 29;
inline constexpr UINT WM_UPDATING_DB = WM_USER + 30;
inline constexpr UINT WM_GET_SETTINGS = WM_USER + 31;
inline constexpr UINT WM_SET_SETTINGS = WM_USER + 32;
inline constexpr UINT WM_UPDATE_FIRMWARE = WM_USER + 33;
inline constexpr UINT WM_GET_DETAILS = WM_USER + 34;
inline constexpr UINT WM_REQ_USR_UPDATE_MSG = WM_USER + 35;
inline constexpr UINT WM_WRITING_DATABASE = WM_USER + 36;
inline constexpr UINT WM_WRITING_FIRMWARE = WM_USER + 37;
inline constexpr UINT WM_ATT_TO_CONNECT = WM_USER + 39;
inline constexpr UINT WM_CONNECTED = WM_USER + 40;
inline constexpr UINT WM_READWRITE_SETTINGS = WM_USER + 41;
inline constexpr UINT WM_READWRITE_USRLOCATIONS = WM_USER + 42;
inline constexpr UINT WM_WRITE_DATABASE = WM_USER + 43;
inline constexpr UINT WM_SEND_COMMAND_TO_DEVICE = WM_USER + 44;
inline constexpr UINT WM_NONEW_MILEAGE = WM_USER + 46;
inline constexpr UINT WM_READING_MILEAGE = WM_USER + 47;
inline constexpr UINT WM_SHOW_PROGRESS = WM_USER + 48;
inline constexpr UINT WM_UPDATE_PROGRESS = WM_USER + 49;
inline constexpr UINT WM_HIDE_PROGRESS = WM_USER + 50;
inline constexpr UINT WM_UPDATE_APP2 = WM_USER + 51;
inline constexpr UINT WM_GOTWAYPOINTS = WM_USER + 52;
inline constexpr UINT WM_NOWAYPOINTS = WM_USER + 53;
inline constexpr UINT WM_RESET_CONN = WM_USER + 55;
inline constexpr UINT WM_POP_UP = WM_USER + 56;
inline constexpr UINT WM_SHOW_PORTS = WM_USER + 57;
inline constexpr UINT WM_CLEAR_PORTS = WM_USER + 58;
inline constexpr UINT WM_DOWNLOAD_STARTED = WM_USER + 59;
inline constexpr UINT WM_USBDEVICECHANGE = WM_USER + 60;
inline constexpr UINT WM_SET_DEVICE_IDLE = WM_USER + 62;
inline constexpr UINT WM_USBDUMP = WM_USER + 63;
// The sync dialog's own, outside the range: an exit begun on another thread
// ends on the GUI thread.
inline constexpr UINT WM_FINISH_EXIT = WM_USER + 100;

// The message's name; "*** unrecognised: %d (0x%x) ***" for a number without one.
[[nodiscard]] std::string decodeWindowsMessage(UINT message);
// "WM_NULL", "WM_QUIT" or "WM_TIMER"; null for any other number.
[[nodiscard]] const char* decodeSystemMessage(UINT message);
// The platform's name of a device-change event code.
[[nodiscard]] const char* decodeDeviceChangeEvent(UINT event);
