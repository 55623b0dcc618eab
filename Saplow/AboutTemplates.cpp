// The About boxes of the three windowed programs.

#include "Saplow/MakerTexts.h"
#include "Saplow/Templates.h"
#include "resource_ids/SharedIds.h"
#include "resource_ids/SyncIds.h"

namespace saplow {

using namespace ids;
using namespace platform::ui;

// About Lodrun
constexpr ControlTemplate kControls100[] = {
    {ControlKind::Icon, -1, {}, {7, 7, 21, 20}, kStyleNone, IDI_LODRUN},
    {ControlKind::Label, IDC_LODRUN_VERSION, "Lodrun Version ", {36, 10, 136, 8}},
    {ControlKind::Label, -1, kMakerNotice, {36, 24, 136, 22}},
    {ControlKind::DefaultPushButton, 1, "OK", {178, 7, 50, 14}},
};
// A const at namespace scope is private to its source file unless declared extern, so the keyword
// is what lets other files link to this template. Controls with the id -1 cannot be told apart by
// id; a label whose text is to be set at run time needs one of its own, as the version label has.
extern const DialogTemplate kDialog100 = {IDD_ABOUT_LODRUN,    "About Lodrun", 235, 55,
                                          TemplateForm::Plain, kControls100};

// About Corvantis Synchronization
constexpr ControlTemplate kControls101[] = {
    {ControlKind::Label, IDC_ABOUT_VERSION, "CorvantisSync Version:", {8, 54, 166, 8}},
    {ControlKind::Label, -1, kMakerNotice, {8, 100, 215, 8}},
    {ControlKind::Label, IDC_WEB_ADDRESS, kMakerWebAddress, {176, 64, 110, 8}},
    {ControlKind::Label, IDC_ABOUT_COMPANY, kMakerCompany, {176, 54, 110, 8}},
    {ControlKind::Label,
     IDC_ABOUT_ORIGIN,
     "Designed, developed and\nManufactured in the UK.",
     {8, 66, 166, 18}},
    {ControlKind::Label, IDC_MAIL_ADDRESS, kMakerMailAddress, {176, 74, 110, 8}},
    {ControlKind::PushButton, ID_ABOUT_OK, "OK", {233, 113, 50, 14}},
    {ControlKind::Picture, -1, {}, {8, 6, 275, 43}, kStyleNone, IDB_BANNER},
};
// The banner and the OK button both end at 283, which leaves 8 units to the right edge of 291.
// Unlike the other three templates, OK has the id ID_ABOUT_OK here instead of 1, so code that
// waits for 1 does not see this button.
extern const DialogTemplate kDialog101 = {
    IDD_ABOUT_SYNC, "About Corvantis Synchronization", 291, 135, TemplateForm::Extended, kControls101};

// About Quorlan
constexpr ControlTemplate kControls275[] = {
    {ControlKind::Icon, -1, {}, {7, 7, 21, 20}, kStyleNone, IDI_QUORLAN},
    {ControlKind::Label, IDC_QUORLAN_VERSION, "Quorlan Version ", {36, 10, 136, 8}},
    {ControlKind::Label, -1, kMakerNotice, {36, 24, 136, 22}},
    {ControlKind::DefaultPushButton, 1, "OK", {178, 7, 50, 14}},
};
// Laid out exactly as the Lodrun box, with only the texts, the icon and the version id differing;
// a change of position in one belongs in the other too.
extern const DialogTemplate kDialog275 = {IDD_ABOUT_QUORLAN,   "About Quorlan", 235, 55,
                                          TemplateForm::Plain, kControls275};

// About Corvantis Synchronization
constexpr ControlTemplate kControls276[] = {
    {ControlKind::Label, IDC_GENERIC_APPLICATION_NAME, "Application Name", {8, 54, 170, 10}},
    {ControlKind::Label, IDC_GENERIC_NOTICE, kMakerNotice, {8, 112, 215, 8}},
    {ControlKind::Label, IDC_GENERIC_WEB_ADDRESS, kMakerWebAddress, {186, 66, 97, 8}},
    {ControlKind::Label, IDC_GENERIC_COMPANY, kMakerCompany, {186, 54, 97, 10}},
    {ControlKind::Label,
     IDC_GENERIC_ORIGIN,
     "Designed, developed and\nManufactured in the UK.\nmore space for translation",
     {8, 80, 170, 26}},
    {ControlKind::Label, IDC_GENERIC_MAIL_ADDRESS, kMakerMailAddress, {186, 76, 97, 8}},
    {ControlKind::PushButton, 1, "OK", {233, 118, 50, 14}},
    {ControlKind::Picture, -1, {}, {8, 6, 275, 43}, kStyleNone, IDB_BANNER},
    {ControlKind::Label, IDC_GENERIC_VERSION_LABEL, "Version:", {8, 68, 44, 8}},
    {ControlKind::Label, IDC_GENERIC_VERSION, "12.34.56.789", {54, 68, 120, 8}},
};
// CAboutGeneric fills the labels with ids of their own when the dialog opens, except the
// "Version:" label, so the application name and version here are only placeholders. The notice
// ends at 223, short of the OK button at 233, because the two share the same height on the box.
// The origin label is 26 units high to hold three lines.
extern const DialogTemplate kDialog276 = {
    IDD_ABOUT_GENERIC, "About Corvantis Synchronization", 291, 140, TemplateForm::Extended, kControls276};
} // namespace saplow
