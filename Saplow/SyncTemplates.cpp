// The sync program's main window, progress, device and port dialogs.

#include "Saplow/MakerTexts.h"
#include "Saplow/Templates.h"

namespace saplow {

using namespace platform::ui;

// Corvantis Sync
constexpr ControlTemplate kControls103[] = {
    {ControlKind::PushButton, 301, "&Start", {187, 106, 60, 17}},
    {ControlKind::Picture, 383, {}, {7, 7, 173, 116}, kStyleNone, 130},
    {ControlKind::MultiLineEdit, 384, {}, {187, 44, 60, 58}, kReadOnly},
    {ControlKind::Label, 385, "Serial number", {187, 7, 60, 16}},
    {ControlKind::Label, 386, "CorvantisSync Version", {187, 24, 60, 18}},
    {ControlKind::ProgressBar, 396, {}, {7, 129, 240, 11}},
};
extern const DialogTemplate kDialog103 = {
    103, "Corvantis Sync", 254, 151, TemplateForm::Extended, kControls103, 113};

// (no caption)
constexpr ControlTemplate kControls109[] = {
    {ControlKind::DefaultPushButton, 2, "Cancel", {123, 58, 50, 14}},
    {ControlKind::ProgressBar, 382, {}, {7, 34, 284, 13}},
    {ControlKind::Label, 379, " 0 %", {139, 23, 18, 8}},
    {ControlKind::Label, 381, {}, {7, 7, 284, 8}},
};
extern const DialogTemplate kDialog109 = {109, "", 298, 79, TemplateForm::Plain, kControls109, 0, true};

// Connected Devices
constexpr ControlTemplate kControls124[] = {
    {ControlKind::DefaultPushButton, 1, "OK", {186, 93, 50, 14}},
    {ControlKind::PushButton, 2, "Cancel", {240, 93, 50, 14}},
    {ControlKind::ListView, 378, {}, {7, 7, 283, 79}},
};
extern const DialogTemplate kDialog124 = {124, "Connected Devices",    297,
                                          114, TemplateForm::Extended, kControls124};

// Corvantis synchronization settings
constexpr ControlTemplate kControls255[] = {
    {ControlKind::Group, -1, "Devices", {7, 7, 228, 45}},
    {ControlKind::RadioButton, 388, "USB", {14, 19, 60, 10}},
    {ControlKind::Label, -1, "Device:", {78, 20, 42, 8}, kStyleNone, 0, 390},
    {ControlKind::DropDownList, 390, {}, {122, 17, 106, 13}},
    {ControlKind::RadioButton, 389, "Serial port", {14, 36, 62, 10}},
    {ControlKind::Label, -1, "Port:", {78, 37, 26, 8}, kStyleNone, 0, 391},
    {ControlKind::DropDownList, 391, {}, {106, 34, 40, 13}},
    {ControlKind::Label, -1, "Device:", {150, 37, 42, 8}, kStyleNone, 0, 392},
    {ControlKind::DropDownList, 392, {}, {194, 34, 34, 13}},
    {ControlKind::DefaultPushButton, 1, "OK", {131, 61, 50, 14}},
    {ControlKind::PushButton, 2, "Cancel", {185, 61, 50, 14}},
};
extern const DialogTemplate kDialog255 = {
    255, "Corvantis synchronization settings", 242, 82, TemplateForm::Plain, kControls255};

// Scanning Ports:
constexpr ControlTemplate kControls271[] = {
    {ControlKind::ListView, 459, {}, {7, 7, 172, 155}},
};
extern const DialogTemplate kDialog271 = {271, "Scanning Ports:",   186,
                                          169, TemplateForm::Plain, kControls271};

// Licence Agreement
constexpr ControlTemplate kControls267[] = {
    {ControlKind::MultiLineEdit, 448, {}, {7, 7, 246, 120}, kReadOnly},
    {ControlKind::RadioButton, 449, "I &accept the licence agreement", {7, 133, 180, 10}, kNewRadioGroup},
    {ControlKind::RadioButton, 451, "I do &not accept the licence agreement", {7, 146, 180, 10}},
    {ControlKind::PushButton, 452, "< &Back", {139, 163, 55, 14}},
    {ControlKind::PushButton, 450, "&Next >", {198, 163, 55, 14}},
};
extern const DialogTemplate kDialog267 = {267, "Licence Agreement", 260,
                                          184, TemplateForm::Plain, kControls267};

// An empty dialog.
extern const DialogTemplate kDialog268 = {268, "Corvantis Sync", 186, 95, TemplateForm::Plain, {}};
} // namespace saplow
