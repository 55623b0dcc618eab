// The menus of the three windowed programs, and the sync program's toolbar.

#include "Saplow/SettingsIds.h"
#include "Saplow/SyncIds.h"
#include "Saplow/Templates.h"

namespace saplow {

using namespace platform::ui;

namespace {

constexpr MenuItemTemplate kSeparator{};

// Journey program: the main window's menu.
constexpr MenuItemTemplate kFile110[] = {{"E&xit", 57665}};
constexpr MenuItemTemplate kView110[] = {{"&Toolbar", 59392}, {"&Status Bar", 59393}};
constexpr MenuItemTemplate kTools110[] = {{"&Filter", 34278},
                                          {"&Totals", 34279},
                                          {"&Export", 34275},
                                          {"&Options", 34276},
                                          {"Find &addresses", 34277}};
constexpr MenuItemTemplate kHelp110[] = {{"&About Lodrun...", 57664}};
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
constexpr MenuItemTemplate kTools113[] = {
    {"&Update registration details", ids::ID_UPDATE_REGISTRATION, kItemGrayed}};
constexpr MenuItemTemplate kHelp113[] = {{"&About...", ids::ID_ABOUT}};
constexpr MenuItemTemplate kPopups113[] = {
    {"&Synchronisation", 0, kItemNormal, kSynchronisation113},
    {"&Tools", 0, kItemNormal, kTools113},
    {"&Help", 0, kItemNormal, kHelp113},
};

// Journey program: a journey's context menu.
constexpr MenuItemTemplate kChangeType137[] = {
    {"&Uncategorized", 32780}, {"&Business", 32781}, {"&Personal", 32782}, {"&Commute", 32783}};
constexpr MenuItemTemplate kContext137[] = {
    {"&Open", 32808},
    {"&Edit", 32778},
    {"E&xport points", 32779},
    {"&Delete journey", 32777},
    {"&Change type to", 0, kItemNormal, kChangeType137},
};
constexpr MenuItemTemplate kPopups137[] = {{"Context", 0, kItemNormal, kContext137}};

// Journey program: the columns of the journey list.
constexpr MenuItemTemplate kContext145[] = {
    {"Start date", 32787, kItemChecked},      {"End date", 32788, kItemChecked},
    {"Driving time", 32789, kItemChecked},    {"Start mileage", 32790, kItemChecked},
    {"End mileage", 32791, kItemChecked},     {"Start latitude", 32792, kItemChecked},
    {"Start longitude", 32793, kItemChecked}, {"End latitude", 32794, kItemChecked},
    {"End longitude", 32795, kItemChecked},   {"Distance", 32796, kItemChecked},
    {"Speed", 32797, kItemChecked},           {"Start address", 32798, kItemChecked},
    {"End address", 32799, kItemChecked},     {"Note", 32800, kItemChecked},
};
constexpr MenuItemTemplate kPopups145[] = {{"Context", 0, kItemNormal, kContext145}};

// Journey program: the columns of the point list.
constexpr MenuItemTemplate kContext146[] = {
    {"Date and time", 32801, kItemChecked},       {"Latitude", 32802, kItemChecked},
    {"Longitude", 32803, kItemChecked},           {"Distance", 32809, kItemChecked},
    {"Cumulative distance", 32805, kItemChecked}, {"Speed", 32807, kItemChecked},
};
constexpr MenuItemTemplate kPopups146[] = {{"Context", 0, kItemNormal, kContext146}};

constexpr MenuItemTemplate kContext150[] = {{"Show", 32811}};
constexpr MenuItemTemplate kPopups150[] = {{"Context", 0, kItemNormal, kContext150}};

// Settings program: the country and location lists.
constexpr MenuItemTemplate kCountry226[] = {
    {"&Add", ids::ID_ADD_COUNTRY}, {"&Delete", ids::ID_DELETE_COUNTRY}, {"&Edit", ids::ID_EDIT_COUNTRY}};
constexpr MenuItemTemplate kPopups226[] = {{"Country", 0, kItemNormal, kCountry226}};
constexpr MenuItemTemplate kLocation227[] = {{"&Add", ids::ID_ADD_LOCATION_TYPE},
                                             {"&Delete", ids::ID_DELETE_LOCATION_TYPE},
                                             {"&Edit", ids::ID_EDIT_LOCATION_TYPE}};
constexpr MenuItemTemplate kPopups227[] = {{"Location", 0, kItemNormal, kLocation227}};

// Download, then About.
constexpr UINT kCommands273[] = {ids::ID_DOWNLOAD, kToolbarSeparator, ids::ID_ABOUT};

} // namespace

extern const MenuTemplate kMenu110 = {110, kPopups110};
extern const MenuTemplate kMenu113 = {ids::IDR_SYNC_MENU, kPopups113};
extern const MenuTemplate kMenu137 = {137, kPopups137};
extern const MenuTemplate kMenu145 = {145, kPopups145};
extern const MenuTemplate kMenu146 = {146, kPopups146};
extern const MenuTemplate kMenu150 = {150, kPopups150};
extern const MenuTemplate kMenu226 = {ids::IDR_COUNTRY_MENU, kPopups226};
extern const MenuTemplate kMenu227 = {ids::IDR_LOCATION_MENU, kPopups227};

extern const ToolbarTemplate kToolbar273 = {ids::IDR_SYNC_TOOLBAR, ids::IDR_SYNC_TOOLBAR, 16, 15,
                                            kCommands273};

} // namespace saplow
