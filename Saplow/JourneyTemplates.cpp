// The journey program's dialogs.

#include "Saplow/MakerTexts.h"
#include "Saplow/Templates.h"

namespace saplow {

using namespace platform::ui;

// Options
constexpr ControlTemplate kControls131[] = {
    {ControlKind::DefaultPushButton, 1, "OK"},
    {ControlKind::PushButton, 2, "Cancel"},
    {ControlKind::Label, -1, "&Odometer offset:"},
    {ControlKind::Edit, 802},
    {ControlKind::Label, -1, "&Units:"},
    {ControlKind::DropDownList, 803},
    {ControlKind::Label, 804, "UNITS"},
};
extern const DialogTemplate kDialog131 = {131, "Options", 195, 46, TemplateForm::Plain, kControls131};

// Totals
constexpr ControlTemplate kControls133[] = {
    {ControlKind::Group, -1, "Mileage"},
    {ControlKind::Label, -1, "Business:"},
    {ControlKind::Label, 805, "88888888"},
    {ControlKind::Label, 817, "miles"},
    {ControlKind::Label, -1, "Personal:"},
    {ControlKind::Label, 806, "88888888"},
    {ControlKind::Label, 818, "miles"},
    {ControlKind::Label, -1, "Commute:"},
    {ControlKind::Label, 807, "88888888"},
    {ControlKind::Label, 819, "miles"},
    {ControlKind::Label, -1, "Total:"},
    {ControlKind::Label, 808, "88888888"},
    {ControlKind::Label, 820, "miles"},
    {ControlKind::Group, -1, "Average speed"},
    {ControlKind::Label, -1, "Business:"},
    {ControlKind::Label, 809, "88888888"},
    {ControlKind::Label, 821, "mph"},
    {ControlKind::Label, -1, "Personal:"},
    {ControlKind::Label, 810, "88888888"},
    {ControlKind::Label, 822, "mph"},
    {ControlKind::Label, -1, "Commute:"},
    {ControlKind::Label, 811, "88888888"},
    {ControlKind::Label, 823, "mph"},
    {ControlKind::Label, -1, "Total:"},
    {ControlKind::Label, 812, "88888888"},
    {ControlKind::Label, 824, "mph"},
    {ControlKind::Group, -1, "Time"},
    {ControlKind::Label, -1, "Business:"},
    {ControlKind::Label, 813, "888 days 23:59:59"},
    {ControlKind::Label, -1, "Personal:"},
    {ControlKind::Label, 814, "888 days 23:59:59"},
    {ControlKind::Label, -1, "Commute:"},
    {ControlKind::Label, 815, "888 days 23:59:59"},
    {ControlKind::Label, -1, "Total:"},
    {ControlKind::Label, 816, "888 days 23:59:59"},
    {ControlKind::DefaultPushButton, 1, "Close"},
    {ControlKind::Label, -1, "Information in this window is affected by filter, if used."},
    {ControlKind::Label, -1, "Uncate.:"},
    {ControlKind::Label, -1, "Uncate.:"},
    {ControlKind::Label, -1, "Uncate.:"},
    {ControlKind::Label, 861, "88888888"},
    {ControlKind::Label, 825, "miles"},
    {ControlKind::Label, 826, "88888888"},
    {ControlKind::Label, 827, "mph"},
    {ControlKind::Label, 828, "888 days 23:59:59"},
};
extern const DialogTemplate kDialog133 = {133, "Totals", 245, 185, TemplateForm::Plain, kControls133};

// Filter
constexpr ControlTemplate kControls134[] = {
    {ControlKind::Label, -1, "Date &from:"},
    {ControlKind::CheckBox, 831},
    {ControlKind::DatePicker, 825},
    {ControlKind::TimePicker, 829},
    {ControlKind::Label, -1, "Date &to:"},
    {ControlKind::CheckBox, 832},
    {ControlKind::DatePicker, 826},
    {ControlKind::TimePicker, 830},
    {ControlKind::DefaultPushButton, 1, "OK"},
    {ControlKind::PushButton, 2, "Cancel"},
    {ControlKind::Group, -1, "Date and time"},
    {ControlKind::Group, -1, "Journey types"},
    {ControlKind::CheckBox, 833, "Include business type"},
    {ControlKind::CheckBox, 834, "Include personal type"},
    {ControlKind::CheckBox, 835, "Include commute type"},
    {ControlKind::CheckBox, 847, "Include uncategorized"},
};
extern const DialogTemplate kDialog134 = {134, "Filter", 258, 156, TemplateForm::Plain, kControls134};

// Find addresses
constexpr ControlTemplate kControls135[] = {
    {ControlKind::PushButton, 2, "Cancel"},
    {ControlKind::PushButton, 834, "Start"},
    {ControlKind::ProgressBar, 835},
    {ControlKind::Label, -1,
     "If you have installed MS Mappoint then you can use this function to automaticaly fill addresses of "
     "starts and ends of journeys. Press Start to begin or Cancel to close this window."},
    {ControlKind::OleControl, 836, "{8F78D7FC-BAE4-46A4-A79A-052356AB3DD4}"},
    {ControlKind::Label, 837},
};
extern const DialogTemplate kDialog135 = {135, "Find addresses", 217, 74, TemplateForm::Plain, kControls135};

// Edit
constexpr ControlTemplate kControls138[] = {
    {ControlKind::Label, -1, "&Start address:"}, {ControlKind::Edit, 838},
    {ControlKind::Label, -1, "&End address:"},   {ControlKind::Edit, 839},
    {ControlKind::DefaultPushButton, 1, "OK"},   {ControlKind::PushButton, 2, "Cancel"},
    {ControlKind::Label, -1, "Start date:"},     {ControlKind::Label, 863, "01/01/1970 23:56:56"},
    {ControlKind::Label, -1, "End date:"},       {ControlKind::Label, 864, "01/01/1970 23:56:56"},
    {ControlKind::Label, -1, "Note:"},           {ControlKind::MultiLineEdit, 845},
};
extern const DialogTemplate kDialog138 = {138, "Edit", 250, 130, TemplateForm::Plain, kControls138};

// Export points
constexpr ControlTemplate kControls139[] = {
    {ControlKind::DefaultPushButton, 1, "Export"},
    {ControlKind::PushButton, 2, "Close"},
    {ControlKind::Group, -1, "Columns"},
    {ControlKind::CheckBox, 839, "Date and time"},
    {ControlKind::CheckBox, 840, "Latitude"},
    {ControlKind::CheckBox, 841, "Longitude"},
    {ControlKind::CheckBox, 842, "Distance"},
    {ControlKind::CheckBox, 843, "Cumulative distance"},
    {ControlKind::CheckBox, 844, "Speed"},
    {ControlKind::Label, -1, "File:"},
    {ControlKind::Edit, 845},
    {ControlKind::PushButton, 846, "..."},
};
extern const DialogTemplate kDialog139 = {139, "Export points", 236, 95, TemplateForm::Plain, kControls139};

// Export current journeys
constexpr ControlTemplate kControls140[] = {
    {ControlKind::DefaultPushButton, 1, "Export"},
    {ControlKind::PushButton, 2, "Close"},
    {ControlKind::Group, -1, "Columns"},
    {ControlKind::CheckBox, 847, "Start date and time"},
    {ControlKind::CheckBox, 848, "End date time"},
    {ControlKind::CheckBox, 849, "Driving time"},
    {ControlKind::CheckBox, 850, "Start mileage"},
    {ControlKind::CheckBox, 851, "End mileage"},
    {ControlKind::CheckBox, 852, "Start latitude"},
    {ControlKind::CheckBox, 853, "Start longitude"},
    {ControlKind::CheckBox, 854, "End latitude"},
    {ControlKind::CheckBox, 855, "End longitude"},
    {ControlKind::CheckBox, 856, "Distance"},
    {ControlKind::CheckBox, 844, "Speed"},
    {ControlKind::CheckBox, 858, "Start address"},
    {ControlKind::CheckBox, 859, "End address"},
    {ControlKind::Label, -1, "File:"},
    {ControlKind::Edit, 860},
    {ControlKind::PushButton, 846, "..."},
    {ControlKind::CheckBox, 857, "Note"},
};
extern const DialogTemplate kDialog140 = {140, "Export current journeys", 231,
                                          156, TemplateForm::Plain,       kControls140};

// (no caption)
constexpr ControlTemplate kControls141[] = {
    {ControlKind::Picture, -1, {}, {}, kStyleNone, 142},
};
extern const DialogTemplate kDialog141 = {141, "", 300, 157, TemplateForm::Extended, kControls141};

// Select serial number
constexpr ControlTemplate kControls143[] = {
    {ControlKind::DefaultPushButton, 1, "OK"},
    {ControlKind::PushButton, 2, "Cancel"},
    {ControlKind::Label, -1, "Serial number:"},
    {ControlKind::DropDownList, 862},
};
extern const DialogTemplate kDialog143 = {143, "Select serial number", 197,
                                          47,  TemplateForm::Plain,    kControls143};
} // namespace saplow
