// The journey program's dialogs.

#include "Saplow/MakerTexts.h"
#include "Saplow/Templates.h"
#include "resource_ids/JourneyIds.h"

namespace saplow {

using namespace ids;
using namespace platform::ui;

// Options
constexpr ControlTemplate kControls131[] = {
    {ControlKind::DefaultPushButton, 1, "OK", {138, 7, 50, 14}},
    {ControlKind::PushButton, 2, "Cancel", {138, 24, 50, 14}},
    {ControlKind::Label, -1, "&Odometer offset:", {7, 10, 62, 16}, kStyleNone, 0, IDC_ODOMETER_OFFSET},
    {ControlKind::Edit, IDC_ODOMETER_OFFSET, {}, {72, 7, 28, 13}},
    {ControlKind::Label, -1, "&Units:", {7, 27, 62, 8}, kStyleNone, 0, IDC_OPTIONS_UNITS},
    {ControlKind::DropDownList, IDC_OPTIONS_UNITS, {}, {72, 24, 62, 13}},
    {ControlKind::Label, IDC_OFFSET_UNIT, "UNITS", {103, 10, 33, 8}},
};
// Rectangles are left, top, width and height: OK ends at 138 + 50 = 188, which leaves a margin of
// 7 in the width of 195. A caption label has id -1 and carries, as its last field, the id of the
// control beside it, so the two must be changed together. IDC_OFFSET_UNIT has an id of its own,
// which lets code find it and replace its initial text. Ids 1 and 2 are the usual Win32 values for
// OK and Cancel.
extern const DialogTemplate kDialog131 = {IDD_OPTIONS, "Options", 195, 46, TemplateForm::Plain, kControls131};

// Totals
constexpr ControlTemplate kControls133[] = {
    {ControlKind::Group, -1, "Mileage", {7, 7, 168, 56}},
    {ControlKind::Label, -1, "Business:", {14, 19, 56, 8}, kStyleNone, 0, IDC_BUSINESS_MILEAGE},
    {ControlKind::Label, IDC_BUSINESS_MILEAGE, "88888888", {72, 19, 44, 8}},
    {ControlKind::Label, IDC_BUSINESS_MILEAGE_UNIT, "miles", {118, 19, 34, 8}},
    {ControlKind::Label, -1, "Personal:", {14, 27, 56, 8}, kStyleNone, 0, IDC_PERSONAL_MILEAGE},
    {ControlKind::Label, IDC_PERSONAL_MILEAGE, "88888888", {72, 27, 44, 8}},
    {ControlKind::Label, IDC_PERSONAL_MILEAGE_UNIT, "miles", {118, 27, 34, 8}},
    {ControlKind::Label, -1, "Commute:", {14, 35, 56, 8}, kStyleNone, 0, IDC_COMMUTE_MILEAGE},
    {ControlKind::Label, IDC_COMMUTE_MILEAGE, "88888888", {72, 35, 44, 8}},
    {ControlKind::Label, IDC_COMMUTE_MILEAGE_UNIT, "miles", {118, 35, 34, 8}},
    {ControlKind::Label, -1, "Total:", {14, 53, 56, 8}, kStyleNone, 0, IDC_TOTAL_MILEAGE},
    {ControlKind::Label, IDC_TOTAL_MILEAGE, "88888888", {72, 53, 44, 8}},
    {ControlKind::Label, IDC_TOTAL_MILEAGE_UNIT, "miles", {118, 53, 34, 8}},
    {ControlKind::Group, -1, "Average speed", {7, 65, 168, 56}},
    {ControlKind::Label, -1, "Business:", {14, 77, 56, 8}, kStyleNone, 0, IDC_BUSINESS_SPEED},
    {ControlKind::Label, IDC_BUSINESS_SPEED, "88888888", {72, 77, 44, 8}},
    {ControlKind::Label, IDC_BUSINESS_SPEED_UNIT, "mph", {118, 77, 34, 8}},
    {ControlKind::Label, -1, "Personal:", {14, 85, 56, 8}, kStyleNone, 0, IDC_PERSONAL_SPEED},
    {ControlKind::Label, IDC_PERSONAL_SPEED, "88888888", {72, 85, 44, 8}},
    {ControlKind::Label, IDC_PERSONAL_SPEED_UNIT, "mph", {118, 85, 34, 8}},
    {ControlKind::Label, -1, "Commute:", {14, 93, 56, 8}, kStyleNone, 0, IDC_COMMUTE_SPEED},
    {ControlKind::Label, IDC_COMMUTE_SPEED, "88888888", {72, 93, 44, 8}},
    {ControlKind::Label, IDC_COMMUTE_SPEED_UNIT, "mph", {118, 93, 34, 8}},
    {ControlKind::Label, -1, "Total:", {14, 111, 56, 8}, kStyleNone, 0, IDC_TOTAL_SPEED},
    {ControlKind::Label, IDC_TOTAL_SPEED, "88888888", {72, 111, 44, 8}},
    {ControlKind::Label, IDC_TOTAL_SPEED_UNIT, "mph", {118, 111, 34, 8}},
    {ControlKind::Group, -1, "Time", {7, 123, 168, 56}},
    {ControlKind::Label, -1, "Business:", {14, 135, 56, 8}, kStyleNone, 0, IDC_BUSINESS_TIME},
    {ControlKind::Label, IDC_BUSINESS_TIME, "888 days 23:59:59", {72, 135, 100, 8}},
    {ControlKind::Label, -1, "Personal:", {14, 143, 56, 8}, kStyleNone, 0, IDC_PERSONAL_TIME},
    {ControlKind::Label, IDC_PERSONAL_TIME, "888 days 23:59:59", {72, 143, 100, 8}},
    {ControlKind::Label, -1, "Commute:", {14, 151, 56, 8}, kStyleNone, 0, IDC_COMMUTE_TIME},
    {ControlKind::Label, IDC_COMMUTE_TIME, "888 days 23:59:59", {72, 151, 100, 8}},
    {ControlKind::Label, -1, "Total:", {14, 169, 56, 8}, kStyleNone, 0, IDC_TOTAL_TIME},
    {ControlKind::Label, IDC_TOTAL_TIME, "888 days 23:59:59", {72, 169, 100, 8}},
    {ControlKind::DefaultPushButton, 1, "Close", {188, 164, 50, 14}},
    {ControlKind::Label, -1, "Information in this window is affected by filter, if used.", {181, 7, 57, 64}},
    {ControlKind::Label, -1, "Uncate.:", {14, 43, 56, 8}, kStyleNone, 0, IDC_UNCATEGORIZED_MILEAGE},
    {ControlKind::Label, -1, "Uncate.:", {14, 101, 56, 8}, kStyleNone, 0, IDC_UNCATEGORIZED_SPEED},
    {ControlKind::Label, -1, "Uncate.:", {14, 159, 56, 8}, kStyleNone, 0, IDC_UNCATEGORIZED_TIME},
    {ControlKind::Label, IDC_UNCATEGORIZED_MILEAGE, "88888888", {72, 43, 44, 8}},
    {ControlKind::Label, IDC_UNCATEGORIZED_MILEAGE_UNIT, "miles", {118, 43, 34, 8}},
    {ControlKind::Label, IDC_UNCATEGORIZED_SPEED, "88888888", {72, 101, 44, 8}},
    {ControlKind::Label, IDC_UNCATEGORIZED_SPEED_UNIT, "mph", {118, 101, 34, 8}},
    {ControlKind::Label, IDC_UNCATEGORIZED_TIME, "888 days 23:59:59", {72, 159, 100, 8}},
};
// The three groups start at 7, 65 and 123 and share one pattern: rows at 12, 20, 28 and 36 below
// the group's top and the total at 46, so Total stands at 53, 111 and 169. The uncategorized rows
// come last in the array but appear between Commute and Total, since the rectangles alone set the
// place. Time values have no unit label and are 100 wide instead of 44, as their text includes the
// days. Another row would mean moving the total, enlarging the group and shifting all that lies
// below it.
extern const DialogTemplate kDialog133 = {IDD_TOTALS, "Totals", 245, 185, TemplateForm::Plain, kControls133};

// Filter
constexpr ControlTemplate kControls134[] = {
    {ControlKind::Label, -1, "Date &from:", {14, 23, 54, 16}, kStyleNone, 0, IDC_FILTER_FROM},
    {ControlKind::CheckBox, IDC_FILTER_FROM, {}, {70, 21, 12, 10}},
    {ControlKind::DatePicker, IDC_FROM_DATE, {}, {84, 20, 80, 13}},
    {ControlKind::TimePicker, IDC_FROM_TIME, {}, {168, 20, 76, 13}},
    {ControlKind::Label, -1, "Date &to:", {14, 40, 54, 16}, kStyleNone, 0, IDC_FILTER_TO},
    {ControlKind::CheckBox, IDC_FILTER_TO, {}, {70, 38, 12, 10}},
    {ControlKind::DatePicker, IDC_TO_DATE, {}, {84, 37, 80, 13}},
    {ControlKind::TimePicker, IDC_TO_TIME, {}, {168, 37, 76, 13}},
    {ControlKind::DefaultPushButton, 1, "OK", {147, 135, 50, 14}},
    {ControlKind::PushButton, 2, "Cancel", {201, 135, 50, 14}},
    {ControlKind::Group, -1, "Date and time", {7, 7, 244, 53}},
    {ControlKind::Group, -1, "Journey types", {7, 62, 244, 63}},
    {ControlKind::CheckBox, IDC_FILTER_BUSINESS, "Include business type", {14, 75, 230, 10}},
    {ControlKind::CheckBox, IDC_FILTER_PERSONAL, "Include personal type", {14, 87, 230, 10}},
    {ControlKind::CheckBox, IDC_FILTER_COMMUTE, "Include commute type", {14, 99, 230, 10}},
    {ControlKind::CheckBox, IDC_FILTER_UNCATEGORIZED, "Include uncategorized", {14, 111, 230, 10}},
};
// Each end of the period has a check box without text, a date picker and a time picker, and the
// caption label refers to the check box, not to the pickers. The four type boxes stand 12 apart,
// from 75 to 111, and fill their group, which ends at 62 + 63 = 125. A fifth box would run from
// 123 to 133, past the group and almost onto the buttons at 135, so the group, the buttons and the
// dialog's height would have to change with it.
extern const DialogTemplate kDialog134 = {IDD_FILTER, "Filter", 258, 156, TemplateForm::Plain, kControls134};

// Find addresses
constexpr ControlTemplate kControls135[] = {
    {ControlKind::PushButton, 2, "Cancel", {160, 53, 50, 14}},
    {ControlKind::PushButton, IDC_FIND_START, "Start", {106, 53, 50, 14}},
    {ControlKind::ProgressBar, IDC_FIND_PROGRESS, {}, {7, 41, 203, 9}},
    {ControlKind::Label,
     -1,
     "This function fills in the addresses of the starts and ends of journeys from the address file "
     "named in the program's settings. Press Start to begin or Cancel to close this window.",
     {7, 7, 203, 32}},
    {ControlKind::OleControl,
     IDC_FIND_MAP_CONTROL,
     "{8F78D7FC-BAE4-46A4-A79A-052356AB3DD4}",
     {90, 56, 12, 8},
     kHidden},
    {ControlKind::Label, IDC_FIND_STATUS, {}, {7, 56, 80, 8}},
};
// Start has an id of its own and is a plain push button, so this dialog has no default button and
// no control with id 1. The map control's text field holds a class id in braces where other
// controls have a caption; it is hidden, and its rectangle lies in the gap between the status
// label, which ends at 87, and Start, which begins at 106. The long text is two literals that the
// compiler joins, so the space at the end of the first one must stay.
extern const DialogTemplate kDialog135 = {IDD_FIND_ADDRESSES,  "Find addresses", 217, 74,
                                          TemplateForm::Plain, kControls135};

// Edit
constexpr ControlTemplate kControls138[] = {
    {ControlKind::Label, -1, "&Start address:", {7, 10, 56, 16}, kStyleNone, 0, IDC_START_ADDRESS},
    {ControlKind::Edit, IDC_START_ADDRESS, {}, {66, 7, 177, 13}},
    {ControlKind::Label, -1, "&End address:", {7, 27, 56, 16}, kStyleNone, 0, IDC_END_ADDRESS},
    {ControlKind::Edit, IDC_END_ADDRESS, {}, {66, 24, 177, 13}},
    {ControlKind::DefaultPushButton, 1, "OK", {139, 109, 50, 14}},
    {ControlKind::PushButton, 2, "Cancel", {193, 109, 50, 14}},
    {ControlKind::Label, -1, "Start date:", {7, 44, 56, 8}, kStyleNone, 0, IDC_START_DATE},
    {ControlKind::Label, IDC_START_DATE, "01/01/1970 23:56:56", {66, 44, 100, 8}},
    {ControlKind::Label, -1, "End date:", {7, 55, 56, 8}, kStyleNone, 0, IDC_END_DATE},
    {ControlKind::Label, IDC_END_DATE, "01/01/1970 23:56:56", {66, 55, 100, 8}},
    {ControlKind::Label, -1, "Note:", {7, 67, 56, 8}, kStyleNone, 0, IDC_NOTE},
    {ControlKind::MultiLineEdit, IDC_NOTE, {}, {66, 67, 177, 36}, kWantReturn},
};
// Only the two addresses and the note can be typed in; the start and end dates are labels with
// ids, so that code can set their text. The note alone has kWantReturn, which matters because OK
// is the default button: with the Win32 style of that name, Return starts a new line in the box
// instead of pressing OK. The note ends at 67 + 36 = 103, just above the buttons at 109.
extern const DialogTemplate kDialog138 = {IDD_EDIT_JOURNEY,    "Edit",      250, 130,
                                          TemplateForm::Plain, kControls138};

// Export points
constexpr ControlTemplate kControls139[] = {
    {ControlKind::DefaultPushButton, 1, "Export", {125, 77, 50, 14}},
    {ControlKind::PushButton, 2, "Close", {179, 77, 50, 14}},
    {ControlKind::Group, -1, "Columns", {7, 7, 222, 48}},
    {ControlKind::CheckBox, IDC_EXPORT_POINT_TIME, "Date and time", {14, 18, 96, 10}},
    {ControlKind::CheckBox, IDC_EXPORT_POINT_LATITUDE, "Latitude", {14, 29, 96, 10}},
    {ControlKind::CheckBox, IDC_EXPORT_POINT_LONGITUDE, "Longitude", {14, 40, 96, 10}},
    {ControlKind::CheckBox, IDC_EXPORT_POINT_DISTANCE, "Distance", {114, 18, 112, 10}},
    {ControlKind::CheckBox, IDC_EXPORT_POINT_CUMULATIVE, "Cumulative distance", {114, 29, 112, 10}},
    {ControlKind::CheckBox, IDC_EXPORT_SPEED, "Speed", {114, 40, 112, 10}},
    {ControlKind::Label, -1, "File:", {7, 61, 26, 8}, kStyleNone, 0, IDC_EXPORT_POINTS_FILE},
    {ControlKind::Edit, IDC_EXPORT_POINTS_FILE, {}, {36, 58, 170, 13}},
    {ControlKind::PushButton, IDC_EXPORT_BROWSE, "...", {210, 58, 19, 14}},
};
// IDC_EXPORT_SPEED and IDC_EXPORT_BROWSE also appear in the export dialog for journeys. That works
// because a control id has to be unique only within its own dialog, but code handling either id
// must know which dialog it is in. The buttons keep ids 1 and 2 although their captions are Export
// and Close.
extern const DialogTemplate kDialog139 = {IDD_EXPORT_POINTS,   "Export points", 236, 95,
                                          TemplateForm::Plain, kControls139};

// Export current journeys
constexpr ControlTemplate kControls140[] = {
    {ControlKind::DefaultPushButton, 1, "Export", {120, 135, 50, 14}},
    {ControlKind::PushButton, 2, "Close", {174, 135, 50, 14}},
    {ControlKind::Group, -1, "Columns", {7, 7, 217, 91}},
    {ControlKind::CheckBox, IDC_EXPORT_START_TIME, "Start date and time", {14, 18, 100, 10}},
    {ControlKind::CheckBox, IDC_EXPORT_END_TIME, "End date time", {14, 29, 100, 10}},
    {ControlKind::CheckBox, IDC_EXPORT_DRIVING_TIME, "Driving time", {14, 40, 100, 10}},
    {ControlKind::CheckBox, IDC_EXPORT_START_MILEAGE, "Start mileage", {14, 51, 100, 10}},
    {ControlKind::CheckBox, IDC_EXPORT_END_MILEAGE, "End mileage", {14, 62, 100, 10}},
    {ControlKind::CheckBox, IDC_EXPORT_START_LATITUDE, "Start latitude", {14, 73, 100, 10}},
    {ControlKind::CheckBox, IDC_EXPORT_START_LONGITUDE, "Start longitude", {14, 84, 100, 10}},
    {ControlKind::CheckBox, IDC_EXPORT_END_LATITUDE, "End latitude", {117, 18, 100, 10}},
    {ControlKind::CheckBox, IDC_EXPORT_END_LONGITUDE, "End longitude", {117, 29, 100, 10}},
    {ControlKind::CheckBox, IDC_EXPORT_DISTANCE, "Distance", {117, 40, 100, 10}},
    {ControlKind::CheckBox, IDC_EXPORT_SPEED, "Speed", {117, 51, 100, 10}},
    {ControlKind::CheckBox, IDC_EXPORT_START_ADDRESS, "Start address", {117, 62, 100, 10}},
    {ControlKind::CheckBox, IDC_EXPORT_END_ADDRESS, "End address", {117, 73, 100, 10}},
    {ControlKind::Label, -1, "File:", {7, 104, 26, 8}, kStyleNone, 0, IDC_EXPORT_JOURNEYS_FILE},
    {ControlKind::Edit, IDC_EXPORT_JOURNEYS_FILE, {}, {36, 101, 168, 13}},
    {ControlKind::PushButton, IDC_EXPORT_BROWSE, "...", {208, 101, 16, 14}},
    {ControlKind::CheckBox, IDC_EXPORT_NOTE, "Note", {117, 84, 100, 10}},
};
// The 14 check boxes form two columns of seven, in rows 11 apart from 18 to 84. Note is the last
// entry of the array yet takes the bottom place of the right column. The grid is full: a box in an
// eighth row would run from 95 to 105, beyond the group's end at 98 and into the file row at 101,
// so another column of data needs a taller group and dialog.
extern const DialogTemplate kDialog140 = {
    IDD_EXPORT_JOURNEYS, "Export current journeys", 231, 156, TemplateForm::Plain, kControls140};

// (no caption)
constexpr ControlTemplate kControls141[] = {
    {ControlKind::Picture, -1, {}, {0, 0, 300, 157}, kStyleNone, IDB_SPLASH},
};
// The picture starts at 0, 0 and has the dialog's own size, 300 by 157, so the two sizes must
// change together. Its image id stands in the field that is 0 for the labels elsewhere. There is
// no button among the controls, and this is the one dialog here with the Extended form.
extern const DialogTemplate kDialog141 = {IDD_SPLASH, "", 300, 157, TemplateForm::Extended, kControls141};

// Select serial number
constexpr ControlTemplate kControls143[] = {
    {ControlKind::DefaultPushButton, 1, "OK", {140, 7, 50, 14}},
    {ControlKind::PushButton, 2, "Cancel", {140, 24, 50, 14}},
    {ControlKind::Label, -1, "Serial number:", {7, 10, 60, 16}, kStyleNone, 0, IDC_SERIAL_LIST},
    {ControlKind::DropDownList, IDC_SERIAL_LIST, {}, {70, 7, 64, 13}},
};
// The list has no entries in the template, so code has to fill it before there is anything to
// choose. As a drop-down list it offers a choice among its entries and no free typing. It ends at
// 70 + 64 = 134, which leaves 6 units before the buttons at 140.
extern const DialogTemplate kDialog143 = {
    IDD_SELECT_SERIAL, "Select serial number", 197, 47, TemplateForm::Plain, kControls143};
} // namespace saplow
