// The sync program's main window, progress, device and port dialogs.

#include "Saplow/MakerTexts.h"
#include "Saplow/Templates.h"
#include "resource_ids/SharedIds.h"
#include "resource_ids/SyncIds.h"

namespace saplow {

using namespace ids;
using namespace platform::ui;

// Corvantis Sync
constexpr ControlTemplate kControls103[] = {
    {ControlKind::PushButton, IDC_START, "&Start", {187, 106, 60, 17}},
    {ControlKind::Picture, IDC_PICTURE, {}, {7, 7, 173, 116}, kStyleNone, IDB_DEVICE},
    {ControlKind::MultiLineEdit,
     IDC_STATUS_LOG,
     {},
     {7, 7, 173, 116},
     kReadOnly | kHidden}, // the picture's place
    {ControlKind::Label, IDC_SERIAL, "Serial number", {187, 7, 60, 16}, kCentred},
    {ControlKind::Label, IDC_VERSION, "CorvantisSync Version", {187, 24, 60, 18}, kCentred},
    {ControlKind::ProgressBar, IDC_PROGRESS, {}, {7, 129, 240, 11}},
};
extern const DialogTemplate kDialog103 = {IDD_TORVASYNC,          "Corvantis Sync", 254,          151,
                                          TemplateForm::Extended, kControls103,     IDR_SYNC_MENU};

// (no caption)
constexpr ControlTemplate kControls109[] = {
    {ControlKind::DefaultPushButton, 2, "Cancel", {123, 58, 50, 14}},
    {ControlKind::ProgressBar, IDC_PROGRESS_BAR, {}, {7, 34, 284, 13}},
    {ControlKind::Label, IDC_PROGRESS_PERCENTAGE, " 0 %", {139, 23, 18, 8}},
    {ControlKind::Label, IDC_PROGRESS_STATUS, {}, {7, 7, 284, 8}},
};
extern const DialogTemplate kDialog109 = {IDD_DOWNLOAD_PROGRESS, "",           298, 79,
                                          TemplateForm::Plain,   kControls109, 0,   true};

// Connected Devices
constexpr ControlTemplate kControls124[] = {
    {ControlKind::DefaultPushButton, 1, "OK", {186, 93, 50, 14}},
    {ControlKind::PushButton, 2, "Cancel", {240, 93, 50, 14}},
    {ControlKind::ListView, IDC_DEVICE_LIST, {}, {7, 7, 283, 79}},
};
extern const DialogTemplate kDialog124 = {IDD_CONNECTED_DEVICES,  "Connected Devices", 297, 114,
                                          TemplateForm::Extended, kControls124};

// Corvantis synchronization settings
constexpr ControlTemplate kControls255[] = {
    {ControlKind::Group, -1, "Devices", {7, 5, 228, 47}},
    {ControlKind::RadioButton, IDC_USB, "USB", {14, 19, 60, 10}},
    {ControlKind::Label, -1, "Device:", {78, 20, 42, 8}, kStyleNone, 0, IDC_USB_DEVICE},
    {ControlKind::DropDownList, IDC_USB_DEVICE, {}, {122, 17, 106, 13}},
    {ControlKind::RadioButton, IDC_SERIAL_PORT, "Serial port", {14, 36, 62, 10}},
    {ControlKind::Label, -1, "Port:", {78, 37, 28, 8}, kStyleNone, 0, IDC_PORT},
    {ControlKind::DropDownList, IDC_PORT, {}, {108, 34, 38, 13}},
    {ControlKind::Label, -1, "Device:", {150, 37, 42, 8}, kStyleNone, 0, IDC_PORT_DEVICE},
    {ControlKind::DropDownList, IDC_PORT_DEVICE, {}, {194, 34, 34, 13}},
    {ControlKind::DefaultPushButton, 1, "OK", {131, 61, 50, 14}},
    {ControlKind::PushButton, 2, "Cancel", {185, 61, 50, 14}},
};
extern const DialogTemplate kDialog255 = {
    IDD_SYNC_SETTINGS, "Corvantis synchronization settings", 242, 82, TemplateForm::Plain, kControls255};

// Scanning Ports:
constexpr ControlTemplate kControls271[] = {
    {ControlKind::ListView, IDC_PORT_LIST, {}, {7, 7, 172, 155}},
};
extern const DialogTemplate kDialog271 = {IDD_SCANNING_PORTS,  "Scanning Ports:", 186, 169,
                                          TemplateForm::Plain, kControls271};

// Licence Agreement
constexpr ControlTemplate kControls267[] = {
    {ControlKind::MultiLineEdit, IDC_LICENCE_TEXT, {}, {7, 7, 246, 120}, kReadOnly},
    {ControlKind::RadioButton,
     IDC_LICENCE_ACCEPT,
     "I &accept the licence agreement",
     {7, 133, 190, 10},
     kNewRadioGroup},
    {ControlKind::RadioButton,
     IDC_LICENCE_DECLINE,
     "I do &not accept the licence agreement",
     {7, 146, 190, 10}},
    {ControlKind::PushButton, IDC_LICENCE_BACK, "< &Back", {139, 163, 55, 14}},
    {ControlKind::PushButton, IDC_LICENCE_NEXT, "&Next >", {198, 163, 55, 14}},
};
extern const DialogTemplate kDialog267 = {IDD_LICENCE, "Licence Agreement", 260,
                                          184,         TemplateForm::Plain, kControls267};

// An empty dialog.
extern const DialogTemplate kDialog268 = {IDD_EMPTY, "Corvantis Sync", 186, 95, TemplateForm::Plain, {}};
} // namespace saplow
