#pragma once
// Resource ids that more than one program or template uses: the About boxes,
// the maker's banner and addresses, and the menu texts the programs share.

#include "platform/WinTypes.h"

namespace saplow::ids {

// About boxes.
inline constexpr UINT IDD_ABOUT_LODRUN = 100;
inline constexpr UINT IDD_ABOUT_QUORLAN = 275;
inline constexpr UINT IDD_ABOUT_GENERIC = 276;

// Images.
inline constexpr UINT IDB_BANNER = 13003;
inline constexpr UINT IDI_LODRUN = 128;
inline constexpr UINT IDI_QUORLAN = 231;

// The maker's addresses, as links (the sync program's About box and the
// registration wizard's welcome page).
inline constexpr int IDC_WEB_ADDRESS = 302;
inline constexpr int IDC_MAIL_ADDRESS = 305;

// Controls of the journey and settings programs' About boxes.
inline constexpr int IDC_LODRUN_VERSION = 7004;
inline constexpr int IDC_QUORLAN_VERSION = 7005;

// Controls of the generic About box, and the text of its origin line.
inline constexpr int IDC_GENERIC_APPLICATION_NAME = 13006;
inline constexpr int IDC_GENERIC_ORIGIN = 13007;
inline constexpr int IDC_GENERIC_MAIL_ADDRESS = 13008;
inline constexpr int IDC_GENERIC_COMPANY = 13009;
inline constexpr int IDC_GENERIC_WEB_ADDRESS = 13010;
inline constexpr int IDC_GENERIC_NOTICE = 13011;
inline constexpr int IDC_GENERIC_VERSION_LABEL = 13012;
inline constexpr int IDC_GENERIC_VERSION = 13013;
inline constexpr UINT IDS_ABOUT_ORIGIN = 33690;

// Menu texts.
inline constexpr UINT IDS_MENU_EXIT = 527;
inline constexpr UINT IDS_MENU_TOOLS = 531;
inline constexpr UINT IDS_MENU_HELP = 537;
inline constexpr UINT IDS_MENU_SHOW = 540;

// Speed units, the settings program's warnings page and the journey program's totals.
inline constexpr UINT IDS_SPEED_MPH = 34247;
inline constexpr UINT IDS_SPEED_KMH = 34248;

} // namespace saplow::ids
