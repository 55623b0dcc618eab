/*
 * Tests the gradient progress bar and some small dialogs. For the bar, one function turns a
 * position into a filled width in pixels and another cuts that width into coloured bands; both are
 * checked as plain arithmetic before the control itself is painted into an image. The dialogs are
 * created from attached resources, and their child controls are then looked up by id and examined.
 */
#include "Saplow/SaplowResources.h"
#include "Zorelo/shell/EmptyDlg.h"
#include "Zorelo/shell/GradientBands.h"
#include "Zorelo/shell/GradientProgressCtrl.h"
#include "Zorelo/shell/LicenceDlg.h"
#include "Zorelo/shell/PortsDlg.h"
#include "resource_ids/SyncIds.h"

#include <QImage>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace saplow::ids;

constexpr BandColour kRed{255, 0, 0};
constexpr BandColour kBlue{0, 0, 255};

TEST(GradientBands, OnlyAPositionAboveLowerAndUpToUpperShowsAFill) {
    EXPECT_FALSE(FilledExtent(0, 100, 0, 510)) << "at lower";
    EXPECT_FALSE(FilledExtent(0, 100, 101, 510)) << "above upper";
    EXPECT_FALSE(FilledExtent(-10, 0, -5, 510)) << "an upper end of 0";
    // 510 * 50 / 100 = 255 pixels.
    EXPECT_EQ(FilledExtent(0, 100, 50, 510), 255);
    EXPECT_EQ(FilledExtent(0, 100, 100, 510), 510);
    // 300 * 50 / 100 = 150; as a share of the range from 20 to 100 it would be 300 * 30 / 80,
    // about 112.
    EXPECT_EQ(FilledExtent(20, 100, 50, 300), 150) << "a share of upper, not of the range";
}

TEST(GradientBands, AFullBarShowsEveryBandFromRedToBlue) {
    const GradientLayout layout = LayOutGradient(510, 510, kRed, kBlue);
    // Red and blue differ by 255 steps, so 510 pixels give 255 bands of two pixels. Each band
    // moves one step from red to blue, and the last, at index 254, is (1, 0, 254) and begins at
    // 508.
    ASSERT_EQ(layout.bands.size(), 255u);
    EXPECT_EQ(layout.backgroundFrom, 510);
    EXPECT_EQ(layout.bands.front().colour, kRed);
    EXPECT_EQ(layout.bands.back().colour, (BandColour{1, 0, 254}));
    EXPECT_EQ(layout.bands.back().begin, 508);
    EXPECT_EQ(layout.bands.back().end, 510);
    // Bands must join without a gap or an overlap, or stripes of background would show.
    for (std::size_t i = 1; i < layout.bands.size(); ++i)
        ASSERT_EQ(layout.bands[i].begin, layout.bands[i - 1].end) << i;
}

TEST(GradientBands, AHalfBarEndsWithTheBandThatCrossesTheMiddleDrawnWhole) {
    const GradientLayout layout = LayOutGradient(510, 255, kRed, kBlue);
    // 255 pixels cover 127.5 bands of two pixels. The 128th is drawn whole from 254 to 256, so the
    // background starts at 256 and not at 255.
    ASSERT_EQ(layout.bands.size(), 128u);
    EXPECT_EQ(layout.bands.back().begin, 254);
    EXPECT_EQ(layout.bands.back().end, 256);
    EXPECT_EQ(layout.bands.back().colour, (BandColour{128, 0, 127}));
    EXPECT_EQ(layout.backgroundFrom, 256);
}

TEST(GradientBands, ShortBarsAndEqualColoursStillLayOut) {
    const GradientLayout narrow = LayOutGradient(100, 40, kRed, kBlue);
    EXPECT_EQ(narrow.bands.front().begin, 0);
    // A band is only 100 / 255, about 0.39 pixels wide here, so finishing the last one may pass
    // the fill of 40 by one pixel at most.
    EXPECT_GT(narrow.backgroundFrom, 40);
    EXPECT_LE(narrow.backgroundFrom, 41);
    // Equal colours have no steps between them, yet one band must still cover the whole bar.
    const GradientLayout plain = LayOutGradient(100, 100, kRed, kRed);
    ASSERT_EQ(plain.bands.size(), 1u);
    EXPECT_EQ(plain.bands.front().end, 100);
}

TEST(GradientProgressCtrl, PaintsRedAtTheStartAndTheFaceBeyondTheFill) {
    CGradientProgressCtrl bar;
    bar.resize(510, 12);
    bar.SetRange32(0, 100);
    bar.SetPos(50);
    QImage picture(bar.size(), QImage::Format_RGB32);
    bar.render(&picture);
    EXPECT_EQ(picture.pixelColor(0, 6), QColor(255, 0, 0));
    // Position 50 of 100 fills 255 of the 510 pixels, so x = 400 lies well beyond the fill and
    // shows the button colour of the palette.
    EXPECT_EQ(picture.pixelColor(400, 6), bar.palette().color(QPalette::Button));
    // No step was set, so this relies on the control's initial step of 10.
    bar.StepIt();
    EXPECT_EQ(bar.GetPos(), 60);
    bar.SetRange(5, 50);
    EXPECT_EQ(bar.GetPos(), 5) << "a new range starts at its lower end";
}

class SpareDialogs : public testing::Test {
protected:
    // Held by the fixture, so the resources stay attached until after the dialogs, which are
    // locals of the test bodies, are gone.
    std::optional<platform::ui::ResourceAttachment> m_saplow = AttachSaplow();
};

TEST_F(SpareDialogs, ANewPortIsListedAboveTheEarlierOnes) {
    CPortsDlg dialog;
    ASSERT_TRUE(dialog.Create());
    dialog.AddPort(1);
    dialog.AddPort(3);
    auto* list = dialog.GetDlgItemAs<QTreeWidget>(IDC_PORT_LIST);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "COM3");
    EXPECT_EQ(list->topLevelItem(1)->text(0), "COM1");
    // The dialog's own row count has to follow the list, both here and after clearing.
    EXPECT_EQ(dialog.GetRowCount(), 2);
    dialog.ClearPorts();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(dialog.GetRowCount(), 0);
}

TEST_F(SpareDialogs, TheLicenceShowsItsTextWithItsButtonDisabledAndItsButtonsDoNothing) {
    CLicenceDlg licence;
    ASSERT_TRUE(licence.Create());
    EXPECT_EQ(licence.GetDlgItemAs<QPlainTextEdit>(IDC_LICENCE_TEXT)->toPlainText(), "EULA");
    EXPECT_FALSE(licence.GetDlgItem(IDC_LICENCE_NEXT)->isEnabled());
    EXPECT_EQ(licence.GetChoice(), -1);
    // Each command is reported as handled, and the check after the loop shows that none of them
    // closed the window.
    for (const UINT id : {449u, 450u, 451u, 452u})
        EXPECT_TRUE(licence.OnCommand(id)) << id;
    EXPECT_TRUE(licence.HasWindow());
    CEmptyDlg empty;
    EXPECT_TRUE(empty.Create());
}

} // namespace
