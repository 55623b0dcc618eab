// The journey program's dialogs.

#include "Saplow/MakerTexts.h"
#include "Saplow/Templates.h"

namespace saplow {

using namespace platform::ui;

// Options
constexpr ControlTemplate kControls131[] = {
    {ControlKind::DefaultPushButton, 1, "OK", {138, 7, 50, 14}},
    {ControlKind::PushButton, 2, "Cancel", {138, 24, 50, 14}},
    {ControlKind::Label, -1, "&Odometer offset:", {7, 10, 62, 16}, kStyleNone, 0, 802},
    {ControlKind::Edit, 802, {}, {72, 7, 28, 13}},
    {ControlKind::Label, -1, "&Units:", {7, 27, 62, 8}, kStyleNone, 0, 803},
    {ControlKind::DropDownList, 803, {}, {72, 24, 62, 13}},
    {ControlKind::Label, 804, "UNITS", {103, 10, 33, 8}},
};
extern const DialogTemplate kDialog131 = {131, "Options", 195, 46, TemplateForm::Plain, kControls131};

// Totals
constexpr ControlTemplate kControls133[] = {
    {ControlKind::Group, -1, "Mileage", {7, 7, 168, 56}},
    {ControlKind::Label, -1, "Business:", {14, 17, 52, 8}, kStyleNone, 0, 805},
    {ControlKind::Label, 805, "88888888", {68, 17, 44, 8}},
    {ControlKind::Label, 817, "miles", {114, 17, 34, 8}},
    {ControlKind::Label, -1, "Personal:", {14, 26, 52, 8}, kStyleNone, 0, 806},
    {ControlKind::Label, 806, "88888888", {68, 26, 44, 8}},
    {ControlKind::Label, 818, "miles", {114, 26, 34, 8}},
    {ControlKind::Label, -1, "Commute:", {14, 35, 52, 8}, kStyleNone, 0, 807},
    {ControlKind::Label, 807, "88888888", {68, 35, 44, 8}},
    {ControlKind::Label, 819, "miles", {114, 35, 34, 8}},
    {ControlKind::Label, -1, "Total:", {14, 53, 52, 8}, kStyleNone, 0, 808},
    {ControlKind::Label, 808, "88888888", {68, 53, 44, 8}},
    {ControlKind::Label, 820, "miles", {114, 53, 34, 8}},
    {ControlKind::Group, -1, "Average speed", {7, 65, 168, 56}},
    {ControlKind::Label, -1, "Business:", {14, 75, 52, 8}, kStyleNone, 0, 809},
    {ControlKind::Label, 809, "88888888", {68, 75, 44, 8}},
    {ControlKind::Label, 821, "mph", {114, 75, 34, 8}},
    {ControlKind::Label, -1, "Personal:", {14, 84, 52, 8}, kStyleNone, 0, 810},
    {ControlKind::Label, 810, "88888888", {68, 84, 44, 8}},
    {ControlKind::Label, 822, "mph", {114, 84, 34, 8}},
    {ControlKind::Label, -1, "Commute:", {14, 93, 52, 8}, kStyleNone, 0, 811},
    {ControlKind::Label, 811, "88888888", {68, 93, 44, 8}},
    {ControlKind::Label, 823, "mph", {114, 93, 34, 8}},
    {ControlKind::Label, -1, "Total:", {14, 111, 52, 8}, kStyleNone, 0, 812},
    {ControlKind::Label, 812, "88888888", {68, 111, 44, 8}},
    {ControlKind::Label, 824, "mph", {114, 111, 34, 8}},
    {ControlKind::Group, -1, "Time", {7, 123, 168, 56}},
    {ControlKind::Label, -1, "Business:", {14, 133, 52, 8}, kStyleNone, 0, 813},
    {ControlKind::Label, 813, "888 days 23:59:59", {68, 133, 100, 8}},
    {ControlKind::Label, -1, "Personal:", {14, 142, 52, 8}, kStyleNone, 0, 814},
    {ControlKind::Label, 814, "888 days 23:59:59", {68, 142, 100, 8}},
    {ControlKind::Label, -1, "Commute:", {14, 151, 52, 8}, kStyleNone, 0, 815},
    {ControlKind::Label, 815, "888 days 23:59:59", {68, 151, 100, 8}},
    {ControlKind::Label, -1, "Total:", {14, 169, 52, 8}, kStyleNone, 0, 816},
    {ControlKind::Label, 816, "888 days 23:59:59", {68, 169, 100, 8}},
    {ControlKind::DefaultPushButton, 1, "Close", {188, 164, 50, 14}},
    {ControlKind::Label, -1, "Information in this window is affected by filter, if used.", {181, 7, 57, 64}},
    {ControlKind::Label, -1, "Uncate.:", {14, 44, 52, 8}, kStyleNone, 0, 861},
    {ControlKind::Label, -1, "Uncate.:", {14, 102, 52, 8}, kStyleNone, 0, 826},
    {ControlKind::Label, -1, "Uncate.:", {14, 160, 52, 8}, kStyleNone, 0, 828},
    {ControlKind::Label, 861, "88888888", {68, 44, 44, 8}},
    {ControlKind::Label, 825, "miles", {114, 44, 34, 8}},
    {ControlKind::Label, 826, "88888888", {68, 102, 44, 8}},
    {ControlKind::Label, 827, "mph", {114, 102, 34, 8}},
    {ControlKind::Label, 828, "888 days 23:59:59", {68, 160, 100, 8}},
};
extern const DialogTemplate kDialog133 = {133, "Totals", 245, 185, TemplateForm::Plain, kControls133};

// Filter
constexpr ControlTemplate kControls134[] = {
    {ControlKind::Label, -1, "Date &from:", {14, 23, 54, 16}, kStyleNone, 0, 831},
    {ControlKind::CheckBox, 831, {}, {70, 21, 12, 10}},
    {ControlKind::DatePicker, 825, {}, {84, 20, 80, 13}},
    {ControlKind::TimePicker, 829, {}, {168, 20, 76, 13}},
    {ControlKind::Label, -1, "Date &to:", {14, 40, 54, 16}, kStyleNone, 0, 832},
    {ControlKind::CheckBox, 832, {}, {70, 38, 12, 10}},
    {ControlKind::DatePicker, 826, {}, {84, 37, 80, 13}},
    {ControlKind::TimePicker, 830, {}, {168, 37, 76, 13}},
    {ControlKind::DefaultPushButton, 1, "OK", {147, 135, 50, 14}},
    {ControlKind::PushButton, 2, "Cancel", {201, 135, 50, 14}},
    {ControlKind::Group, -1, "Date and time", {7, 7, 244, 53}},
    {ControlKind::Group, -1, "Journey types", {7, 64, 244, 61}},
    {ControlKind::CheckBox, 833, "Include business type", {14, 75, 230, 10}},
    {ControlKind::CheckBox, 834, "Include personal type", {14, 87, 230, 10}},
    {ControlKind::CheckBox, 835, "Include commute type", {14, 99, 230, 10}},
    {ControlKind::CheckBox, 847, "Include uncategorized", {14, 111, 230, 10}},
};
extern const DialogTemplate kDialog134 = {134, "Filter", 258, 156, TemplateForm::Plain, kControls134};

// Find addresses
constexpr ControlTemplate kControls135[] = {
    {ControlKind::PushButton, 2, "Cancel", {160, 53, 50, 14}},
    {ControlKind::PushButton, 834, "Start", {106, 53, 50, 14}},
    {ControlKind::ProgressBar, 835, {}, {7, 41, 203, 9}},
    {ControlKind::Label,
     -1,
     "This function fills in the addresses of the starts and ends of journeys from the address file "
     "named in the program's settings. Press Start to begin or Cancel to close this window.",
     {7, 7, 203, 32}},
    {ControlKind::OleControl, 836, "{8F78D7FC-BAE4-46A4-A79A-052356AB3DD4}", {90, 56, 12, 8}, kHidden},
    {ControlKind::Label, 837, {}, {7, 56, 80, 8}},
};
extern const DialogTemplate kDialog135 = {135, "Find addresses", 217, 74, TemplateForm::Plain, kControls135};

// Edit
constexpr ControlTemplate kControls138[] = {
    {ControlKind::Label, -1, "&Start address:", {7, 10, 56, 16}, kStyleNone, 0, 838},
    {ControlKind::Edit, 838, {}, {66, 7, 177, 13}},
    {ControlKind::Label, -1, "&End address:", {7, 27, 56, 16}, kStyleNone, 0, 839},
    {ControlKind::Edit, 839, {}, {66, 24, 177, 13}},
    {ControlKind::DefaultPushButton, 1, "OK", {139, 109, 50, 14}},
    {ControlKind::PushButton, 2, "Cancel", {193, 109, 50, 14}},
    {ControlKind::Label, -1, "Start date:", {7, 44, 56, 8}, kStyleNone, 0, 863},
    {ControlKind::Label, 863, "01/01/1970 23:56:56", {66, 44, 100, 8}},
    {ControlKind::Label, -1, "End date:", {7, 55, 56, 8}, kStyleNone, 0, 864},
    {ControlKind::Label, 864, "01/01/1970 23:56:56", {66, 55, 100, 8}},
    {ControlKind::Label, -1, "Note:", {7, 67, 56, 8}, kStyleNone, 0, 845},
    {ControlKind::MultiLineEdit, 845, {}, {66, 67, 177, 36}},
};
extern const DialogTemplate kDialog138 = {138, "Edit", 250, 130, TemplateForm::Plain, kControls138};

// Export points
constexpr ControlTemplate kControls139[] = {
    {ControlKind::DefaultPushButton, 1, "Export", {125, 77, 50, 14}},
    {ControlKind::PushButton, 2, "Close", {179, 77, 50, 14}},
    {ControlKind::Group, -1, "Columns", {7, 7, 222, 48}},
    {ControlKind::CheckBox, 839, "Date and time", {14, 18, 96, 10}},
    {ControlKind::CheckBox, 840, "Latitude", {14, 29, 96, 10}},
    {ControlKind::CheckBox, 841, "Longitude", {14, 40, 96, 10}},
    {ControlKind::CheckBox, 842, "Distance", {114, 18, 112, 10}},
    {ControlKind::CheckBox, 843, "Cumulative distance", {114, 29, 112, 10}},
    {ControlKind::CheckBox, 844, "Speed", {114, 40, 112, 10}},
    {ControlKind::Label, -1, "File:", {7, 61, 20, 8}, kStyleNone, 0, 845},
    {ControlKind::Edit, 845, {}, {30, 58, 176, 13}},
    {ControlKind::PushButton, 846, "...", {210, 58, 19, 14}},
};
extern const DialogTemplate kDialog139 = {139, "Export points", 236, 95, TemplateForm::Plain, kControls139};

// Export current journeys
constexpr ControlTemplate kControls140[] = {
    {ControlKind::DefaultPushButton, 1, "Export", {120, 135, 50, 14}},
    {ControlKind::PushButton, 2, "Close", {174, 135, 50, 14}},
    {ControlKind::Group, -1, "Columns", {7, 7, 217, 91}},
    {ControlKind::CheckBox, 847, "Start date and time", {14, 18, 100, 10}},
    {ControlKind::CheckBox, 848, "End date time", {14, 29, 100, 10}},
    {ControlKind::CheckBox, 849, "Driving time", {14, 40, 100, 10}},
    {ControlKind::CheckBox, 850, "Start mileage", {14, 51, 100, 10}},
    {ControlKind::CheckBox, 851, "End mileage", {14, 62, 100, 10}},
    {ControlKind::CheckBox, 852, "Start latitude", {14, 73, 100, 10}},
    {ControlKind::CheckBox, 853, "Start longitude", {14, 84, 100, 10}},
    {ControlKind::CheckBox, 854, "End latitude", {117, 18, 100, 10}},
    {ControlKind::CheckBox, 855, "End longitude", {117, 29, 100, 10}},
    {ControlKind::CheckBox, 856, "Distance", {117, 40, 100, 10}},
    {ControlKind::CheckBox, 844, "Speed", {117, 51, 100, 10}},
    {ControlKind::CheckBox, 858, "Start address", {117, 62, 100, 10}},
    {ControlKind::CheckBox, 859, "End address", {117, 73, 100, 10}},
    {ControlKind::Label, -1, "File:", {7, 104, 20, 8}, kStyleNone, 0, 860},
    {ControlKind::Edit, 860, {}, {30, 101, 174, 13}},
    {ControlKind::PushButton, 846, "...", {208, 101, 16, 14}},
    {ControlKind::CheckBox, 857, "Note", {117, 84, 100, 10}},
};
extern const DialogTemplate kDialog140 = {140, "Export current journeys", 231,
                                          156, TemplateForm::Plain,       kControls140};

// (no caption)
constexpr ControlTemplate kControls141[] = {
    {ControlKind::Picture, -1, {}, {0, 0, 300, 157}, kStyleNone, 142},
};
extern const DialogTemplate kDialog141 = {141, "", 300, 157, TemplateForm::Extended, kControls141};

// Select serial number
constexpr ControlTemplate kControls143[] = {
    {ControlKind::DefaultPushButton, 1, "OK", {140, 7, 50, 14}},
    {ControlKind::PushButton, 2, "Cancel", {140, 24, 50, 14}},
    {ControlKind::Label, -1, "Serial number:", {7, 10, 60, 16}, kStyleNone, 0, 862},
    {ControlKind::DropDownList, 862, {}, {70, 7, 64, 13}},
};
extern const DialogTemplate kDialog143 = {143, "Select serial number", 197,
                                          47,  TemplateForm::Plain,    kControls143};
} // namespace saplow
