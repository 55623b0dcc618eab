#pragma once
// A dialog template as data: what the builder turns into widgets. Sizes and
// positions are in dialog units, so that a dialog scales with its font.

#include "platform/WinTypes.h"

#include <span>
#include <string_view>

namespace platform::ui {

enum class ControlKind {
    Label,   // static text
    Picture, // static showing a bitmap
    Icon,    // static showing an icon
    Group,   // group box
    PushButton,
    DefaultPushButton,
    CheckBox,
    RadioButton,
    Edit,
    MultiLineEdit,
    DropDownList,
    ComboBox,
    ListView,
    ListBox,
    Slider,
    ProgressBar,
    DatePicker,
    TimePicker,
    OleControl, // a control of another maker, named by its class id
};

// Style bits a template may give a control.
enum ControlStyle : unsigned {
    kStyleNone = 0,
    kReadOnly = 1u << 0,
    kDigitsOnly = 1u << 1,
    kRightAligned = 1u << 2,
    kNewRadioGroup = 1u << 3, // a radio button that starts a group of its own
    kNotify = 1u << 4,        // a static that receives mouse clicks
    kHidden = 1u << 5,        // created not visible
    kCentred = 1u << 6,       // a static whose text is centred
    kVertical = 1u << 7,      // a trackbar whose minimum is at its top end
    kWantReturn = 1u << 8,    // a multi-line edit that keeps Enter as a new line
};

struct DluRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // A template without a rectangle leaves the placing to the builder.
    [[nodiscard]] constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
};

struct ControlTemplate {
    ControlKind kind;
    int id; // -1 for a static without an id of its own
    std::string_view text{};
    DluRect rect{};
    unsigned style = kStyleNone;
    UINT imageId = 0; // pictures and icons
    // The control a label names; its mnemonic moves the focus there. 0: the
    // next control in template order that takes the focus.
    int buddy = 0;
};

// In the plain form a static without an id carries 65535, in the extended form -1.
enum class TemplateForm { Plain, Extended };
inline constexpr int kPlainStaticId = 65535;

struct DialogTemplate {
    UINT id;
    std::string_view caption;
    int width;
    int height;
    TemplateForm form;
    std::span<const ControlTemplate> controls;
    UINT menuId = 0;
    bool visible = false; // shown as soon as it is created
};

// The id a control of the template carries once built.
[[nodiscard]] constexpr int builtControlId(const DialogTemplate& dialog, const ControlTemplate& control) {
    return control.id == -1 && dialog.form == TemplateForm::Plain ? kPlainStaticId : control.id;
}

} // namespace platform::ui
