/*
 * Gives the journey program compile-time names for the numbers by which Windows finds its
 * templates, images, controls, commands and texts. Nothing here runs; each number has to equal the
 * one in the program's resources, since a mismatch shows only at run time, as a missing window or
 * text. Numbers need to be unique only within their own kind or dialog, so several values repeat.
 * The namespace is shared with the registration and settings headers, so a name may stand in only
 * one of them wherever they are included together.
 */
#pragma once
// Resource ids of the journey program: its templates, menus, toolbar and
// images, the controls of its dialogs, its commands and its texts.

#include "platform/WinTypes.h"

namespace saplow::ids {

// Templates.
inline constexpr UINT IDD_OPTIONS = 131;
inline constexpr UINT IDD_TOTALS = 133;
inline constexpr UINT IDD_FILTER = 134;
inline constexpr UINT IDD_FIND_ADDRESSES = 135;
inline constexpr UINT IDD_EDIT_JOURNEY = 138;
inline constexpr UINT IDD_EXPORT_POINTS = 139;
inline constexpr UINT IDD_EXPORT_JOURNEYS = 140;
inline constexpr UINT IDD_SPLASH = 141;
inline constexpr UINT IDD_SELECT_SERIAL = 143;

// The main window's menu, toolbar (and its strip) and icon; the context menus.
inline constexpr UINT IDR_LODRUN_MAINFRAME = 110;
inline constexpr UINT IDR_JOURNEY_MENU = 137;
inline constexpr UINT IDR_JOURNEY_COLUMNS_MENU = 145;
inline constexpr UINT IDR_POINT_COLUMNS_MENU = 146;
inline constexpr UINT IDR_POINT_MENU = 150;

// Images of the tree and the list, the splash picture and the sort marks.
inline constexpr UINT IDB_JOURNEY_SMALL_IMAGES = 131;
// Windows looks up a resource by type and number together, so the small images can share 131 with
// the dialog template IDD_OPTIONS.
inline constexpr UINT IDB_SPLASH = 142;
inline constexpr UINT IDB_JOURNEY_LARGE_IMAGES = 274;
inline constexpr UINT IDI_SORT_ASCENDING = 148;
inline constexpr UINT IDI_SORT_DESCENDING = 149;

// Options.
inline constexpr int IDC_ODOMETER_OFFSET = 802;
inline constexpr int IDC_OPTIONS_UNITS = 803;
inline constexpr int IDC_OFFSET_UNIT = 804;

// Totals: per type the mileage, average speed and time, and their units.
inline constexpr int IDC_BUSINESS_MILEAGE = 805;
// From 805 to 824 the numbers run in blocks of four, in the order business, personal, commute,
// total. A row's speed is its mileage + 4, its time + 8, and its two units + 12 and + 16. Commute,
// for example, has 807, 811, 815, 819 and 823.
inline constexpr int IDC_PERSONAL_MILEAGE = 806;
inline constexpr int IDC_COMMUTE_MILEAGE = 807;
inline constexpr int IDC_TOTAL_MILEAGE = 808;
inline constexpr int IDC_BUSINESS_SPEED = 809;
inline constexpr int IDC_PERSONAL_SPEED = 810;
inline constexpr int IDC_COMMUTE_SPEED = 811;
inline constexpr int IDC_TOTAL_SPEED = 812;
inline constexpr int IDC_BUSINESS_TIME = 813;
inline constexpr int IDC_PERSONAL_TIME = 814;
inline constexpr int IDC_COMMUTE_TIME = 815;
inline constexpr int IDC_TOTAL_TIME = 816;
inline constexpr int IDC_BUSINESS_MILEAGE_UNIT = 817;
inline constexpr int IDC_PERSONAL_MILEAGE_UNIT = 818;
inline constexpr int IDC_COMMUTE_MILEAGE_UNIT = 819;
inline constexpr int IDC_TOTAL_MILEAGE_UNIT = 820;
inline constexpr int IDC_BUSINESS_SPEED_UNIT = 821;
inline constexpr int IDC_PERSONAL_SPEED_UNIT = 822;
inline constexpr int IDC_COMMUTE_SPEED_UNIT = 823;
inline constexpr int IDC_TOTAL_SPEED_UNIT = 824;
// The uncategorized row stands outside those blocks: its mileage is 861, and adding 4 to that
// gives no control of this dialog. Address these five by name.
inline constexpr int IDC_UNCATEGORIZED_MILEAGE_UNIT = 825;
inline constexpr int IDC_UNCATEGORIZED_SPEED = 826;
inline constexpr int IDC_UNCATEGORIZED_SPEED_UNIT = 827;
inline constexpr int IDC_UNCATEGORIZED_TIME = 828;
inline constexpr int IDC_UNCATEGORIZED_MILEAGE = 861;

// Filter.
inline constexpr int IDC_FROM_DATE = 825;
// 825 and 826 are also the uncategorized mileage unit and speed of the totals dialog. That works
// because GetDlgItem searches one dialog, so the lookup must be made on the right dialog's handle.
inline constexpr int IDC_TO_DATE = 826;
inline constexpr int IDC_FROM_TIME = 829;
inline constexpr int IDC_TO_TIME = 830;
inline constexpr int IDC_FILTER_FROM = 831;
inline constexpr int IDC_FILTER_TO = 832;
inline constexpr int IDC_FILTER_BUSINESS = 833;
inline constexpr int IDC_FILTER_PERSONAL = 834;
inline constexpr int IDC_FILTER_COMMUTE = 835;
// The box for uncategorized journeys does not follow the other three (833 to 835), so a loop over
// that run skips it; 836 is the map control of another dialog.
inline constexpr int IDC_FILTER_UNCATEGORIZED = 847;

// Find addresses.
inline constexpr int IDC_FIND_START = 834;
inline constexpr int IDC_FIND_PROGRESS = 835;
inline constexpr int IDC_FIND_MAP_CONTROL = 836;
inline constexpr int IDC_FIND_STATUS = 837;

// Edit journey.
inline constexpr int IDC_START_ADDRESS = 838;
inline constexpr int IDC_END_ADDRESS = 839;
inline constexpr int IDC_NOTE = 845;
inline constexpr int IDC_START_DATE = 863;
inline constexpr int IDC_END_DATE = 864;

// Export points and export journeys: the column boxes, the file and its button.
inline constexpr int IDC_EXPORT_POINT_TIME = 839;
inline constexpr int IDC_EXPORT_POINT_LATITUDE = 840;
inline constexpr int IDC_EXPORT_POINT_LONGITUDE = 841;
inline constexpr int IDC_EXPORT_POINT_DISTANCE = 842;
inline constexpr int IDC_EXPORT_POINT_CUMULATIVE = 843;
// Speed and the browse button keep one number in both export dialogs, but the file field does not:
// 845 for points, 860 for journeys. Code shared by the two must be told which file field to use.
inline constexpr int IDC_EXPORT_SPEED = 844; // both dialogs
inline constexpr int IDC_EXPORT_POINTS_FILE = 845;
inline constexpr int IDC_EXPORT_BROWSE = 846; // both dialogs
// The boxes 847 to 859 belong to the journey export only. With the shared speed box 844 they make
// fourteen, as many as the column commands 32787 to 32800. The first ten, up to distance, run in
// the same order as those commands; after that the orders part.
inline constexpr int IDC_EXPORT_START_TIME = 847;
inline constexpr int IDC_EXPORT_END_TIME = 848;
inline constexpr int IDC_EXPORT_DRIVING_TIME = 849;
inline constexpr int IDC_EXPORT_START_MILEAGE = 850;
inline constexpr int IDC_EXPORT_END_MILEAGE = 851;
inline constexpr int IDC_EXPORT_START_LATITUDE = 852;
inline constexpr int IDC_EXPORT_START_LONGITUDE = 853;
inline constexpr int IDC_EXPORT_END_LATITUDE = 854;
inline constexpr int IDC_EXPORT_END_LONGITUDE = 855;
inline constexpr int IDC_EXPORT_DISTANCE = 856;
inline constexpr int IDC_EXPORT_NOTE = 857;
inline constexpr int IDC_EXPORT_START_ADDRESS = 858;
inline constexpr int IDC_EXPORT_END_ADDRESS = 859;
inline constexpr int IDC_EXPORT_JOURNEYS_FILE = 860;

// Select serial number.
inline constexpr int IDC_SERIAL_LIST = 862;

// Commands of the context menus.
inline constexpr UINT ID_DELETE_JOURNEY = 32777;
inline constexpr UINT ID_EDIT_JOURNEY = 32778;
inline constexpr UINT ID_EXPORT_POINTS = 32779;
// The four type commands follow the order of the type names, so a command minus 32780 is the type:
// 32782 gives 2, personal, whose name is text 34207 + 2 = 34209.
inline constexpr UINT ID_TYPE_UNCATEGORIZED = 32780;
inline constexpr UINT ID_TYPE_BUSINESS = 32781;
inline constexpr UINT ID_TYPE_PERSONAL = 32782;
inline constexpr UINT ID_TYPE_COMMUTE = 32783;
inline constexpr UINT ID_OPEN = 32808;
inline constexpr UINT ID_WEB_MAP = 32811;

// Commands that show or hide a column of the journey list.
inline constexpr UINT ID_COLUMN_START_DATE = 32787;
inline constexpr UINT ID_COLUMN_END_DATE = 32788;
inline constexpr UINT ID_COLUMN_DRIVING_TIME = 32789;
inline constexpr UINT ID_COLUMN_START_MILEAGE = 32790;
inline constexpr UINT ID_COLUMN_END_MILEAGE = 32791;
inline constexpr UINT ID_COLUMN_START_LATITUDE = 32792;
inline constexpr UINT ID_COLUMN_START_LONGITUDE = 32793;
inline constexpr UINT ID_COLUMN_END_LATITUDE = 32794;
inline constexpr UINT ID_COLUMN_END_LONGITUDE = 32795;
inline constexpr UINT ID_COLUMN_DISTANCE = 32796;
inline constexpr UINT ID_COLUMN_SPEED = 32797;
inline constexpr UINT ID_COLUMN_START_ADDRESS = 32798;
inline constexpr UINT ID_COLUMN_END_ADDRESS = 32799;
inline constexpr UINT ID_COLUMN_NOTE = 32800;

// ... and of the point list.
inline constexpr UINT ID_POINT_COLUMN_TIME = 32801;
inline constexpr UINT ID_POINT_COLUMN_LATITUDE = 32802;
inline constexpr UINT ID_POINT_COLUMN_LONGITUDE = 32803;
// The point column commands have gaps from here on, and 32808, between speed and distance, is
// ID_OPEN. A range handler from 32801 to 32809 would therefore catch ID_OPEN too.
inline constexpr UINT ID_POINT_COLUMN_CUMULATIVE = 32805;
inline constexpr UINT ID_POINT_COLUMN_SPEED = 32807;
inline constexpr UINT ID_POINT_COLUMN_DISTANCE = 32809;

// The list's styles, and arranging its icons on the grid: on no menu.
inline constexpr UINT ID_VIEW_SMALLICON = 59408;
inline constexpr UINT ID_VIEW_LARGEICON = 59409;
inline constexpr UINT ID_VIEW_LIST = 59410;
inline constexpr UINT ID_VIEW_DETAILS = 59411;
inline constexpr UINT ID_VIEW_LINEUP = 59412;
inline constexpr UINT ID_VIEW_BYNAME = 59413;

// Commands of the main window's menu and toolbar; the tools' numbers are also
// the texts of their prompts.
inline constexpr UINT ID_SELECT_SERIAL = 666;
inline constexpr UINT ID_DOWNLOAD_MILEAGE = 32810;
// These five lie just past the run of texts that ends at 34271. Where a command's number is also
// its prompt, a new text must not take it, so only 34272 to 34274 are open before the commands
// begin.
inline constexpr UINT ID_EXPORT_JOURNEYS = 34275;
inline constexpr UINT ID_OPTIONS = 34276;
inline constexpr UINT ID_FIND_ADDRESSES = 34277;
inline constexpr UINT ID_FILTER = 34278;
inline constexpr UINT ID_TOTALS = 34279;
inline constexpr UINT ID_FILE_NEW = 57600;
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_APP_EXIT = 57665;

// Texts of the tree, the lists and the status bar.
inline constexpr UINT IDS_TYPE_UNCATEGORIZED = 34207; // the first: the name of a type is it plus the type
// The texts keep the order of the types: 34207 + 1 is business, + 2 personal and + 3 commute. A
// fifth type would run into 34211, the root's text.
inline constexpr UINT IDS_TYPE_BUSINESS = 34208;
inline constexpr UINT IDS_TYPE_PERSONAL = 34209;
inline constexpr UINT IDS_TYPE_COMMUTE = 34210;
inline constexpr UINT IDS_ROOT_JOURNEYS = 34211;
inline constexpr UINT IDS_DATE_TIME_FORMAT = 34212; // also read by the translations manager
inline constexpr UINT IDS_TYPES_TITLE = 34224;
inline constexpr UINT IDS_DISTANCE_KM = 34232;
inline constexpr UINT IDS_DISTANCE_MILES = 34233; // also the settings program's
inline constexpr UINT IDS_ODOMETER_PANE = 34234;
inline constexpr UINT IDS_SPEED_PANE = 34235;
inline constexpr UINT IDS_ODOMETER_OFFSET = 34236;
inline constexpr UINT IDS_MILES_PER_HOUR = 34237;
inline constexpr UINT IDS_ALL_SHOWN = 34249;
inline constexpr UINT IDS_FILTERED = 34250;
inline constexpr UINT IDS_JOURNEY_TITLE = 37057;

// Titles of the journey columns.
inline constexpr UINT IDS_COLUMN_START_DATE = 34213;
inline constexpr UINT IDS_COLUMN_END_DATE = 34214;
// Four journey titles exist once per unit, with no fixed step between the pair: start mileage goes
// from 34215 to 34239, distance from 34221 to 34241, speed from 34228 to 34242. Each pair has to
// be chosen by name.
inline constexpr UINT IDS_COLUMN_START_MILEAGE_MILES = 34215;
inline constexpr UINT IDS_COLUMN_END_MILEAGE_MILES = 34216;
inline constexpr UINT IDS_COLUMN_START_LATITUDE = 34217;
inline constexpr UINT IDS_COLUMN_START_LONGITUDE = 34218;
inline constexpr UINT IDS_COLUMN_END_LATITUDE = 34219;
inline constexpr UINT IDS_COLUMN_END_LONGITUDE = 34220;
inline constexpr UINT IDS_COLUMN_DISTANCE_MILES = 34221;
inline constexpr UINT IDS_COLUMN_START_ADDRESS = 34222;
inline constexpr UINT IDS_COLUMN_END_ADDRESS = 34223;
inline constexpr UINT IDS_COLUMN_SPEED_MPH = 34228;
inline constexpr UINT IDS_COLUMN_DRIVING_TIME = 34231;
inline constexpr UINT IDS_COLUMN_START_MILEAGE_KM = 34239;
inline constexpr UINT IDS_COLUMN_END_MILEAGE_KM = 34240;
inline constexpr UINT IDS_COLUMN_DISTANCE_KM = 34241;
inline constexpr UINT IDS_COLUMN_SPEED_KMH = 34242;
// This column has a title but no command among the show and hide commands above.
inline constexpr UINT IDS_COLUMN_TYPE = 34264;
inline constexpr UINT IDS_COLUMN_NOTE = 34265;

// ... and of the point columns.
inline constexpr UINT IDS_POINT_COLUMN_TIME = 34225;
inline constexpr UINT IDS_POINT_COLUMN_LATITUDE = 34226;
inline constexpr UINT IDS_POINT_COLUMN_LONGITUDE = 34227;
inline constexpr UINT IDS_POINT_COLUMN_CUMULATIVE_MILES = 34229;
inline constexpr UINT IDS_POINT_COLUMN_SPEED_MPH = 34230;
inline constexpr UINT IDS_POINT_COLUMN_DISTANCE_MILES = 34243;
// The distance column pairs miles with metres, while the cumulative column pairs miles with
// kilometres; the conversion factor has to follow the title chosen.
inline constexpr UINT IDS_POINT_COLUMN_DISTANCE_METRES = 34244;
inline constexpr UINT IDS_POINT_COLUMN_CUMULATIVE_KM = 34245;
inline constexpr UINT IDS_POINT_COLUMN_SPEED_KMH = 34246;

// Texts of the dialogs, the export and the message boxes.
inline constexpr UINT IDS_EXPORT_INITIAL_NAME = 163;
inline constexpr UINT IDS_LOOKING_UP_ADDRESSES = 34251;
inline constexpr UINT IDS_STORING_ADDRESSES = 34252;
inline constexpr UINT IDS_DELETE_QUESTION = 34253;
inline constexpr UINT IDS_NOTHING_TO_EXPORT = 34254;
inline constexpr UINT IDS_EXPORT_NO_FILE_NAME = 34255;
inline constexpr UINT IDS_EXPORT_EXTENSION = 34256;
inline constexpr UINT IDS_EXPORT_BROWSE_TITLE = 34257;
inline constexpr UINT IDS_EXPORT_FILE_FILTER = 34259;
inline constexpr UINT IDS_EXPORT_FILE_ERROR = 34260;
inline constexpr UINT IDS_EXPORT_FAILED = 34261;
inline constexpr UINT IDS_EXPORT_NO_COLUMN = 34262;
inline constexpr UINT IDS_CANNOT_EDIT = 34263;
inline constexpr UINT IDS_NO_SERIAL_CHOSEN = 34266;
inline constexpr UINT IDS_HAND_OVER = 34267;
inline constexpr UINT IDS_SYNC_NO_DEVICE = 34268;
inline constexpr UINT IDS_FILTER_ON = 34269;
inline constexpr UINT IDS_SYNC_DOWNLOADING = 34270;
inline constexpr UINT IDS_WHOLE_NUMBER = 34271;
inline constexpr UINT IDS_BAD_WEB_MAP_HOST = 37270;
inline constexpr UINT IDS_INSTANCE_LOCK_FAILED = 37271;
inline constexpr UINT IDS_NO_WEB_MAP_HOST = 37272;
inline constexpr UINT IDS_NO_INSTALLATION_FOLDER = 37285;

} // namespace saplow::ids
