/*
 * Gives names to the numbers by which code reaches the sync program's dialogs, menu, toolbar,
 * images, controls, commands and texts. There is no logic here: code passes a constant to Windows,
 * which finds the item carrying the same number, so a value changed here must change in the
 * resource as well. The namespace is the one SharedIds.h fills, so a name may be defined in only
 * one of the two headers once a source includes both.
 */
#pragma once
// Resource ids of the sync program: its templates, images, menu and toolbar,
// the controls of its dialogs, its commands and its texts.

#include "platform/WinTypes.h"

namespace saplow::ids {

// Templates.
inline constexpr UINT IDD_ABOUT_SYNC = 101;
// Windows looks a resource up by type and number together, so a new dialog has to avoid the other
// dialog numbers of its module, not those of menus or texts. The number must also fit in 16 bits.
inline constexpr UINT IDD_TORVASYNC = 103;
inline constexpr UINT IDD_DOWNLOAD_PROGRESS = 109;
inline constexpr UINT IDD_CONNECTED_DEVICES = 124;
inline constexpr UINT IDD_SYNC_SETTINGS = 255;
inline constexpr UINT IDD_LICENCE = 267;
inline constexpr UINT IDD_EMPTY = 268;
inline constexpr UINT IDD_SCANNING_PORTS = 271;

// Menu, toolbar (and its strip) and images.
inline constexpr UINT IDR_SYNC_MENU = 113;
// One number can serve both the toolbar and its strip, because they are resources of different
// types.
inline constexpr UINT IDR_SYNC_TOOLBAR = 273;
inline constexpr UINT IDB_DEVICE = 130;
inline constexpr UINT IDR_MAINFRAME_ZORELO = 37019;

// The main dialog.
inline constexpr int IDC_START = 301;
// Control numbers need to be unique only within their own dialog, where GetDlgItem looks them up.
// Keep clear of the small standard ones such as IDOK (1) and IDCANCEL (2).
inline constexpr int IDC_PICTURE = 383;
inline constexpr int IDC_STATUS_LOG = 384;
inline constexpr int IDC_SERIAL = 385;
inline constexpr int IDC_VERSION = 386;
inline constexpr int IDC_PROGRESS = 396;

// The download progress dialog.
inline constexpr int IDC_PROGRESS_PERCENTAGE = 379;
inline constexpr int IDC_PROGRESS_STATUS = 381;
inline constexpr int IDC_PROGRESS_BAR = 382;

// Connected devices, the synchronisation settings and the port scan.
inline constexpr int IDC_DEVICE_LIST = 378;
inline constexpr int IDC_USB = 388;
inline constexpr int IDC_SERIAL_PORT = 389;
inline constexpr int IDC_USB_DEVICE = 390;
inline constexpr int IDC_PORT = 391;
inline constexpr int IDC_PORT_DEVICE = 392;
inline constexpr int IDC_PORT_LIST = 459;

// The licence agreement.
inline constexpr int IDC_LICENCE_TEXT = 448;
// Being first depends on tab order and the WS_GROUP style in the template, not on the number, so a
// radio button placed ahead of this one would take over the role.
inline constexpr int IDC_LICENCE_ACCEPT = 449; // first of the radio group
inline constexpr int IDC_LICENCE_NEXT = 450;
inline constexpr int IDC_LICENCE_DECLINE = 451;
inline constexpr int IDC_LICENCE_BACK = 452;

// The About box.
inline constexpr int IDC_ABOUT_COMPANY = 303;
// The sync program's About box also holds the shared links 302 and 305, so new controls here must
// avoid those two as well.
inline constexpr int IDC_ABOUT_VERSION = 387;
inline constexpr int IDC_ABOUT_ORIGIN = 401;

// Commands.
inline constexpr UINT ID_DEVICE_SETTINGS = 666;
inline constexpr UINT ID_MILEAGE_MANAGER = 667;
inline constexpr UINT ID_WAYPOINT_MANAGER = 668;
inline constexpr UINT ID_UPDATE_REGISTRATION = 669;
inline constexpr UINT ID_ABOUT = 33003;
// A button with this number sends 33006 and not IDOK, so the standard dialog handling of OK does
// not close the box for it.
inline constexpr UINT ID_ABOUT_OK = 33006;
// Separate from ID_HIDE (33019), just as ID_TRAY_ABOUT is from ID_ABOUT: a handler bound to one
// number is not reached by the other.
inline constexpr UINT ID_TRAY_HIDE = 33007;
inline constexpr UINT ID_SHOW = 33008;
inline constexpr UINT ID_DOWNLOAD = 33009;
inline constexpr UINT ID_TRAY_ABOUT = 33011;
inline constexpr UINT ID_SETTINGS_PROGRAM = 33015;
inline constexpr UINT ID_HIDE = 33019;
inline constexpr UINT ID_EXIT = 33020;
inline constexpr UINT ID_SELECT_LANGUAGE = 36014;

// Menu texts.
inline constexpr UINT IDS_MENU_SYNCHRONISATION = 548;
// The suffix keeps this apart from IDS_MENU_EXIT (527) in SharedIds.h, since the same name in one
// namespace would be a redefinition.
inline constexpr UINT IDS_MENU_EXIT_SYNC = 549;
inline constexpr UINT IDS_MENU_HIDE = 550;
inline constexpr UINT IDS_MENU_SHOW_SYNC = 551;
inline constexpr UINT IDS_MENU_DOWNLOAD = 552;
inline constexpr UINT IDS_MENU_UPDATE_REGISTRATION = 553;
inline constexpr UINT IDS_MENU_ABOUT = 554;
inline constexpr UINT IDS_MENU_DEVICE_SETTINGS = 33675;
inline constexpr UINT IDS_MENU_MILEAGE = 33679;
inline constexpr UINT IDS_MENU_UPDATE_REGISTRATION_TRAY = 33694;
inline constexpr UINT IDS_MENU_LANGUAGE = 36011;

// Texts of the main dialog, its status lines and its message boxes.
inline constexpr UINT IDS_TRAY_TIP = 106;
inline constexpr UINT IDS_DOWNLOADING = 215;
// Use the names and never step through the numbers: 219, 221 and 222 are gaps in this run.
inline constexpr UINT IDS_DOWNLOAD_FINISHED = 216;
inline constexpr UINT IDS_DOWNLOAD_FAILED = 217;
inline constexpr UINT IDS_READY_TO_DOWNLOAD = 218;
inline constexpr UINT IDS_NO_DEVICE = 220;
inline constexpr UINT IDS_UPDATING_FIRMWARE = 223;
inline constexpr UINT IDS_UPDATING_DATABASE = 224;
inline constexpr UINT IDS_READING_SETTINGS = 225;
inline constexpr UINT IDS_WRITING_SETTINGS = 226;
inline constexpr UINT IDS_READING_DETAILS = 227;
inline constexpr UINT IDS_READING_OWN_LOCATIONS = 228;
inline constexpr UINT IDS_WRITING_LOCATIONS = 229;
inline constexpr UINT IDS_WRITING_FIRMWARE = 230;
inline constexpr UINT IDS_VERSION_PREFIX = 522;
inline constexpr UINT IDS_CONNECTING_TO_SERVER = 33670;
inline constexpr UINT IDS_CONNECTED_TO_SERVER = 33671;
inline constexpr UINT IDS_READWRITE_SETTINGS = 33672;
inline constexpr UINT IDS_READWRITE_OWN_LOCATIONS = 33673;
inline constexpr UINT IDS_WRITING_DATABASE = 33674;
inline constexpr UINT IDS_READING_MILEAGE = 33681;
inline constexpr UINT IDS_STORING_MILEAGE = 33682;
inline constexpr UINT IDS_NO_SERIAL_NUMBER = 33683;
inline constexpr UINT IDS_MILEAGE_NEEDS_FIRMWARE = 33684;
inline constexpr UINT IDS_MILEAGE_FAILED = 33687;
inline constexpr UINT IDS_DOWNLOAD_COMPLETE = 33710;
inline constexpr UINT IDS_DOWNLOAD_FAILED_TRY_AGAIN = 33711;
inline constexpr UINT IDS_AUTO_CORVANTIS_SYNC = 36015;
inline constexpr UINT IDS_REGISTRATION_NOT_COMPLETED = 37013;
inline constexpr UINT IDS_UNUSABLE_OBJECT_FOLDER = 37201;
inline constexpr UINT IDS_UNUSABLE_SHARED_MEMORY = 37202;
inline constexpr UINT IDS_STOP_REQUEST_NOT_SENT = 37203;
inline constexpr UINT IDS_STOP_REQUEST_NOT_ENDED = 37204;
inline constexpr UINT IDS_STOP_REQUEST_CANNOT_TELL = 37205;
inline constexpr UINT IDS_STOP_REQUEST_CLAIMANT_UNNAMED = 37206;
inline constexpr UINT IDS_STOP_REQUEST_TURN_NOT_HAD = 37207;

} // namespace saplow::ids
