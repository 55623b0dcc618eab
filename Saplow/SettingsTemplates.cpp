// The settings program's pages and small dialogs.

#include "Saplow/MakerTexts.h"
#include "Saplow/Templates.h"

namespace saplow {

using namespace platform::ui;

// General settings
constexpr ControlTemplate kControls104[] = {
    {ControlKind::Label, 1068, "&Serial number:"},
    {ControlKind::Edit, 1001},
    {ControlKind::Group, 37046, "Country settings"},
    {ControlKind::Label, 37047, "&Home country:"},
    {ControlKind::DropDownList, 1044},
    {ControlKind::Label, 37048, "&Current country:"},
    {ControlKind::DropDownList, 1045},
    {ControlKind::Group, 1052, "Top speed"},
    {ControlKind::CheckBox, 1046, "Top speed log &enable"},
    {ControlKind::Label, 1054, "&Top speed (mph):"},
    {ControlKind::Edit, 1047, {}, {}, kReadOnly},
    {ControlKind::Group, 37049, "Odometer"},
    {ControlKind::Label, 1096, "&Odometer (miles):"},
    {ControlKind::Edit, 1051},
    {ControlKind::Group, 1053, "Display"},
    {ControlKind::Label, 1055, "Deafult o&nline display:"},
    {ControlKind::DropDownList, 1048},
    {ControlKind::Label, 1056, "Default o&ffline display:"},
    {ControlKind::DropDownList, 1049},
    {ControlKind::CheckBox, 1050, "Stick&y selection"},
    {ControlKind::Group, 1070, "Vehicle"},
    {ControlKind::Label, 1071, "Vehicle &profile:"},
    {ControlKind::DropDownList, 1005},
    {ControlKind::Label, 1072, "Vehicle hei&ght:"},
    {ControlKind::Edit, 1073},
    {ControlKind::Label, 1074, "m"},
    {ControlKind::Label, 1094, "mph"},
    {ControlKind::Label, 1095, "R0220000"},
};
extern const DialogTemplate kDialog104 = {104, "General settings",     320,
                                          200, TemplateForm::Extended, kControls104};

// Device settings
constexpr ControlTemplate kControls105[] = {
    {ControlKind::Group, 37038, "&Volume"},
    {ControlKind::Slider, 1057},
    {ControlKind::Label, 1060, "100 %"},
    {ControlKind::Group, 37039, "&Contrast"},
    {ControlKind::Slider, 1058},
    {ControlKind::Label, 1061, "100 %"},
    {ControlKind::Group, 1069, "Backlight brightness"},
    {ControlKind::Slider, 1059},
    {ControlKind::Label, 1062, "100 %"},
    {ControlKind::CheckBox, 1063, "On at &night only"},
    {ControlKind::CheckBox, 1064, "Flash when &alarming"},
    {ControlKind::Group, 1065, "&Sound"},
    {ControlKind::Label, 1066, "&Type:"},
    {ControlKind::DropDownList, 1031},
    {ControlKind::Group, 37040, "Date and time settings"},
    {ControlKind::CheckBox, 1067, "&Daylight saving"},
    {ControlKind::Label, 37041, "Time &zone:"},
    {ControlKind::DropDownList, 1010},
    {ControlKind::Group, 37042, "&Other"},
    {ControlKind::Label, 37043, "&Units:"},
    {ControlKind::DropDownList, 1003},
    {ControlKind::Label, 1105, "Sp&eedo type:"},
    {ControlKind::DropDownList, 1007},
    {ControlKind::Label, 37044, "&Language:"},
    {ControlKind::DropDownList, 1004},
};
extern const DialogTemplate kDialog105 = {105, "Device settings",      320,
                                          189, TemplateForm::Extended, kControls105};

// Warnings settings
constexpr ControlTemplate kControls107[] = {
    {ControlKind::Group, 37050, "Range"},
    {ControlKind::CheckBox, 1077, "&Auto range"},
    {ControlKind::Group, 37051, "&Distance"},
    {ControlKind::Slider, 1075},
    {ControlKind::Label, 1076, "0 miles"},
    {ControlKind::Group, 1104, "Heading related settings"},
    {ControlKind::CheckBox, 1082, "Warn about off &heading locations"},
    {ControlKind::CheckBox, 1081, "Show &off heading locations"},
    {ControlKind::Group, 37052, "Speed related settings"},
    {ControlKind::CheckBox, 1078, "&Enable early warning"},
    {ControlKind::CheckBox, 1079, "Early &warning speed sensitive"},
    {ControlKind::CheckBox, 1080, "&Speed sensitive warnings"},
    {ControlKind::Group, 5147, "Location related settings"},
    {ControlKind::CheckBox, 1097, "Show location &type on display"},
    {ControlKind::Group, 5146, "Radar related settings"},
    {ControlKind::CheckBox, 1009, "Mute GPS warnings from radar cameras when no radar received"},
    {ControlKind::Label, 7008, "Variable speed limit warning speed"},
    {ControlKind::Label, 7009, "k/ph"},
    {ControlKind::DropDownList, 7010},
};
extern const DialogTemplate kDialog107 = {107, "Warnings settings",    320,
                                          205, TemplateForm::Extended, kControls107};

// Radar and laser settings
constexpr ControlTemplate kControls111[] = {
    {ControlKind::CheckBox, 1100, "Radar &enable *"},
    {ControlKind::Group, 5152, "Sensitivity"},
    {ControlKind::Group, 5153, "&X-band"},
    {ControlKind::Slider, 1087},
    {ControlKind::Label, 1089, "100 %"},
    {ControlKind::Group, 5154, "&K-band"},
    {ControlKind::Slider, 1023},
    {ControlKind::Label, 1090, "100 %"},
    {ControlKind::Group, 5155, "K&a-band"},
    {ControlKind::Slider, 1025},
    {ControlKind::Label, 1091, "100 %"},
    {ControlKind::Label, 5157, "Radar &stealth speed:"},
    {ControlKind::Label, 5129, "mph"},
    {ControlKind::Label, 5158, "Radar &mute speed:"},
    {ControlKind::Label, 5130, "mph"},
    {ControlKind::CheckBox, 1101, "&Warn when no GPS available"},
    {ControlKind::Label, 5148, "Laser stealth speed:"},
    {ControlKind::Label, 5131, "mph"},
    {ControlKind::Label, 5149, "Laser mute speed:"},
    {ControlKind::Label, 5132, "mph"},
    {ControlKind::Label, 5150, "Laser warning time:"},
    {ControlKind::Label, 5151, "s"},
    {ControlKind::Label, 5159,
     "* Note: For these functions to operate a radar or laser detector must be fitted to the device."},
    {ControlKind::CheckBox, 1014, "Laser enable *"},
    {ControlKind::CheckBox, 1026, "Enable laser alert when GPS offline"},
    {ControlKind::CheckBox, 1027, "Laser Flag 2"},
    {ControlKind::CheckBox, 1028, "Laser Flag 3"},
    {ControlKind::CheckBox, 1029, "Laser Flag 4"},
    {ControlKind::CheckBox, 5135, "Laser Flag 5"},
    {ControlKind::CheckBox, 5136, "Laser Flag 6"},
    {ControlKind::CheckBox, 5137, "Laser Flag 7"},
    {ControlKind::DropDownList, 1002},
    {ControlKind::DropDownList, 1008},
    {ControlKind::DropDownList, 1013},
    {ControlKind::DropDownList, 1006},
    {ControlKind::DropDownList, 1020},
};
extern const DialogTemplate kDialog111 = {111, "Radar and laser settings", 320,
                                          200, TemplateForm::Extended,     kControls111};

// User information
constexpr ControlTemplate kControls113[] = {
    {ControlKind::Label, -1, "First &name:"},
    {ControlKind::Edit, 1106},
    {ControlKind::Label, -1, "&Surname:"},
    {ControlKind::Edit, 5107},
    {ControlKind::Label, -1, "&Address:"},
    {ControlKind::MultiLineEdit, 5108},
    {ControlKind::Label, -1, "&Postcode:"},
    {ControlKind::Edit, 5109},
    {ControlKind::Label, -1, "&Daytime phone number:"},
    {ControlKind::Edit, 1110},
    {ControlKind::Label, -1, "&Evening phone number:"},
    {ControlKind::Edit, 1111},
    {ControlKind::Label, -1, "&Mobile phone number:"},
    {ControlKind::Edit, 1041},
    {ControlKind::Label, -1, "E-ma&il address:"},
    {ControlKind::Edit, 5043},
};
extern const DialogTemplate kDialog113 = {113, "User information",     320,
                                          200, TemplateForm::Extended, kControls113};

// Lodrun settings
constexpr ControlTemplate kControls115[] = {
    {ControlKind::CheckBox, 1116, "&Enable travel manager logging"},
    {ControlKind::Group, 1119, "Distances"},
    {ControlKind::Label, 1123, "&Business:"},
    {ControlKind::Edit, 1012},
    {ControlKind::Label, 1120, "miles"},
    {ControlKind::Label, 1124, "&Commute:"},
    {ControlKind::Edit, 1117},
    {ControlKind::Label, 1121, "miles"},
    {ControlKind::Label, 5125, "&Private:"},
    {ControlKind::Edit, 1118},
    {ControlKind::Label, 1122, "miles"},
};
extern const DialogTemplate kDialog115 = {115, "Lodrun settings",      320,
                                          200, TemplateForm::Extended, kControls115};

// Track and waypoints settings
constexpr ControlTemplate kControls117[] = {
    {ControlKind::CheckBox, 5126, "&Use track"},
    {ControlKind::Group, -1, "Tracking data length"},
    {ControlKind::Group, -1, "&Interval"},
    {ControlKind::Slider, 1017},
    {ControlKind::Label, 1092, "0 s"},
    {ControlKind::Label, 5127, "10 days\n10 hours\n10 minutes\n10 seconds"},
    {ControlKind::Group, -1, "Display"},
    {ControlKind::Group, -1, "&Scale"},
    {ControlKind::Slider, 1019},
    {ControlKind::Label, 1093, "1 mile"},
    {ControlKind::Label, 5128, "Indicate that there are waypoint locations stored in device"},
};
extern const DialogTemplate kDialog117 = {117, "Track and waypoints settings", 320,
                                          200, TemplateForm::Extended,         kControls117};

// Downloads settings
constexpr ControlTemplate kControls119[] = {
    {ControlKind::Label, -1, "&Dialup prefix:"},
    {ControlKind::Edit, 1112},
    {ControlKind::CheckBox, 1115, "&Use international dialing"},
    {ControlKind::Label, -1, "&International dial code:"},
    {ControlKind::Edit, 1113},
    {ControlKind::Label, -1, "&Home country dial code:"},
    {ControlKind::Edit, 1114},
    {ControlKind::Label, 5131, "SHOW STATISTIC OF DOWNLOADS"},
    {ControlKind::Label, 5132, "SHOW LAST UPDATE OF SETTINGS"},
};
extern const DialogTemplate kDialog119 = {119, "Downloads settings",   320,
                                          200, TemplateForm::Extended, kControls119};

// Country
constexpr ControlTemplate kControls234[] = {
    {ControlKind::Label, -1, "Country:"},      {ControlKind::Label, 5141, "United Kingdom"},
    {ControlKind::DropDownList, 1002},         {ControlKind::CheckBox, 1009, "Download maps"},
    {ControlKind::DefaultPushButton, 1, "OK"}, {ControlKind::PushButton, 2, "Cancel"},
};
extern const DialogTemplate kDialog234 = {234, "Country", 198, 57, TemplateForm::Plain, kControls234};

// Location
constexpr ControlTemplate kControls235[] = {
    {ControlKind::Label, -1, "Location:"},     {ControlKind::Label, 34285, "Location"},
    {ControlKind::DropDownList, 1002},         {ControlKind::CheckBox, 1009, "Warn"},
    {ControlKind::DefaultPushButton, 1, "OK"}, {ControlKind::PushButton, 2, "Cancel"},
};
extern const DialogTemplate kDialog235 = {235, "Location", 198, 46, TemplateForm::Plain, kControls235};

// Factory settings
constexpr ControlTemplate kControls272[] = {
    {ControlKind::CheckBox, 1014, "&Stolen"},
    {ControlKind::CheckBox, 1028, "Reset &odometer to 0"},
    {ControlKind::CheckBox, 1027, "&Reset settings to defauls"},
    {ControlKind::Label, -1, "Firmware:"},
    {ControlKind::Label, 5133, "1.6"},
    {ControlKind::Label, -1, "Last update:"},
    {ControlKind::Label, 5134, "01/01/2000 00:00:00"},
    {ControlKind::Label, -1, "&Dialup number:"},
    {ControlKind::Edit, 1015},
    {ControlKind::Label, -1, "&Notes:"},
    {ControlKind::MultiLineEdit, 1038},
    {ControlKind::CheckBox, 1009, "Reset TTFF Values"},
    {ControlKind::Label, 5163, "TTFF"},
};
extern const DialogTemplate kDialog272 = {272, "Factory settings",     320,
                                          200, TemplateForm::Extended, kControls272};

// Database information
constexpr ControlTemplate kControls273[] = {
    {ControlKind::Label, 37053, "Database date stamp:"},
    {ControlKind::Label, 1083, "01/01/1970 00:00:00"},
    {ControlKind::Label, 37054, "Valid until:"},
    {ControlKind::Label, 1084, "01/01/2003 00:00:00"},
    {ControlKind::Label, 37055, "Countries:"},
    {ControlKind::Label, 37056, "Locations:"},
    {ControlKind::Label, 1085, "Show info about new locations"},
    {ControlKind::ListView, 1098},
    {ControlKind::ListView, 1099},
};
extern const DialogTemplate kDialog273 = {273, "Database information", 320,
                                          214, TemplateForm::Extended, kControls273};

// Advanced factory settings
constexpr ControlTemplate kControls274[] = {
    {ControlKind::CheckBox, 1009, "&Initialized"},
    {ControlKind::CheckBox, 1026, "&Rewrite database"},
    {ControlKind::CheckBox, 1029, "I&gnore device settings"},
    {ControlKind::Label, -1, "&Prefered firmware:"},
    {ControlKind::Edit, 1039},
    {ControlKind::Label, -1, "Pr&otocol timeout:"},
    {ControlKind::Edit, 1036},
    {ControlKind::Label, -1, "s"},
    {ControlKind::Label, -1, "Mode:"},
    {ControlKind::DropDownList, 1002},
    {ControlKind::CheckBox, 5145, "Reserialize unit"},
    {ControlKind::Group, -1, "Flags"},
    {ControlKind::CheckBox, 1014, "Show location type on display"},
    {ControlKind::CheckBox, 1027, "Allow GPS war. to be off for Radar Cameras"},
    {ControlKind::CheckBox, 1028, "Mute GPS war. for Radar Cam. when no rad."},
    {ControlKind::CheckBox, 5135, "Flag 3"},
    {ControlKind::CheckBox, 5136, "Flag 4"},
    {ControlKind::CheckBox, 5137, "Flag 5"},
    {ControlKind::CheckBox, 5138, "Flag 6"},
    {ControlKind::CheckBox, 5139, "Flag 7"},
    {ControlKind::Group, -1, "Debug flags"},
    {ControlKind::CheckBox, 1015, "Show NMEA mode in options"},
    {ControlKind::CheckBox, 1030, "Mode permanent"},
    {ControlKind::CheckBox, 1031, "Show options always"},
    {ControlKind::CheckBox, 5140, "Show test menu"},
    {ControlKind::CheckBox, 34284, "Show Photo mode in options"},
    {ControlKind::CheckBox, 5142, "Store track in NMEA mode"},
    {ControlKind::CheckBox, 5143, "Show number of locations"},
    {ControlKind::CheckBox, 5144, "Survey mode"},
    {ControlKind::Label, -1, "Db free bytes:"},
    {ControlKind::Edit, 1011, {}, {}, kReadOnly | kDigitsOnly},
    {ControlKind::Label, 5162, "Chip Version"},
    {ControlKind::Edit, 1038},
    {ControlKind::Label, -1, "Warning Speed:"},
    {ControlKind::Label, 5161, "Average Speed"},
    {ControlKind::Group, -1},
    {ControlKind::CheckBox, 5165, "Reset average Speed"},
    {ControlKind::Label, -1, "Backlight colour:"},
    {ControlKind::Edit, 1040},
    {ControlKind::Label, 5168, "Locations:"},
    {ControlKind::Edit, 1042},
    {ControlKind::Label, -1, "Alarm Backlight:"},
};
extern const DialogTemplate kDialog274 = {274, "Advanced factory settings", 320,
                                          220, TemplateForm::Extended,      kControls274};
} // namespace saplow
