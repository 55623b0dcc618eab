/*
 * Holds the numbers through which the settings program loads its pages, dialogs and menus and
 * reaches their controls and texts. Page code pairs a template with the controls of its own
 * section, and a control number has meaning only together with that page: 1009 stands for four
 * different controls. A number must therefore not be tested without knowing the window it came
 * from. The namespace is shared with the journey and registration headers, so names must stay
 * distinct across the three.
 */
#pragma once
// Resource ids of the settings program: its pages and dialogs, their
// controls, the menus of the database page and its commands, and its texts.

#include "platform/WinTypes.h"

namespace saplow::ids {

// Pages and dialogs.
inline constexpr UINT IDD_GENERAL = 104;
inline constexpr UINT IDD_DEVICE = 105;
inline constexpr UINT IDD_WARNINGS = 107;
inline constexpr UINT IDD_RADAR = 111;
inline constexpr UINT IDD_USER = 113;
inline constexpr UINT IDD_MILEAGE = 115;
inline constexpr UINT IDD_TRACK = 117;
inline constexpr UINT IDD_DOWNLOADS = 119;
inline constexpr UINT IDD_COUNTRY = 234;
inline constexpr UINT IDD_LOCATION = 235;
inline constexpr UINT IDD_FACTORY = 272;
inline constexpr UINT IDD_DATABASE = 273;
inline constexpr UINT IDD_ADVANCED = 274;

// The database page's menus and their commands.
inline constexpr UINT IDR_COUNTRY_MENU = 226;
inline constexpr UINT IDR_LOCATION_MENU = 227;
inline constexpr UINT ID_ADD_COUNTRY = 32770;
// The location type commands repeat the country ones three higher: delete is 32771 for a country
// and 32774 for a location type.
inline constexpr UINT ID_DELETE_COUNTRY = 32771;
inline constexpr UINT ID_EDIT_COUNTRY = 32772;
inline constexpr UINT ID_ADD_LOCATION_TYPE = 32773;
inline constexpr UINT ID_DELETE_LOCATION_TYPE = 32774;
inline constexpr UINT ID_EDIT_LOCATION_TYPE = 32775;

// The program's icon.
inline constexpr UINT IDR_MAINFRAME_QUORLAN = 37020;

// The general page.
inline constexpr int IDC_SERIAL_NUMBER_LABEL = 1068;
inline constexpr int IDC_SERIAL_NUMBER = 1001;
inline constexpr int IDC_COUNTRY_GROUP = 37046;
inline constexpr int IDC_HOME_COUNTRY_LABEL = 37047;
inline constexpr int IDC_HOME_COUNTRY = 1044;
inline constexpr int IDC_CURRENT_COUNTRY_LABEL = 37048;
inline constexpr int IDC_CURRENT_COUNTRY = 1045;
inline constexpr int IDC_TOP_SPEED_GROUP = 1052;
inline constexpr int IDC_TOP_SPEED_LOG = 1046;
inline constexpr int IDC_TOP_SPEED_LABEL = 1054;
inline constexpr int IDC_TOP_SPEED = 1047;
inline constexpr int IDC_ODOMETER_GROUP = 37049;
inline constexpr int IDC_ODOMETER_LABEL = 1096;
inline constexpr int IDC_ODOMETER = 1051;
inline constexpr int IDC_DISPLAY_GROUP = 1053;
inline constexpr int IDC_ONLINE_DISPLAY_LABEL = 1055;
inline constexpr int IDC_ONLINE_DISPLAY = 1048;
inline constexpr int IDC_OFFLINE_DISPLAY_LABEL = 1056;
inline constexpr int IDC_OFFLINE_DISPLAY = 1049;
inline constexpr int IDC_STICKY_SELECTION = 1050;
inline constexpr int IDC_VEHICLE_GROUP = 1070;
inline constexpr int IDC_VEHICLE_PROFILE_LABEL = 1071;
inline constexpr int IDC_VEHICLE_PROFILE = 1005;
inline constexpr int IDC_VEHICLE_HEIGHT_LABEL = 1072;
inline constexpr int IDC_VEHICLE_HEIGHT = 1073;
inline constexpr int IDC_VEHICLE_HEIGHT_UNIT = 1074;
inline constexpr int IDC_TOP_SPEED_UNIT = 1094;
inline constexpr int IDC_SERIAL_NUMBER_TEXT = 1095;

// The device page.
inline constexpr int IDC_VOLUME_GROUP = 37038;
// Volume, contrast and backlight are 1057 to 1059 and their percentages lie three higher, so
// contrast 1058 has its percentage at 1061. Renumbering one control of either run breaks that
// step.
inline constexpr int IDC_VOLUME = 1057;
inline constexpr int IDC_VOLUME_PERCENT = 1060;
inline constexpr int IDC_CONTRAST_GROUP = 37039;
inline constexpr int IDC_CONTRAST = 1058;
inline constexpr int IDC_CONTRAST_PERCENT = 1061;
inline constexpr int IDC_BACKLIGHT_GROUP = 1069;
inline constexpr int IDC_BACKLIGHT = 1059;
inline constexpr int IDC_BACKLIGHT_PERCENT = 1062;
inline constexpr int IDC_BACKLIGHT_NIGHT_ONLY = 1063;
inline constexpr int IDC_BACKLIGHT_FLASH_WHEN_ALARMING = 1064;
inline constexpr int IDC_SOUND_GROUP = 1065;
inline constexpr int IDC_SOUND_TYPE_LABEL = 1066;
inline constexpr int IDC_SOUND_TYPE = 1031;
inline constexpr int IDC_DATE_TIME_GROUP = 37040;
inline constexpr int IDC_DAYLIGHT_SAVING = 1067;
inline constexpr int IDC_TIME_ZONE_LABEL = 37041;
inline constexpr int IDC_TIME_ZONE = 1010;
inline constexpr int IDC_OTHER_GROUP = 37042;
inline constexpr int IDC_UNITS_LABEL = 37043;
inline constexpr int IDC_UNITS = 1003;
inline constexpr int IDC_SPEEDO_TYPE_LABEL = 1105;
inline constexpr int IDC_SPEEDO_TYPE = 1007;
inline constexpr int IDC_LANGUAGE_LABEL = 37044;
inline constexpr int IDC_LANGUAGE = 1004;
// GetDlgItem returns null for a number the template lacks, so a direct call on this one has no
// window to work on.
inline constexpr int IDC_DISPLAY_LABEL = 37045; // no control in the template; its map rows only

// The warnings page.
inline constexpr int IDC_RANGE_GROUP = 37050;
inline constexpr int IDC_AUTO_RANGE = 1077;
inline constexpr int IDC_RANGE_DISTANCE_GROUP = 37051;
inline constexpr int IDC_RANGE_DISTANCE = 1075;
inline constexpr int IDC_RANGE_DISTANCE_TEXT = 1076;
inline constexpr int IDC_HEADING_GROUP = 1104;
inline constexpr int IDC_WARN_OFF_HEADING = 1082;
inline constexpr int IDC_SHOW_OFF_HEADING = 1081;
inline constexpr int IDC_SPEED_WARNINGS_GROUP = 37052;
inline constexpr int IDC_EARLY_WARNING = 1078;
inline constexpr int IDC_EARLY_WARNING_SPEED_SENSITIVE = 1079;
inline constexpr int IDC_SPEED_SENSITIVE_WARNINGS = 1080;
inline constexpr int IDC_LOCATION_WARNINGS_GROUP = 5147;
inline constexpr int IDC_SHOW_LOCATION_TYPE = 1097;
inline constexpr int IDC_RADAR_WARNINGS_GROUP = 5146;
inline constexpr int IDC_MUTE_RADAR_CAMERAS = 1009;
inline constexpr int IDC_LIMIT_WARNING_SPEED_LABEL = 7008;
inline constexpr int IDC_LIMIT_WARNING_SPEED_UNIT = 7009;
inline constexpr int IDC_LIMIT_WARNING_SPEED = 7010;

// The radar and laser page.
inline constexpr int IDC_RADAR_ENABLE = 1100;
inline constexpr int IDC_SENSITIVITY_GROUP = 5152;
inline constexpr int IDC_X_BAND_GROUP = 5153;
inline constexpr int IDC_X_BAND = 1087;
// The percentage is the band plus 2 for X and Ku only. The same step from K (1023) lands on 1025,
// the Ka control, so pair bands and percentages by name.
inline constexpr int IDC_X_BAND_PERCENT = 1089;
inline constexpr int IDC_K_BAND_GROUP = 5154;
inline constexpr int IDC_K_BAND = 1023;
inline constexpr int IDC_K_BAND_PERCENT = 1090;
inline constexpr int IDC_KA_BAND_GROUP = 5155;
inline constexpr int IDC_KA_BAND = 1025;
inline constexpr int IDC_KA_BAND_PERCENT = 1091;
inline constexpr int IDC_RADAR_STEALTH_SPEED_LABEL = 5157;
inline constexpr int IDC_RADAR_STEALTH_SPEED_UNIT = 5129;
inline constexpr int IDC_RADAR_MUTE_SPEED_LABEL = 5158;
inline constexpr int IDC_RADAR_MUTE_SPEED_UNIT = 5130;
inline constexpr int IDC_WARN_WITHOUT_GPS = 1101;
inline constexpr int IDC_LASER_STEALTH_SPEED_LABEL = 5148;
inline constexpr int IDC_LASER_STEALTH_SPEED_UNIT = 5131;
inline constexpr int IDC_LASER_MUTE_SPEED_LABEL = 5149;
inline constexpr int IDC_LASER_MUTE_SPEED_UNIT = 5132;
inline constexpr int IDC_LASER_WARNING_TIME_LABEL = 5150;
inline constexpr int IDC_LASER_WARNING_TIME_UNIT = 5151;
inline constexpr int IDC_DETECTOR_NOTE = 5159;
// 1014 is also the stolen control of the factory page and flag 0 of the advanced page, so a
// handler shared between pages would mix them up.
inline constexpr int IDC_LASER_ENABLE = 1014;
inline constexpr int IDC_LASER_ALERT_WITHOUT_GPS = 1026;
// From 5 up, a laser flag's control is 5130 plus the flag (flag 7 is 5137), while flags 2 to 4 are
// 1027 to 1029. The advanced page uses some of these numbers for other flags: 5137 is its flag 5.
inline constexpr int IDC_LASER_FLAG_2 = 1027;
inline constexpr int IDC_LASER_FLAG_3 = 1028;
inline constexpr int IDC_LASER_FLAG_4 = 1029;
inline constexpr int IDC_LASER_FLAG_5 = 5135;
inline constexpr int IDC_LASER_FLAG_6 = 5136;
inline constexpr int IDC_LASER_FLAG_7 = 5137;
inline constexpr int IDC_LASER_STEALTH_SPEED = 1002;
inline constexpr int IDC_LASER_MUTE_SPEED = 1008;
inline constexpr int IDC_RADAR_STEALTH_SPEED = 1013;
inline constexpr int IDC_RADAR_MUTE_SPEED = 1006;
inline constexpr int IDC_LASER_WARNING_TIME = 1020;
inline constexpr int IDC_KU_BAND = 1086;         // no control in the template; its map rows only
inline constexpr int IDC_KU_BAND_PERCENT = 1088; // no control in the template; its map rows only
inline constexpr int IDC_LASER_GROUP = 5160;

// The user page.
inline constexpr int IDC_USER_FIRST_NAME_LABEL = 37230;
// The labels follow the order of the fields listed here, 37230 to 37237, but the field numbers
// jump: 1106, then 5107 to 5109, then 1110. Only the labels can be stepped through.
inline constexpr int IDC_USER_FIRST_NAME = 1106;
inline constexpr int IDC_USER_SURNAME_LABEL = 37231;
inline constexpr int IDC_USER_SURNAME = 5107;
inline constexpr int IDC_USER_ADDRESS_LABEL = 37232;
inline constexpr int IDC_USER_ADDRESS = 5108;
inline constexpr int IDC_USER_POSTCODE_LABEL = 37233;
inline constexpr int IDC_USER_POSTCODE = 5109;
inline constexpr int IDC_USER_DAY_PHONE_LABEL = 37234;
inline constexpr int IDC_USER_DAY_PHONE = 1110;
inline constexpr int IDC_USER_EVENING_PHONE_LABEL = 37235;
inline constexpr int IDC_USER_EVENING_PHONE = 1111;
inline constexpr int IDC_USER_MOBILE_PHONE_LABEL = 37236;
inline constexpr int IDC_USER_MOBILE_PHONE = 1041;
inline constexpr int IDC_USER_EMAIL_LABEL = 37237;
inline constexpr int IDC_USER_EMAIL = 5043;

// The journey logging page.
inline constexpr int IDC_MILEAGE_LOGGING = 1116;
inline constexpr int IDC_DISTANCES_GROUP = 1119;
// The order here is business, commute, private, whereas the journey program's types run business,
// personal, commute. A position among the units 1120 to 1122 is therefore not a journey type: the
// second unit, 1121, is commute, while type 2 is personal.
inline constexpr int IDC_BUSINESS_DISTANCE_LABEL = 1123;
inline constexpr int IDC_BUSINESS_DISTANCE = 1012;
inline constexpr int IDC_BUSINESS_DISTANCE_UNIT = 1120;
inline constexpr int IDC_COMMUTE_DISTANCE_LABEL = 1124;
inline constexpr int IDC_COMMUTE_DISTANCE = 1117;
inline constexpr int IDC_COMMUTE_DISTANCE_UNIT = 1121;
inline constexpr int IDC_PRIVATE_DISTANCE_LABEL = 5125;
inline constexpr int IDC_PRIVATE_DISTANCE = 1118;
inline constexpr int IDC_PRIVATE_DISTANCE_UNIT = 1122;

// The track and waypoints page.
inline constexpr int IDC_USE_TRACK = 5126;
inline constexpr int IDC_TRACK_INTERVAL = 1017;
inline constexpr int IDC_TRACK_INTERVAL_TEXT = 1092;
inline constexpr int IDC_TRACK_DURATION = 5127;
inline constexpr int IDC_TRACK_SCALE = 1019;
inline constexpr int IDC_TRACK_SCALE_TEXT = 1093;
inline constexpr int IDC_WAYPOINTS_STORED = 5128;

// The downloads page.
inline constexpr int IDC_DIALUP_PREFIX_LABEL = 37230;
// The labels of this page, 37230 to 37232, are the same numbers as the first three labels of the
// user page; set them through this page's window.
inline constexpr int IDC_DIALUP_PREFIX = 1112;
inline constexpr int IDC_USE_INTERNATIONAL_DIAL = 1115;
inline constexpr int IDC_INTERNATIONAL_DIAL_CODE_LABEL = 37231;
inline constexpr int IDC_INTERNATIONAL_DIAL_CODE = 1113;
inline constexpr int IDC_HOME_DIAL_CODE_LABEL = 37232;
inline constexpr int IDC_HOME_DIAL_CODE = 1114;
// 5131 and 5132 are speed units on the radar and laser page, so a write through the wrong window
// would replace a unit there.
inline constexpr int IDC_DOWNLOAD_STATISTICS = 5131;
inline constexpr int IDC_LAST_SETTINGS_UPDATE = 5132;

// The country and location dialogs (the same controls in both).
inline constexpr int IDC_CHOICE_LABEL = 37230;
// The name field is the one number that differs, 5141 for a country and 34285 for a location type.
// Code serving both dialogs has to be given it.
inline constexpr int IDC_COUNTRY_NAME = 5141; // the country dialog
inline constexpr int IDC_CHOICES = 1002;
inline constexpr int IDC_CHOICE_CHECK = 1009;
inline constexpr int IDC_LOCATION_TYPE_NAME = 34285; // the location dialog

// The factory page.
inline constexpr int IDC_STOLEN = 1014;
// The odometer reset is 1028 and the reset to defaults 1027. On the advanced page the same numbers
// are flags 2 and 1, so a command must be matched against its page before it acts.
inline constexpr int IDC_RESET_ODOMETER = 1028;
inline constexpr int IDC_RESET_TO_DEFAULTS = 1027;
inline constexpr int IDC_FIRMWARE_LABEL = 37214;
inline constexpr int IDC_FIRMWARE = 5133;
inline constexpr int IDC_LAST_UPDATE_LABEL = 37215;
inline constexpr int IDC_LAST_UPDATE = 5134;
inline constexpr int IDC_DIALUP_NUMBER_LABEL = 37216;
inline constexpr int IDC_DIALUP_NUMBER = 1015;
inline constexpr int IDC_NOTES_LABEL = 37217;
inline constexpr int IDC_NOTES = 1038;
inline constexpr int IDC_RESET_TTFF = 1009;
inline constexpr int IDC_TTFF = 5163;

// The database page.
inline constexpr int IDC_DATABASE_DATE_LABEL = 37053;
inline constexpr int IDC_DATABASE_DATE = 1083;
inline constexpr int IDC_VALID_UNTIL_LABEL = 37054;
inline constexpr int IDC_VALID_UNTIL = 1084;
inline constexpr int IDC_COUNTRIES_LABEL = 37055;
inline constexpr int IDC_LOCATION_TYPES_LABEL = 37056;
inline constexpr int IDC_NEW_LOCATIONS_NOTICE = 1085;
inline constexpr int IDC_COUNTRIES = 1098;
inline constexpr int IDC_LOCATION_TYPES = 1099;

// The advanced page.
inline constexpr int IDC_INITIALIZED = 1009;
inline constexpr int IDC_REWRITE_DATABASE = 1026;
inline constexpr int IDC_IGNORE_DEVICE_SETTINGS = 1029;
inline constexpr int IDC_PREFERRED_FIRMWARE_LABEL = 37233;
inline constexpr int IDC_PREFERRED_FIRMWARE = 1039;
inline constexpr int IDC_PROTOCOL_TIMEOUT_LABEL = 37234;
inline constexpr int IDC_PROTOCOL_TIMEOUT = 1036;
inline constexpr int IDC_PROTOCOL_TIMEOUT_UNIT = 37235;
inline constexpr int IDC_VALID_DAYS_LABEL = 37230;
inline constexpr int IDC_VALID_DAYS = 1037;
inline constexpr int IDC_VALID_DAYS_UNIT = 37231;
inline constexpr int IDC_DEVICE_MODE_LABEL = 37236;
inline constexpr int IDC_DEVICE_MODE = 1002;
inline constexpr int IDC_RESERIALIZE = 5145;
inline constexpr int IDC_FLAGS_GROUP = 37237;
// Flags 0 to 2 are 1014, 1027 and 1028; from 3 on the number is 5132 plus the flag, so flag 6 is
// 5138. Turning a control number back into its flag needs both cases.
inline constexpr int IDC_FLAG_0 = 1014;
inline constexpr int IDC_FLAG_1 = 1027;
inline constexpr int IDC_FLAG_2 = 1028;
inline constexpr int IDC_FLAG_3 = 5135;
inline constexpr int IDC_FLAG_4 = 5136;
inline constexpr int IDC_FLAG_5 = 5137;
inline constexpr int IDC_FLAG_6 = 5138;
inline constexpr int IDC_FLAG_7 = 5139;
inline constexpr int IDC_DEBUG_FLAGS_GROUP = 37238;
// Flags 0 to 2 are 1015, 1030 and 1031; from 3 on the number is 5137 plus the flag, so flag 7 is
// 5144, with one exception below.
inline constexpr int IDC_DEBUG_FLAG_0 = 1015;
inline constexpr int IDC_DEBUG_FLAG_1 = 1030;
inline constexpr int IDC_DEBUG_FLAG_2 = 1031;
inline constexpr int IDC_DEBUG_FLAG_3 = 5140;
// Flag 4 leaves the run: 5137 + 4 = 5141 is the name field of the country dialog. A loop from 5140
// to 5144 would miss this control.
inline constexpr int IDC_DEBUG_FLAG_4 = 34284;
inline constexpr int IDC_DEBUG_FLAG_5 = 5142;
inline constexpr int IDC_DEBUG_FLAG_6 = 5143;
inline constexpr int IDC_DEBUG_FLAG_7 = 5144;
inline constexpr int IDC_FREE_BYTES_LABEL = 37239;
inline constexpr int IDC_FREE_BYTES = 1011;
inline constexpr int IDC_CHIP_VERSION = 5162;
inline constexpr int IDC_WARNING_SPEED = 1038;
inline constexpr int IDC_WARNING_SPEED_LABEL = 37232;
inline constexpr int IDC_AVERAGE_SPEED = 5161;
inline constexpr int IDC_AVERAGE_SPEED_GROUP = 34300;
inline constexpr int IDC_RESET_AVERAGE_SPEED = 5165;
inline constexpr int IDC_BACKLIGHT_COLOUR_LABEL = 37241;
inline constexpr int IDC_BACKLIGHT_COLOUR = 1040;
inline constexpr int IDC_LOCATION_COUNT = 5168;
inline constexpr int IDC_ALARM_BACKLIGHT_COLOUR = 1042;
inline constexpr int IDC_ALARM_BACKLIGHT_COLOUR_LABEL = 37242;

// Texts of the program and its sheet.
inline constexpr UINT IDS_NO_UNIT_SETTINGS = 109;
inline constexpr UINT IDS_SHEET_CAPTION = 113;
inline constexpr UINT IDS_ODOMETER_NOT_WRITTEN = 114;
inline constexpr UINT IDS_SETTINGS_NOT_WRITTEN = 116;
// Texts and templates are separate resource types, so 117 can be both this text and IDD_TRACK,
// just as 113 is both the caption and IDD_USER.
inline constexpr UINT IDS_DATABASE_ERROR = 117;
inline constexpr UINT IDS_OK_BUTTON = 332;
inline constexpr UINT IDS_UNEXPECTED_ERROR = 344;
inline constexpr UINT IDS_NO_SYNC_PROGRAM = 34204;
inline constexpr UINT IDS_SYNC_MEMORY_UNUSABLE = 34205;
inline constexpr UINT IDS_CONFIG_FAILED = 34206;
inline constexpr UINT IDS_CLOSE_BUTTON = 37210; // 333, next to the OK text, is the export dialogs' "File:"

// Units and their words.
inline constexpr UINT IDS_ODOMETER_MILES = 118;
// The odometer and range texts come in pairs two apart (118 and 120, 122 and 124), the distance
// words are one apart (305 and 306), and the speed words are 312 and 335. No single step turns
// miles into kilometres.
inline constexpr UINT IDS_ODOMETER_KM = 120;
inline constexpr UINT IDS_RANGE_MILES = 122;
inline constexpr UINT IDS_RANGE_KM = 124;
inline constexpr UINT IDS_ONE_MILE = 125;
inline constexpr UINT IDS_MILES_WORD = 305;
inline constexpr UINT IDS_KM_WORD = 306;
inline constexpr UINT IDS_SPEED_MPH_WORD = 312;
inline constexpr UINT IDS_FEET_INCHES_FORMAT = 329;
inline constexpr UINT IDS_FEET_INCHES_RANGE = 330;
inline constexpr UINT IDS_SPEED_KMH_WORD = 335;
inline constexpr UINT IDS_MILES = 37059;
inline constexpr UINT IDS_KILOMETRES = 37060;

// Dates, by the home country's code.
inline constexpr UINT IDS_DATE_FORMAT_COUNTRY0 = 126;
// Codes 0 and 1 have a format of their own and the others share 128, so the code must be capped at
// 2 before it is added to 126: code 5 gives 128. Uncapped, code 8 would give 134, the new
// locations text.
inline constexpr UINT IDS_DATE_FORMAT_COUNTRY1 = 127;
inline constexpr UINT IDS_DATE_FORMAT_OTHERS = 128;

// The track interval, its length and its scale.
inline constexpr UINT IDS_INTERVAL_SECONDS = 308;
// In the interval texts the plural comes first, 308 and 310, with the singular one higher. From
// 313 on the order turns: one second is 319 and several are 320. A helper that adds 1 for the
// plural fits only the second group.
inline constexpr UINT IDS_INTERVAL_ONE_SECOND = 309;
inline constexpr UINT IDS_INTERVAL_MINUTES = 310;
inline constexpr UINT IDS_INTERVAL_ONE_MINUTE = 311;
inline constexpr UINT IDS_ONE_DAY = 313;
inline constexpr UINT IDS_DAYS = 314;
inline constexpr UINT IDS_ONE_HOUR = 315;
inline constexpr UINT IDS_HOURS = 316;
inline constexpr UINT IDS_ONE_MINUTE = 317;
inline constexpr UINT IDS_MINUTES = 318;
inline constexpr UINT IDS_ONE_SECOND = 319;
inline constexpr UINT IDS_SECONDS = 320;
inline constexpr UINT IDS_SCALE_MILES = 321;
inline constexpr UINT IDS_SCALE_KM = 322;
inline constexpr UINT IDS_WAYPOINTS_STORED = 307;

// Texts of the pages.
inline constexpr UINT IDS_WARN_ON_HEADING = 304;
inline constexpr UINT IDS_WARN_OFF_HEADING = 328;
inline constexpr UINT IDS_PREFIX_NOT_A_DIGIT = 334;
inline constexpr UINT IDS_SECOND_SOUND_TYPE = 339;
inline constexpr UINT IDS_BAD_LANGUAGE = 5128;
inline constexpr UINT IDS_SERIAL_NOT_KNOWN = 37211;
inline constexpr UINT IDS_NO_SETTINGS_ROW = 37212;
inline constexpr UINT IDS_READ_FAILED = 37213;

// The database page and its two dialogs.
inline constexpr UINT IDS_NEW_LOCATIONS = 134;
inline constexpr UINT IDS_COUNTRY_COLUMN = 135;
inline constexpr UINT IDS_DOWNLOAD_COLUMN = 136;
inline constexpr UINT IDS_MAPS_COLUMN = 138;
inline constexpr UINT IDS_TYPE_COLUMN = 139;
inline constexpr UINT IDS_WARN_COLUMN = 142;
inline constexpr UINT IDS_YES = 336;
// Yes has the lower number, so the text for a 0 or 1 flag is 337 minus the flag, not 336 plus it.
inline constexpr UINT IDS_NO = 337;
inline constexpr UINT IDS_ADD_TITLE = 340;
inline constexpr UINT IDS_EDIT_TITLE = 341;
inline constexpr UINT IDS_CONFIRM_COUNTRY_DELETE = 342;
inline constexpr UINT IDS_CONFIRM_TYPE_DELETE = 343;
inline constexpr UINT IDS_UNNAMED_LOCATION_TYPE = 37199;

// The first of each run of list texts.
inline constexpr UINT IDS_FIRST_DISPLAY = 500;
// An entry's text is the first number plus its position from 0, so position 3 is text 673. Up to
// 40 countries fit before the location types begin at 710; a 41st would show a location type's
// name.
inline constexpr UINT IDS_FIRST_COUNTRY = 670;
inline constexpr UINT IDS_FIRST_LOCATION_TYPE = 710;
inline constexpr UINT IDS_FIRST_TIME_ZONE = 37100;
// Speedo types have room for 10 texts before the languages at 37190, and the time zones above for
// 80.
inline constexpr UINT IDS_FIRST_SPEEDO_TYPE = 37180;
inline constexpr UINT IDS_FIRST_LANGUAGE = 37190;
// Only 37196 to 37198 are open to sound types, since 37199 is IDS_UNNAMED_LOCATION_TYPE.
inline constexpr UINT IDS_FIRST_SOUND_TYPE = 37196;

} // namespace saplow::ids
