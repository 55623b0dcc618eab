/*
 * Builds one resource module out of constant tables: a menu, two dialogs and a bitmap. The tables
 * are nested from the inside out, each list declared before the template that points to it, and
 * the module at the end gathers them. Parts refer to each other by number, so a number changed in
 * one table has to be changed where it is used.
 */
#pragma once
// Small resource modules for the tests of the window layer.

#include "platform/ui/ResourceModule.h"

namespace testing_support {

inline QImage drawTestPicture() {
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    return image;
}

// The empty entry is a separator. It counts as an item, so Exit is the third.
inline constexpr platform::ui::MenuItemTemplate kFileItems[] = {
    {"&Open", 2001}, {}, {"E&xit", 2002, platform::ui::kItemGrayed}};
inline constexpr platform::ui::MenuItemTemplate kTypes[] = {{"&Business", 2011, platform::ui::kItemChecked},
                                                            {"&Personal", 2012}};
// An entry that opens a menu has 0 for its command and a list of items in its place.
inline constexpr platform::ui::MenuItemTemplate kViewItems[] = {
    {"&Type", 0, platform::ui::kItemNormal, kTypes}};
inline constexpr platform::ui::MenuItemTemplate kPopups[] = {
    {"&File", 0, platform::ui::kItemNormal, kFileItems},
    {"&View", 0, platform::ui::kItemNormal, kViewItems},
};
inline constexpr platform::ui::MenuTemplate kTestMenu{500, kPopups};

// No control has a rectangle here, unlike in the plain dialog below. The flag on 1005 starts a
// second radio group, so 1003 and 1004 exclude each other, and so do 1005 and 1006. The picture
// shows bitmap 300.
inline constexpr platform::ui::ControlTemplate kExtendedControls[] = {
    {platform::ui::ControlKind::Label, -1, "&Name:"},
    {platform::ui::ControlKind::Edit, 1001},
    {platform::ui::ControlKind::ComboBox, 1002},
    {platform::ui::ControlKind::RadioButton, 1003, "USB"},
    {platform::ui::ControlKind::RadioButton, 1004, "Serial"},
    {platform::ui::ControlKind::RadioButton, 1005, "Keep", {}, platform::ui::kNewRadioGroup},
    {platform::ui::ControlKind::RadioButton, 1006, "Drop"},
    {platform::ui::ControlKind::Picture, 1007, {}, {}, platform::ui::kStyleNone, 300},
    {platform::ui::ControlKind::DefaultPushButton, 1, "OK"},
    {platform::ui::ControlKind::PushButton, 2, "Cancel"},
};
// The last number, 500, is that of the test menu.
inline constexpr platform::ui::DialogTemplate kExtendedDialog{
    600, "Extended dialog", 200, 120, platform::ui::TemplateForm::Extended, kExtendedControls, 500};

inline constexpr platform::ui::ControlTemplate kPlainControls[] = {
    {platform::ui::ControlKind::Label, -1, "Plain static", {7, 7, 80, 8}},
    {platform::ui::ControlKind::Edit, 1001, {}, {7, 20, 80, 14}},
    {platform::ui::ControlKind::DefaultPushButton, 1, "OK", {100, 7, 50, 14}},
    {platform::ui::ControlKind::PushButton, 2, "Cancel", {100, 24, 50, 14}},
};
inline constexpr platform::ui::DialogTemplate kPlainDialog{
    601, "Plain dialog", 160, 50, platform::ui::TemplateForm::Plain, kPlainControls};

inline constexpr const platform::ui::DialogTemplate* kTestDialogs[] = {&kExtendedDialog, &kPlainDialog};
inline constexpr const platform::ui::MenuTemplate* kTestMenus[] = {&kTestMenu};
// Holds the function that draws the picture and not a picture, since a QImage cannot be a
// compile-time constant.
inline constexpr platform::ui::BitmapResource kTestBitmaps[] = {{300, drawTestPicture}};

inline constexpr platform::ui::ResourceModule kTestModule("Test",
                                                          {kTestDialogs, kTestMenus, {}, kTestBitmaps});

} // namespace testing_support
