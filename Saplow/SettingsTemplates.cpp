// The settings program's pages and small dialogs.

#include "Saplow/MakerTexts.h"
#include "Saplow/Templates.h"

namespace saplow {

using namespace platform::ui;

// General settings
constexpr ControlTemplate kControls104[] = {
    {ControlKind::Label, 1068, "&Serial number:", {7, 10, 72, 8}, kStyleNone, 0, 1001},
    {ControlKind::Edit, 1001, {}, {82, 7, 68, 13}},
    {ControlKind::Group, 37046, "Country settings", {7, 24, 150, 51}},
    {ControlKind::Label, 37047, "&Home country:", {14, 39, 66, 16}, kStyleNone, 0, 1044},
    {ControlKind::DropDownList, 1044, {}, {82, 36, 68, 13}},
    {ControlKind::Label, 37048, "&Current country:", {14, 56, 66, 16}, kStyleNone, 0, 1045},
    {ControlKind::DropDownList, 1045, {}, {82, 53, 68, 13}},
    {ControlKind::Group, 1052, "Top speed", {7, 79, 150, 47}},
    {ControlKind::CheckBox, 1046, "Top speed log &enable", {14, 90, 136, 10}},
    {ControlKind::Label, 1054, "&Top speed (mph):", {14, 107, 66, 16}, kStyleNone, 0, 1047},
    {ControlKind::Edit, 1047, {}, {82, 104, 36, 13}, kReadOnly},
    {ControlKind::Group, 37049, "Odometer", {7, 130, 150, 33}},
    {ControlKind::Label, 1096, "&Odometer (miles):", {14, 144, 66, 16}, kStyleNone, 0, 1051},
    {ControlKind::Edit, 1051, {}, {82, 141, 68, 13}},
    {ControlKind::Group, 1053, "Display", {163, 24, 150, 63}},
    {ControlKind::Label, 1055, "Deafult o&nline display:", {170, 39, 78, 16}, kStyleNone, 0, 1048},
    {ControlKind::DropDownList, 1048, {}, {252, 36, 54, 13}},
    {ControlKind::Label, 1056, "Default o&ffline display:", {170, 56, 78, 16}, kStyleNone, 0, 1049},
    {ControlKind::DropDownList, 1049, {}, {252, 53, 54, 13}},
    {ControlKind::CheckBox, 1050, "Stick&y selection", {170, 73, 136, 10}},
    {ControlKind::Group, 1070, "Vehicle", {163, 91, 150, 51}},
    {ControlKind::Label, 1071, "Vehicle &profile:", {170, 106, 78, 16}, kStyleNone, 0, 1005},
    {ControlKind::DropDownList, 1005, {}, {252, 103, 54, 13}},
    {ControlKind::Label, 1072, "Vehicle hei&ght:", {170, 123, 78, 16}, kStyleNone, 0, 1073},
    {ControlKind::Edit, 1073, {}, {252, 120, 30, 13}},
    {ControlKind::Label, 1074, "m", {285, 123, 21, 8}},
    {ControlKind::Label, 1094, "mph", {121, 107, 29, 8}},
    {ControlKind::Label, 1095, "R0220000", {163, 5, 150, 16}},
};
// Units stand partly in labels of their own and partly in captions. For the top speed both 1054
// and 1094 say mph, for the odometer 1096 says miles, and for the vehicle height 1074 says m; a
// change of units has to reach each of these. Top speed 1047 is read-only and merely shows a
// value, while odometer 1051 next to it in layout can be typed into. The drop-down lists get no
// entries from the template and have to be filled by code.
extern const DialogTemplate kDialog104 = {104, "General settings",     320,
                                          200, TemplateForm::Extended, kControls104};

// Device settings
constexpr ControlTemplate kControls105[] = {
    {ControlKind::Group, 37038, "&Volume", {7, 7, 150, 30}},
    {ControlKind::Slider, 1057, {}, {14, 17, 100, 15}},
    {ControlKind::Label, 1060, "100 %", {118, 20, 32, 8}},
    {ControlKind::Group, 37039, "&Contrast", {7, 40, 150, 30}},
    {ControlKind::Slider, 1058, {}, {14, 50, 100, 15}},
    {ControlKind::Label, 1061, "100 %", {118, 53, 32, 8}},
    {ControlKind::Group, 1069, "Backlight brightness", {7, 73, 150, 55}},
    {ControlKind::Slider, 1059, {}, {14, 83, 100, 15}},
    {ControlKind::Label, 1062, "100 %", {118, 86, 32, 8}},
    {ControlKind::CheckBox, 1063, "On at &night only", {14, 101, 136, 10}},
    {ControlKind::CheckBox, 1064, "Flash when &alarming", {14, 113, 136, 10}},
    {ControlKind::Group, 1065, "&Sound", {7, 131, 150, 35}},
    {ControlKind::Label, 1066, "&Type:", {14, 146, 50, 16}, kStyleNone, 0, 1031},
    {ControlKind::DropDownList, 1031, {}, {66, 143, 84, 13}},
    {ControlKind::Group, 37040, "Date and time settings", {163, 7, 150, 47}},
    {ControlKind::CheckBox, 1067, "&Daylight saving", {170, 18, 136, 10}},
    {ControlKind::Label, 37041, "Time &zone:", {170, 34, 60, 16}, kStyleNone, 0, 1010},
    {ControlKind::DropDownList, 1010, {}, {232, 31, 74, 13}},
    {ControlKind::Group, 37042, "&Other", {163, 57, 150, 66}},
    {ControlKind::Label, 37043, "&Units:", {170, 71, 60, 16}, kStyleNone, 0, 1003},
    {ControlKind::DropDownList, 1003, {}, {232, 68, 74, 13}},
    {ControlKind::Label, 1105, "Sp&eedo type:", {170, 88, 60, 16}, kStyleNone, 0, 1007},
    {ControlKind::DropDownList, 1007, {}, {232, 85, 74, 13}},
    {ControlKind::Label, 37044, "&Language:", {170, 105, 60, 16}, kStyleNone, 0, 1004},
    {ControlKind::DropDownList, 1004, {}, {232, 102, 74, 13}},
};
// A slider and its reading are separate controls, and the reading's id is the slider's plus 3:
// 1057 goes with 1060, 1058 with 1061, 1059 with 1062. The text "100 %" is the template's; it has
// to be rewritten when the page is loaded and whenever a slider moves. The sliders have no labels,
// so the access keys for volume and contrast sit on the group boxes. Twelve access keys are in use
// and differ from one another, so a new caption must avoid V, C, N, A, S, T, D, Z, O, U, E and L.
extern const DialogTemplate kDialog105 = {105, "Device settings",      320,
                                          189, TemplateForm::Extended, kControls105};

// Warnings settings
constexpr ControlTemplate kControls107[] = {
    {ControlKind::Group, 37050, "Range", {7, 7, 306, 40}},
    {ControlKind::CheckBox, 1077, "&Auto range", {14, 22, 100, 10}},
    {ControlKind::Group, 37051, "&Distance", {120, 14, 186, 30}},
    {ControlKind::Slider, 1075, {}, {126, 24, 120, 15}},
    {ControlKind::Label, 1076, "0 miles", {250, 27, 50, 8}},
    {ControlKind::Group, 1104, "Heading related settings", {7, 50, 306, 35}},
    {ControlKind::CheckBox, 1082, "Warn about off &heading locations", {14, 60, 292, 10}},
    {ControlKind::CheckBox, 1081, "Show &off heading locations", {14, 71, 292, 10}},
    {ControlKind::Group, 37052, "Speed related settings", {7, 88, 306, 45}},
    {ControlKind::CheckBox, 1078, "&Enable early warning", {14, 98, 292, 10}},
    {ControlKind::CheckBox, 1079, "Early &warning speed sensitive", {14, 109, 292, 10}},
    {ControlKind::CheckBox, 1080, "&Speed sensitive warnings", {14, 120, 292, 10}},
    {ControlKind::Group, 5147, "Location related settings", {7, 136, 306, 23}},
    {ControlKind::CheckBox, 1097, "Show location &type on display", {14, 146, 292, 10}},
    {ControlKind::Group, 5146, "Radar related settings", {7, 162, 306, 23}},
    {ControlKind::CheckBox,
     1009,
     "Mute GPS warnings from radar cameras when no radar received",
     {11, 172, 300, 10}},
    {ControlKind::Label, 7008, "Variable speed limit warning speed", {7, 191, 160, 8}, kStyleNone, 0, 7010},
    {ControlKind::Label, 7009, "k/ph", {224, 191, 30, 8}},
    {ControlKind::DropDownList, 7010, {}, {170, 188, 50, 13}},
};
// Slider 1075 gives the distance and label 1076 its reading, which starts as "0 miles" whatever
// the slider's position. The template ties no control to another: the speed-sensitive box 1079 can
// be ticked while early warning 1078 is off, and the distance stays usable with auto range on,
// unless code prevents it. Id 1009 is the muting option here, but "Download maps" in dialog 234,
// "Warn" in 235, "Reset TTFF Values" in 272 and "Initialized" in 274, so a stored id means nothing
// without its dialog.
extern const DialogTemplate kDialog107 = {107, "Warnings settings",    320,
                                          205, TemplateForm::Extended, kControls107};

// Radar and laser settings
constexpr ControlTemplate kControls111[] = {
    {ControlKind::CheckBox, 1100, "Radar &enable *", {7, 7, 150, 10}},
    {ControlKind::Group, 5152, "Sensitivity", {7, 76, 306, 42}},
    {ControlKind::Group, 5153, "&X-band", {14, 86, 94, 28}},
    {ControlKind::Slider, 1087, {}, {19, 96, 54, 15}},
    {ControlKind::Label, 1089, "100 %", {76, 99, 29, 8}},
    {ControlKind::Group, 5154, "&K-band", {112, 86, 94, 28}},
    {ControlKind::Slider, 1023, {}, {117, 96, 54, 15}},
    {ControlKind::Label, 1090, "100 %", {174, 99, 29, 8}},
    {ControlKind::Group, 5155, "K&a-band", {210, 86, 96, 28}},
    {ControlKind::Slider, 1025, {}, {215, 96, 54, 15}},
    {ControlKind::Label, 1091, "100 %", {272, 99, 29, 8}},
    {ControlKind::Label, 5157, "Radar &stealth speed:", {7, 23, 74, 16}, kStyleNone, 0, 1013},
    {ControlKind::Label, 5129, "mph", {125, 23, 30, 8}},
    {ControlKind::Label, 5158, "Radar &mute speed:", {7, 40, 74, 16}, kStyleNone, 0, 1006},
    {ControlKind::Label, 5130, "mph", {125, 40, 30, 8}},
    {ControlKind::CheckBox, 1101, "&Warn when no GPS available", {7, 57, 150, 10}},
    {ControlKind::Label, 5148, "Laser stealth speed:", {163, 23, 74, 16}, kStyleNone, 0, 1002},
    {ControlKind::Label, 5131, "mph", {281, 23, 30, 8}},
    {ControlKind::Label, 5149, "Laser mute speed:", {163, 40, 74, 16}, kStyleNone, 0, 1008},
    {ControlKind::Label, 5132, "mph", {281, 40, 30, 8}},
    {ControlKind::Label, 5150, "Laser warning time:", {163, 57, 74, 16}, kStyleNone, 0, 1020},
    {ControlKind::Label, 5151, "s", {281, 57, 30, 8}},
    {ControlKind::Label,
     5159,
     "* Note: For these functions to operate a radar or laser detector must be fitted to the device.",
     {7, 163, 306, 16}},
    {ControlKind::CheckBox, 1014, "Laser enable *", {163, 7, 150, 10}},
    {ControlKind::CheckBox, 1026, "Enable laser alert when GPS offline", {7, 122, 306, 10}},
    {ControlKind::CheckBox, 1027, "Laser Flag 2", {7, 135, 100, 10}},
    {ControlKind::CheckBox, 1028, "Laser Flag 3", {110, 135, 100, 10}},
    {ControlKind::CheckBox, 1029, "Laser Flag 4", {213, 135, 100, 10}},
    {ControlKind::CheckBox, 5135, "Laser Flag 5", {7, 147, 100, 10}},
    {ControlKind::CheckBox, 5136, "Laser Flag 6", {110, 147, 100, 10}},
    {ControlKind::CheckBox, 5137, "Laser Flag 7", {213, 147, 100, 10}},
    {ControlKind::DropDownList, 1002, {}, {241, 20, 36, 13}},
    {ControlKind::DropDownList, 1008, {}, {241, 37, 36, 13}},
    {ControlKind::DropDownList, 1013, {}, {85, 20, 36, 13}},
    {ControlKind::DropDownList, 1006, {}, {85, 37, 36, 13}},
    {ControlKind::DropDownList, 1020, {}, {241, 54, 36, 13}},
};
// The five drop-down lists come at the end of the array, away from their labels; the last value of
// each label makes the pairing, for instance 5157 with 1013 for radar stealth speed and 5148 with
// 1002 for laser stealth speed. Laser flags 2 to 4 have ids 1027 to 1029, but flags 5 to 7 have
// 5135 to 5137, so an id cannot be computed from the flag number by one sum. The same holds for
// the band sliders, which are 1087, 1023 and 1025. The stars on both enable boxes refer to note
// 5159.
extern const DialogTemplate kDialog111 = {111, "Radar and laser settings", 320,
                                          200, TemplateForm::Extended,     kControls111};

// User information
constexpr ControlTemplate kControls113[] = {
    {ControlKind::Label, 37230, "First &name:", {7, 10, 100, 16}, kStyleNone, 0, 1106},
    {ControlKind::Edit, 1106, {}, {110, 7, 150, 13}},
    {ControlKind::Label, 37231, "&Surname:", {7, 27, 100, 16}, kStyleNone, 0, 5107},
    {ControlKind::Edit, 5107, {}, {110, 24, 150, 13}},
    {ControlKind::Label, 37232, "&Address:", {7, 44, 100, 16}, kStyleNone, 0, 5108},
    {ControlKind::MultiLineEdit, 5108, {}, {110, 41, 150, 36}},
    {ControlKind::Label, 37233, "&Postcode:", {7, 84, 100, 16}, kStyleNone, 0, 5109},
    {ControlKind::Edit, 5109, {}, {110, 81, 150, 13}},
    {ControlKind::Label, 37234, "&Daytime phone number:", {7, 101, 100, 16}, kStyleNone, 0, 1110},
    {ControlKind::Edit, 1110, {}, {110, 98, 150, 13}},
    {ControlKind::Label, 37235, "&Evening phone number:", {7, 118, 100, 16}, kStyleNone, 0, 1111},
    {ControlKind::Edit, 1111, {}, {110, 115, 150, 13}},
    {ControlKind::Label, 37236, "&Mobile phone number:", {7, 135, 100, 16}, kStyleNone, 0, 1041},
    {ControlKind::Edit, 1041, {}, {110, 132, 150, 13}},
    {ControlKind::Label, 37237, "E-ma&il address:", {7, 152, 100, 16}, kStyleNone, 0, 5043},
    {ControlKind::Edit, 5043, {}, {110, 149, 150, 13}},
};
// Rows of single-line fields are 17 units apart, 13 for the field and 4 between; the address box
// is 36 high, so the row after it starts at 41 + 36 + 4 = 81. A new row has to shift the ones
// below it by the same rule. Label ids run from 37230 to 37237, but the field ids do not run in
// step: 1106, 5107, 5108, 5109, 1110, 1111, 1041 and 5043. kMenu113 shares the number in its name
// but is a separate resource, listed in another table.
extern const DialogTemplate kDialog113 = {113, "User information",     320,
                                          200, TemplateForm::Extended, kControls113};

// Lodrun settings
constexpr ControlTemplate kControls115[] = {
    {ControlKind::CheckBox, 1116, "&Enable travel manager logging", {7, 7, 200, 10}},
    {ControlKind::Group, 1119, "Distances", {7, 22, 180, 68}},
    {ControlKind::Label, 1123, "&Business:", {14, 37, 56, 16}, kStyleNone, 0, 1012},
    {ControlKind::Edit, 1012, {}, {72, 34, 60, 13}},
    {ControlKind::Label, 1120, "miles", {136, 37, 44, 8}},
    {ControlKind::Label, 1124, "&Commute:", {14, 54, 56, 16}, kStyleNone, 0, 1117},
    {ControlKind::Edit, 1117, {}, {72, 51, 60, 13}},
    {ControlKind::Label, 1121, "miles", {136, 54, 44, 8}},
    {ControlKind::Label, 5125, "&Private:", {14, 71, 56, 16}, kStyleNone, 0, 1118},
    {ControlKind::Edit, 1118, {}, {72, 68, 60, 13}},
    {ControlKind::Label, 1122, "miles", {136, 71, 44, 8}},
};
// The three distances are edits 1012, 1117 and 1118, with their units in labels 1120 to 1122. None
// of the edits has kDigitsOnly, so they accept letters as well as figures and the text must be
// checked when it is read. The logging box 1116 does not disable the distances by itself. The
// content ends at y 90, yet the page keeps the 320 by 200 of several other settings pages.
extern const DialogTemplate kDialog115 = {115, "Lodrun settings",      320,
                                          200, TemplateForm::Extended, kControls115};

// Track and waypoints settings
constexpr ControlTemplate kControls117[] = {
    {ControlKind::CheckBox, 5126, "&Use track", {7, 7, 150, 10}},
    {ControlKind::Group, -1, "Tracking data length", {7, 22, 306, 56}},
    {ControlKind::Group, -1, "&Interval", {14, 33, 200, 30}},
    {ControlKind::Slider, 1017, {}, {20, 43, 140, 15}},
    {ControlKind::Label, 1092, "0 s", {164, 46, 44, 8}},
    {ControlKind::Label, 5127, "10 days\n10 hours\n10 minutes\n10 seconds", {222, 33, 84, 40}},
    {ControlKind::Group, -1, "Display", {7, 82, 306, 57}},
    {ControlKind::Group, -1, "&Scale", {14, 93, 200, 30}},
    {ControlKind::Slider, 1019, {}, {20, 103, 140, 15}},
    {ControlKind::Label, 1093, "1 mile", {164, 106, 44, 8}},
    {ControlKind::Label,
     5128,
     "Indicate that there are waypoint locations stored in device",
     {14, 127, 292, 8}},
};
// Four group boxes share the id -1, so code cannot find one of them by id to change its caption or
// hide it. The two sliders have readings in labels of their own, 1017 in 1092 and 1019 in 1093,
// which code must keep in step with them. Label 5127 shows a duration in four lines parted by \n;
// at 8 units a line they need 32 of its 40, so a fifth line would just fit and a sixth would be
// cut off.
extern const DialogTemplate kDialog117 = {117, "Track and waypoints settings", 320,
                                          200, TemplateForm::Extended,         kControls117};

// Downloads settings
constexpr ControlTemplate kControls119[] = {
    {ControlKind::Label, 37230, "&Dialup prefix:", {7, 10, 100, 16}, kStyleNone, 0, 1112},
    {ControlKind::Edit, 1112, {}, {110, 7, 80, 13}},
    {ControlKind::CheckBox, 1115, "&Use international dialing", {7, 27, 200, 10}},
    {ControlKind::Label, 37231, "&International dial code:", {7, 44, 100, 16}, kStyleNone, 0, 1113},
    {ControlKind::Edit, 1113, {}, {110, 41, 80, 13}},
    {ControlKind::Label, 37232, "&Home country dial code:", {7, 61, 100, 16}, kStyleNone, 0, 1114},
    {ControlKind::Edit, 1114, {}, {110, 58, 80, 13}},
    {ControlKind::Label, 5131, "SHOW STATISTIC OF DOWNLOADS", {7, 82, 306, 40}},
    {ControlKind::Label, 5132, "SHOW LAST UPDATE OF SETTINGS", {7, 126, 306, 40}},
};
// The dialling fields are plain edits without kDigitsOnly, so a plus sign or a space can be
// entered and reaches whatever reads them. Labels 5131 and 5132 are 40 high, enough for five lines
// of 8, and can take a report of several lines. Both ids also occur in dialog 111, where they are
// the mph units of the two laser speeds, and label ids 37230 to 37232 occur again in dialog 113.
extern const DialogTemplate kDialog119 = {119, "Downloads settings",   320,
                                          200, TemplateForm::Extended, kControls119};

// Country
constexpr ControlTemplate kControls234[] = {
    {ControlKind::Label, 37230, "Country:", {7, 10, 40, 16}, kStyleNone, 0, 1002},
    {ControlKind::Label, 5141, "United Kingdom", {50, 23, 84, 8}},
    {ControlKind::DropDownList, 1002, {}, {50, 7, 84, 13}},
    {ControlKind::CheckBox, 1009, "Download maps", {50, 35, 88, 10}},
    {ControlKind::DefaultPushButton, 1, "OK", {141, 7, 50, 14}},
    {ControlKind::PushButton, 2, "Cancel", {141, 24, 50, 14}},
};
// Ids 1 and 2 are the standard OK and Cancel commands of Windows dialogs, so other controls must
// not use them. The default push button is the one that Enter presses. List 1002, check box 1009
// and the two buttons have the same ids in dialog 235, but the label under the list differs: 5141
// here, 34285 there. Code shared by the two dialogs has to be told which label to address and what
// the check box means.
extern const DialogTemplate kDialog234 = {234, "Country", 198, 57, TemplateForm::Plain, kControls234};

// Location
constexpr ControlTemplate kControls235[] = {
    {ControlKind::Label, 37230, "Location:", {7, 10, 40, 16}, kStyleNone, 0, 1002},
    {ControlKind::Label, 34285, "Location", {50, 23, 84, 8}},
    {ControlKind::DropDownList, 1002, {}, {50, 7, 84, 13}},
    {ControlKind::CheckBox, 1009, "Warn", {50, 33, 84, 10}},
    {ControlKind::DefaultPushButton, 1, "OK", {141, 7, 50, 14}},
    {ControlKind::PushButton, 2, "Cancel", {141, 24, 50, 14}},
};
// The same arrangement as the country dialog in a lower window, 46 against 57. The check box moves
// up from y 35 to 33 and ends at 43, so only 3 units remain below it; anything added underneath
// needs a greater height. Here 1009 asks whether to warn about the location, not whether to
// download maps.
extern const DialogTemplate kDialog235 = {235, "Location", 198, 46, TemplateForm::Plain, kControls235};

// Factory settings
constexpr ControlTemplate kControls272[] = {
    {ControlKind::CheckBox, 1014, "&Stolen", {7, 7, 150, 10}},
    {ControlKind::CheckBox, 1028, "Reset &odometer to 0", {7, 19, 150, 10}},
    {ControlKind::CheckBox, 1027, "&Reset settings to defauls", {7, 31, 150, 10}},
    {ControlKind::Label, 37214, "Firmware:", {7, 62, 60, 8}, kStyleNone, 0, 5133},
    {ControlKind::Label, 5133, "1.6", {70, 62, 100, 8}},
    {ControlKind::Label, 37215, "Last update:", {7, 73, 60, 8}, kStyleNone, 0, 5134},
    {ControlKind::Label, 5134, "01/01/2000 00:00:00", {70, 73, 100, 8}},
    {ControlKind::Label, 37216, "&Dialup number:", {7, 89, 60, 16}, kStyleNone, 0, 1015},
    {ControlKind::Edit, 1015, {}, {70, 86, 100, 13}},
    {ControlKind::Label, 37217, "&Notes:", {7, 106, 60, 8}, kStyleNone, 0, 1038},
    {ControlKind::MultiLineEdit, 1038, {}, {70, 106, 243, 87}},
    {ControlKind::CheckBox, 1009, "Reset TTFF Values", {7, 43, 100, 10}},
    {ControlKind::Label, 5163, "TTFF", {110, 44, 203, 16}},
};
// A label's partner need not be an input field: 37214 names 5133 and 37215 names 5134, which are
// labels holding the values. Their texts "1.6" and "01/01/2000 00:00:00" are what the user sees
// until code replaces them with the device's own. The four check boxes stand 12 units apart at 7,
// 19, 31 and 43, but their ids from the top are 1014, 1028, 1027 and 1009, so 1027 and 1028 are
// easily swapped: the former resets the settings, the latter the odometer.
extern const DialogTemplate kDialog272 = {272, "Factory settings",     320,
                                          200, TemplateForm::Extended, kControls272};

// Database information
constexpr ControlTemplate kControls273[] = {
    {ControlKind::Label, 37053, "Database date stamp:", {7, 7, 104, 8}, kStyleNone, 0, 1083},
    {ControlKind::Label, 1083, "01/01/1970 00:00:00", {114, 7, 100, 8}},
    {ControlKind::Label, 37054, "Valid until:", {7, 18, 104, 8}, kStyleNone, 0, 1084},
    {ControlKind::Label, 1084, "01/01/2003 00:00:00", {114, 18, 100, 8}},
    {ControlKind::Label, 37055, "Countries:", {7, 33, 150, 8}, kStyleNone, 0, 1098},
    {ControlKind::Label, 37056, "Locations:", {163, 33, 150, 8}, kStyleNone, 0, 1099},
    {ControlKind::Label, 1085, "Show info about new locations", {7, 196, 306, 8}},
    {ControlKind::ListView, 1098, {}, {7, 42, 150, 149}},
    {ControlKind::ListView, 1099, {}, {163, 42, 150, 149}},
};
// Nothing on this page can be typed into: it has labels and two list views. The lists stand side
// by side, from x 7 to 157 and from 163 to 313, and get neither columns nor rows from the
// template, so code must supply both. They come last in the array, and labels 37055 and 37056
// point forward to them by id. The two date texts remain on display if the page opens before a
// database has been read, so code should set or clear them first.
extern const DialogTemplate kDialog273 = {273, "Database information", 320,
                                          214, TemplateForm::Extended, kControls273};

// Advanced factory settings
constexpr ControlTemplate kControls274[] = {
    {ControlKind::CheckBox, 1009, "&Initialized", {7, 7, 137, 10}},
    {ControlKind::CheckBox, 1026, "&Rewrite database", {7, 18, 137, 10}},
    {ControlKind::CheckBox, 1029, "I&gnore device settings", {7, 29, 137, 10}},
    {ControlKind::Label, 37233, "&Prefered firmware:", {7, 70, 70, 16}, kStyleNone, 0, 1039},
    {ControlKind::Edit, 1039, {}, {80, 67, 50, 13}},
    {ControlKind::Label, 37234, "Pr&otocol timeout:", {7, 86, 70, 16}, kStyleNone, 0, 1036},
    {ControlKind::Edit, 1036, {}, {80, 83, 44, 13}},
    {ControlKind::Label, 37235, "s", {127, 86, 17, 8}},
    {ControlKind::Label, 37230, "Database valid &time:", {7, 102, 70, 16}, kStyleNone, 0, 1037},
    {ControlKind::Edit, 1037, {}, {80, 99, 30, 13}},
    {ControlKind::Label, 37231, "days", {113, 102, 31, 8}},
    {ControlKind::Label, 37236, "Mode:", {7, 55, 40, 8}, kStyleNone, 0, 1002},
    {ControlKind::DropDownList, 1002, {}, {50, 52, 94, 13}},
    {ControlKind::CheckBox, 5145, "Reserialize unit", {7, 40, 137, 10}},
    {ControlKind::Group, 37237, "Flags", {7, 121, 306, 52}},
    {ControlKind::CheckBox, 1014, "Show location type on display", {14, 131, 292, 10}},
    {ControlKind::CheckBox, 1027, "Allow GPS war. to be off for Radar Cameras", {14, 141, 292, 10}},
    {ControlKind::CheckBox, 1028, "Mute GPS war. for Radar Cam. when no rad.", {14, 151, 292, 10}},
    {ControlKind::CheckBox, 5135, "Flag 3", {14, 161, 56, 10}},
    {ControlKind::CheckBox, 5136, "Flag 4", {73, 161, 56, 10}},
    {ControlKind::CheckBox, 5137, "Flag 5", {132, 161, 56, 10}},
    {ControlKind::CheckBox, 5138, "Flag 6", {191, 161, 56, 10}},
    {ControlKind::CheckBox, 5139, "Flag 7", {250, 161, 56, 10}},
    {ControlKind::Group, 37238, "Debug flags", {150, 7, 163, 93}},
    {ControlKind::CheckBox, 1015, "Show NMEA mode in options", {157, 17, 149, 10}},
    {ControlKind::CheckBox, 1030, "Mode permanent", {157, 27, 149, 10}},
    {ControlKind::CheckBox, 1031, "Show options always", {157, 37, 149, 10}},
    {ControlKind::CheckBox, 5140, "Show test menu", {157, 47, 149, 10}},
    {ControlKind::CheckBox, 34284, "Show Photo mode in options", {157, 57, 149, 10}},
    {ControlKind::CheckBox, 5142, "Store track in NMEA mode", {157, 67, 149, 10}},
    {ControlKind::CheckBox, 5143, "Show number of locations", {157, 77, 149, 10}},
    {ControlKind::CheckBox, 5144, "Survey mode", {157, 87, 149, 10}},
    {ControlKind::Label, 37239, "Db free bytes:", {156, 179, 60, 16}, kStyleNone, 0, 1011},
    {ControlKind::Edit, 1011, {}, {218, 176, 95, 13}, kReadOnly | kDigitsOnly},
    {ControlKind::Label, 5162, "Chip Version", {230, 195, 83, 8}},
    {ControlKind::Edit, 1038, {}, {80, 208, 70, 13}},
    {ControlKind::Label, 37232, "Warning Speed:", {7, 211, 70, 16}, kStyleNone, 0, 1038},
    {ControlKind::Label, 5161, "Average Speed", {162, 209, 145, 8}},
    {ControlKind::Group, 34300, {}, {156, 205, 157, 26}},
    {ControlKind::CheckBox, 5165, "Reset average Speed", {162, 218, 145, 10}},
    {ControlKind::Label, 37241, "Backlight colour:", {7, 179, 70, 16}, kStyleNone, 0, 1040},
    {ControlKind::Edit, 1040, {}, {80, 176, 70, 13}},
    {ControlKind::Label, 5168, "Locations:", {156, 195, 70, 8}},
    {ControlKind::Edit, 1042, {}, {80, 192, 70, 13}},
    {ControlKind::Label, 37242, "Alarm Backlight:", {7, 195, 70, 16}, kStyleNone, 0, 1042},
};
// Flags 3 to 7 have ids equal to 5132 plus the flag number, so flag 3 is 5135 and flag 7 is 5139;
// in dialog 111, however, 5135 is laser flag 5. The debug flags form no such run: after 5140 comes
// 34284, then 5142 to 5144, so a loop over ids would miss one. Styles combine with |, as on 1011,
// which is both read-only and limited to digits. Several ids mean something else in dialog 272:
// 1038 is the notes box there and the warning speed here, and 1015 is the dial-up number there and
// a check box here.
extern const DialogTemplate kDialog274 = {274, "Advanced factory settings", 320,
                                          236, TemplateForm::Extended,      kControls274};
} // namespace saplow
