/*
 * Checks the layout that gives rectangles to controls whose template has none, using dialog units
 * throughout. Fixed metrics stand in for font and image measurements, so the results do not depend
 * on the fonts installed. Each test places a small template and examines the rectangles, which
 * come back in template order and are addressed by that index. The last test also passes them on
 * to the step that arranges OK and Cancel for the desktop.
 */
#include "platform/ui/ControlPlacement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace platform::ui;

namespace {

// Four dialog units per character, images 40 by 20.
const PlacementMetrics kMetrics{
    [](std::string_view text) {
        // The & marks a shortcut letter and takes no width: "&Name:" counts five characters and
        // measures 20 units.
        return 4 * static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return c != '&'; }));
    },
    [](const ControlTemplate&) {
        return DluSize{40, 20};
    },
};

// A rectangle may touch the right or bottom edge, but an empty one fails, so squeezing a control
// to nothing does not count as fitting.
bool inside(const DluRect& r, const DialogTemplate& d) {
    return r.x >= 0 && r.y >= 0 && r.x + r.width <= d.width && r.y + r.height <= d.height && !r.isEmpty();
}

// The comparisons are strict, so neighbours that share an edge do not overlap: one ending at x 50
// and one starting at 50 are apart.
bool overlap(const DluRect& a, const DluRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

int centre(const DluRect& r) {
    return r.y + r.height / 2;
}

// None of these has a rectangle, so all places are worked out. The test uses the indexes: 2 is the
// group, 3 to 5 its members, 6 and 7 the buttons. Reordering the entries means changing the test.
constexpr ControlTemplate kForm[] = {
    {ControlKind::Label, -1, "&Name:"},        {ControlKind::Edit, 1001},
    {ControlKind::Group, 1002, "Speed"},       {ControlKind::Slider, 1003},
    {ControlKind::Label, 1004, "mph"},         {ControlKind::CheckBox, 1005, "&Warn"},
    {ControlKind::DefaultPushButton, 1, "OK"}, {ControlKind::PushButton, 2, "Cancel"},
};
constexpr DialogTemplate kFormDialog{900, "Form", 200, 120, TemplateForm::Extended, kForm};

TEST(Placement, FormLinesGroupsAndButtonsStayInsideTheDialog) {
    const auto rects = placeControls(kFormDialog, kMetrics);
    ASSERT_EQ(rects.size(), std::size(kForm));
    for (const DluRect& r : rects)
        EXPECT_TRUE(inside(r, kFormDialog));
    // The label leads its field on one line.
    EXPECT_LT(rects[0].x + rects[0].width, rects[1].x);
    // One unit of slack, because halving an odd height rounds down.
    EXPECT_NEAR(centre(rects[0]), centre(rects[1]), 1);
    // The unit follows its slider, and the group frames both and the check box.
    EXPECT_LT(rects[3].x + rects[3].width, rects[4].x);
    for (std::size_t member : {3u, 4u, 5u}) {
        // The members start at least 8 units below the top of the group, which leaves room for its
        // caption.
        EXPECT_GE(rects[member].y, rects[2].y + 8);
        EXPECT_LE(rects[member].y + rects[member].height, rects[2].y + rects[2].height);
    }
    // OK and Cancel sit side by side at the bottom right.
    EXPECT_EQ(rects[6].y, rects[7].y);
    EXPECT_LT(rects[6].x, rects[7].x);
    // The margin is 7 units: in this 200 by 120 dialog Cancel ends at x 193 and y 113.
    EXPECT_EQ(rects[7].x + rects[7].width, kFormDialog.width - 7);
    EXPECT_EQ(rects[7].y + rects[7].height, kFormDialog.height - 7);
    for (std::size_t a = 0; a < rects.size(); ++a) {
        for (std::size_t b = a + 1; b < rects.size(); ++b) {
            // A group's frame encloses its members and so overlaps them by design; pairs with a
            // group are left out.
            if (kForm[a].kind != ControlKind::Group && kForm[b].kind != ControlKind::Group) {
                EXPECT_FALSE(overlap(rects[a], rects[b])) << a << " and " << b;
            }
        }
    }
}

constexpr ControlTemplate kTall[] = {
    {ControlKind::CheckBox, 1, "First"},   {ControlKind::CheckBox, 2, "Second"},
    {ControlKind::CheckBox, 3, "Third"},   {ControlKind::CheckBox, 4, "Fourth"},
    {ControlKind::CheckBox, 5, "Fifth"},   {ControlKind::CheckBox, 6, "Sixth"},
    {ControlKind::CheckBox, 7, "Seventh"}, {ControlKind::CheckBox, 8, "Eighth"},
};

TEST(Placement, LinesFlowIntoAnotherColumnWhenOneIsNotTallEnough) {
    // Eight lines in 60 units would leave 7.5 units each even without margins, so the last box has
    // to land in a column further right than the first.
    constexpr DialogTemplate dialog{901, "Tall", 200, 60, TemplateForm::Plain, kTall};
    const auto rects = placeControls(dialog, kMetrics);
    for (const DluRect& r : rects)
        EXPECT_TRUE(inside(r, dialog));
    EXPECT_GT(rects.back().x, rects.front().x);
    for (std::size_t a = 0; a < rects.size(); ++a) {
        for (std::size_t b = a + 1; b < rects.size(); ++b) {
            EXPECT_FALSE(overlap(rects[a], rects[b])) << a << " and " << b;
        }
    }
}

TEST(Placement, ContentTallerThanEveryColumnIsSqueezedInside) {
    // The same eight boxes in 60 by 30 units. What is asked here is that each stays within the
    // dialog and keeps some size.
    constexpr DialogTemplate dialog{902, "Tiny", 60, 30, TemplateForm::Plain, kTall};
    for (const DluRect& r : placeControls(dialog, kMetrics))
        EXPECT_TRUE(inside(r, dialog));
}

TEST(Placement, ATemplateThatGivesItsRectanglesKeepsThem) {
    // Static because the constexpr dialog below refers to this array, and a constant expression
    // cannot hold the address of a local with automatic storage.
    static constexpr ControlTemplate controls[] = {{ControlKind::Label, 1, "A", {7, 7, 50, 8}},
                                                   {ControlKind::PushButton, 2, "B", {60, 30, 40, 14}}};
    constexpr DialogTemplate dialog{903, "Given", 120, 60, TemplateForm::Plain, controls};
    const auto rects = placeControls(dialog, kMetrics);
    EXPECT_EQ(rects[0].x, 7);
    EXPECT_EQ(rects[1].y, 30);
    EXPECT_EQ(rects[1].width, 40);
}

// OK and Cancel on one row follow the desktop's order; a column of them, or
// other buttons, keep the template's places.
TEST(Placement, OkAndCancelOnOneRowFollowTheDesktopsOrder) {
    static constexpr ControlTemplate row[] = {{ControlKind::DefaultPushButton, 1, "OK", {60, 40, 50, 14}},
                                              {ControlKind::PushButton, 2, "Cancel", {114, 40, 50, 14}},
                                              {ControlKind::PushButton, 3, "Help", {7, 40, 50, 14}}};
    static constexpr ControlTemplate column[] = {{ControlKind::DefaultPushButton, 1, "OK", {114, 7, 50, 14}},
                                                 {ControlKind::PushButton, 2, "Cancel", {114, 24, 50, 14}}};
    constexpr DialogTemplate rowDialog{904, "Row", 170, 60, TemplateForm::Plain, row};
    constexpr DialogTemplate columnDialog{905, "Column", 170, 60, TemplateForm::Plain, column};
    struct Case {
        const DialogTemplate& dialog;
        ButtonOrder order;
        int okX, cancelX;
    };
    // In the row, AffirmativeLast swaps the x positions 60 and 114. In the column both buttons
    // have x 114 and differ in y (7 and 24), so the same order changes nothing.
    for (const Case& c : {Case{rowDialog, ButtonOrder::AffirmativeFirst, 60, 114},
                          Case{rowDialog, ButtonOrder::AffirmativeLast, 114, 60},
                          Case{columnDialog, ButtonOrder::AffirmativeLast, 114, 114}}) {
        auto rects = placeControls(c.dialog, kMetrics);
        // Works on the rectangles in place, so they are placed afresh for each case.
        orderDialogButtons(c.dialog, rects, c.order);
        EXPECT_EQ(rects[0].x, c.okX) << c.dialog.caption;
        EXPECT_EQ(rects[1].x, c.cancelX) << c.dialog.caption;
        EXPECT_EQ(rects[0].y, c.dialog.controls[0].rect.y);
        // The column has two controls, so index 2 exists for the row alone. Help was at x 7 and
        // takes no part in the swap.
        if (c.dialog.controls.size() > 2) {
            EXPECT_EQ(rects[2].x, 7) << "Help stays";
        }
    }
}

} // namespace
