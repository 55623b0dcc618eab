// The menus of the three windowed programs, and the sync program's toolbar.

#include "Saplow/Templates.h"
#include "platform/ui/CFrameWnd.h"
#include "resource_ids/JourneyIds.h"
#include "resource_ids/SettingsIds.h"
#include "resource_ids/SyncIds.h"

namespace saplow {

using namespace platform::ui;

namespace {

// An entry left at its defaults has no caption, command or children and stands for a dividing
// line. kSynchronisation113 uses it twice, giving the groups Download, then Show and Hide, then
// Exit.
constexpr MenuItemTemplate kSeparator{};

// Journey program: the main window's menu.
constexpr MenuItemTemplate kFile110[] = {{"E&xit", ids::ID_APP_EXIT}};
constexpr MenuItemTemplate kView110[] = {{"&Toolbar", ID_VIEW_TOOLBAR}, {"&Status Bar", ID_VIEW_STATUS_BAR}};
// The letter after & is the access key and should be unique within one popup. Here the keys are F,
// T, E, O and A; "Find &addresses" marks its A because F already belongs to Filter.
constexpr MenuItemTemplate kTools110[] = {{"&Filter", ids::ID_FILTER},
                                          {"&Totals", ids::ID_TOTALS},
                                          {"&Export", ids::ID_EXPORT_JOURNEYS},
                                          {"&Options", ids::ID_OPTIONS},
                                          {"Find &addresses", ids::ID_FIND_ADDRESSES}};
constexpr MenuItemTemplate kHelp110[] = {{"&About Lodrun...", ids::ID_APP_ABOUT}};
// A popup has no command of its own, hence the 0, and names its children in the fourth value. The
// initialiser is positional, so kItemNormal must be written out to reach that place, and the child
// arrays must be declared above.
constexpr MenuItemTemplate kPopups110[] = {
    {"&File", 0, kItemNormal, kFile110},
    {"&View", 0, kItemNormal, kView110},
    {"&Tools", 0, kItemNormal, kTools110},
    {"&Help", 0, kItemNormal, kHelp110},
};

// Sync program: the menu of its main dialog and of its notification icon.
constexpr MenuItemTemplate kSynchronisation113[] = {
    {"&Download", ids::ID_DOWNLOAD}, kSeparator, {"&Show", ids::ID_SHOW},
    {"&Hide", ids::ID_HIDE},         kSeparator, {"&Exit", ids::ID_EXIT}};
// The one entry in these menus declared grayed: it cannot be chosen until something enables it.
constexpr MenuItemTemplate kTools113[] = {
    {"&Update registration details", ids::ID_UPDATE_REGISTRATION, kItemGrayed}};
constexpr MenuItemTemplate kHelp113[] = {{"&About...", ids::ID_ABOUT}};
constexpr MenuItemTemplate kPopups113[] = {
    {"&Synchronisation", 0, kItemNormal, kSynchronisation113},
    {"&Tools", 0, kItemNormal, kTools113},
    {"&Help", 0, kItemNormal, kHelp113},
};

// Journey program: a journey's context menu.
constexpr MenuItemTemplate kChangeType137[] = {{"&Uncategorized", ids::ID_TYPE_UNCATEGORIZED},
                                               {"&Business", ids::ID_TYPE_BUSINESS},
                                               {"&Personal", ids::ID_TYPE_PERSONAL},
                                               {"&Commute", ids::ID_TYPE_COMMUTE}};
// The last entry is itself a popup, so the menu is three levels deep: kPopups137 holds Context,
// Context holds "Change type to", and that holds the four journey types.
constexpr MenuItemTemplate kContext137[] = {
    {"&Open", ids::ID_OPEN},
    {"&Edit", ids::ID_EDIT_JOURNEY},
    {"E&xport points", ids::ID_EXPORT_POINTS},
    {"&Delete journey", ids::ID_DELETE_JOURNEY},
    {"&Change type to", 0, kItemNormal, kChangeType137},
};
// The top level is a single popup, and the context menu proper is its contents. Code that shows
// the menu has to step into this popup to reach Open and the entries after it. Menus 145, 146,
// 150, 226 and 227 are wrapped in the same way.
constexpr MenuItemTemplate kPopups137[] = {{"Context", 0, kItemNormal, kContext137}};

// Journey program: the columns of the journey list.
constexpr MenuItemTemplate kContext145[] = {
    {"Start date", ids::ID_COLUMN_START_DATE, kItemChecked},
    {"End date", ids::ID_COLUMN_END_DATE, kItemChecked},
    {"Driving time", ids::ID_COLUMN_DRIVING_TIME, kItemChecked},
    {"Start mileage", ids::ID_COLUMN_START_MILEAGE, kItemChecked},
    {"End mileage", ids::ID_COLUMN_END_MILEAGE, kItemChecked},
    {"Start latitude", ids::ID_COLUMN_START_LATITUDE, kItemChecked},
    {"Start longitude", ids::ID_COLUMN_START_LONGITUDE, kItemChecked},
    {"End latitude", ids::ID_COLUMN_END_LATITUDE, kItemChecked},
    {"End longitude", ids::ID_COLUMN_END_LONGITUDE, kItemChecked},
    {"Distance", ids::ID_COLUMN_DISTANCE, kItemChecked},
    {"Speed", ids::ID_COLUMN_SPEED, kItemChecked},
    {"Start address", ids::ID_COLUMN_START_ADDRESS, kItemChecked},
    {"End address", ids::ID_COLUMN_END_ADDRESS, kItemChecked},
    {"Note", ids::ID_COLUMN_NOTE, kItemChecked},
};
// All fourteen columns start ticked, so a list that opens with a column hidden has to clear that
// tick, or menu and list disagree.
constexpr MenuItemTemplate kPopups145[] = {{"Context", 0, kItemNormal, kContext145}};

// Journey program: the columns of the point list.
constexpr MenuItemTemplate kContext146[] = {
    {"Date and time", ids::ID_POINT_COLUMN_TIME, kItemChecked},
    {"Latitude", ids::ID_POINT_COLUMN_LATITUDE, kItemChecked},
    {"Longitude", ids::ID_POINT_COLUMN_LONGITUDE, kItemChecked},
    {"Distance", ids::ID_POINT_COLUMN_DISTANCE, kItemChecked},
    {"Cumulative distance", ids::ID_POINT_COLUMN_CUMULATIVE, kItemChecked},
    {"Speed", ids::ID_POINT_COLUMN_SPEED, kItemChecked},
};
constexpr MenuItemTemplate kPopups146[] = {{"Context", 0, kItemNormal, kContext146}};

constexpr MenuItemTemplate kContext150[] = {{"Show", ids::ID_WEB_MAP}};
constexpr MenuItemTemplate kPopups150[] = {{"Context", 0, kItemNormal, kContext150}};

// Settings program: the country and location lists.
constexpr MenuItemTemplate kCountry226[] = {
    {"&Add", ids::ID_ADD_COUNTRY}, {"&Delete", ids::ID_DELETE_COUNTRY}, {"&Edit", ids::ID_EDIT_COUNTRY}};
constexpr MenuItemTemplate kPopups226[] = {{"Country", 0, kItemNormal, kCountry226}};
constexpr MenuItemTemplate kLocation227[] = {{"&Add", ids::ID_ADD_LOCATION_TYPE},
                                             {"&Delete", ids::ID_DELETE_LOCATION_TYPE},
                                             {"&Edit", ids::ID_EDIT_LOCATION_TYPE}};
constexpr MenuItemTemplate kPopups227[] = {{"Location", 0, kItemNormal, kLocation227}};

} // namespace

// extern gives these objects the external linkage that a const at namespace scope lacks by
// default; SaplowResources.cpp takes their addresses. The item arrays stay private to this file
// and are reached through the templates. A new menu must also be entered in kMenus there.
extern const MenuTemplate kMenu110 = {ids::IDR_LODRUN_MAINFRAME, kPopups110};
extern const MenuTemplate kMenu113 = {ids::IDR_SYNC_MENU, kPopups113};
extern const MenuTemplate kMenu137 = {ids::IDR_JOURNEY_MENU, kPopups137};
extern const MenuTemplate kMenu145 = {ids::IDR_JOURNEY_COLUMNS_MENU, kPopups145};
extern const MenuTemplate kMenu146 = {ids::IDR_POINT_COLUMNS_MENU, kPopups146};
extern const MenuTemplate kMenu150 = {ids::IDR_POINT_MENU, kPopups150};
extern const MenuTemplate kMenu226 = {ids::IDR_COUNTRY_MENU, kPopups226};
extern const MenuTemplate kMenu227 = {ids::IDR_LOCATION_MENU, kPopups227};

} // namespace saplow
