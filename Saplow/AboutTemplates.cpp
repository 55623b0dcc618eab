// The About boxes of the three windowed programs.

#include "Saplow/MakerTexts.h"
#include "Saplow/Templates.h"

namespace saplow {

using namespace platform::ui;

// About Lodrun
constexpr ControlTemplate kControls100[] = {
    {ControlKind::Icon, -1, {}, {7, 7, 21, 20}, kStyleNone, 128},
    {ControlKind::Label, 7004, "Lodrun Version ", {36, 10, 136, 8}},
    {ControlKind::Label, -1, kMakerNotice, {36, 24, 136, 22}},
    {ControlKind::DefaultPushButton, 1, "OK", {178, 7, 50, 14}},
};
extern const DialogTemplate kDialog100 = {100, "About Lodrun", 235, 55, TemplateForm::Plain, kControls100};

// About Corvantis Synchronization
constexpr ControlTemplate kControls101[] = {
    {ControlKind::Label, 387, "CorvantisSync Version:", {8, 54, 166, 8}},
    {ControlKind::Label, -1, kMakerNotice, {8, 100, 215, 8}},
    {ControlKind::Label, 302, kMakerWebAddress, {176, 64, 110, 8}},
    {ControlKind::Label, 303, kMakerCompany, {176, 54, 110, 8}},
    {ControlKind::Label, 401, "Designed, developed and\nManufactured in the UK.", {8, 66, 166, 18}},
    {ControlKind::Label, 305, kMakerMailAddress, {176, 74, 110, 8}},
    {ControlKind::PushButton, 33006, "OK", {233, 113, 50, 14}},
    {ControlKind::Picture, -1, {}, {8, 6, 275, 43}, kStyleNone, 13003},
};
extern const DialogTemplate kDialog101 = {
    101, "About Corvantis Synchronization", 291, 135, TemplateForm::Extended, kControls101};

// About Quorlan
constexpr ControlTemplate kControls275[] = {
    {ControlKind::Icon, -1, {}, {7, 7, 21, 20}, kStyleNone, 231},
    {ControlKind::Label, 7005, "Quorlan Version ", {36, 10, 136, 8}},
    {ControlKind::Label, -1, kMakerNotice, {36, 24, 136, 22}},
    {ControlKind::DefaultPushButton, 1, "OK", {178, 7, 50, 14}},
};
extern const DialogTemplate kDialog275 = {275, "About Quorlan", 235, 55, TemplateForm::Plain, kControls275};

// About Corvantis Synchronization
constexpr ControlTemplate kControls276[] = {
    {ControlKind::Label, 13006, "Application Name", {8, 54, 170, 10}},
    {ControlKind::Label, 13011, kMakerNotice, {8, 112, 215, 8}},
    {ControlKind::Label, 13010, kMakerWebAddress, {186, 66, 97, 8}},
    {ControlKind::Label, 13009, kMakerCompany, {186, 54, 97, 10}},
    {ControlKind::Label,
     13007,
     "Designed, developed and\nManufactured in the UK.\nmore space for translation",
     {8, 80, 170, 26}},
    {ControlKind::Label, 13008, kMakerMailAddress, {186, 76, 97, 8}},
    {ControlKind::PushButton, 1, "OK", {233, 118, 50, 14}},
    {ControlKind::Picture, -1, {}, {8, 6, 275, 43}, kStyleNone, 13003},
    {ControlKind::Label, 13012, "Version:", {8, 68, 34, 8}},
    {ControlKind::Label, 13013, "12.34.56.789", {44, 68, 130, 8}},
};
extern const DialogTemplate kDialog276 = {
    276, "About Corvantis Synchronization", 291, 140, TemplateForm::Extended, kControls276};
} // namespace saplow
