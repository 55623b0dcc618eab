/*
 * Attaches a label control to a static of a real dialog template and checks what a user would see
 * or trigger: links opened by clicks, fonts, background colour and blinking. Clicks go to the
 * underlying Qt label, and a link handler records what would have been opened. Colours are read
 * from a rendered image of the label, and blink phases are awaited while the event loop runs.
 */
#include "Saplow/SaplowResources.h"
#include "common/ui/CLabelCtrl.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/ShellOpen.h"
#include "resource_ids/SyncIds.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace saplow::ids;

// Stands in for the desktop's opener of web and mail links.
struct LinkRecorder {
    QStringList opened;
    // The lambda keeps this object's address, so a recorder must stay where it was built.
    platform::ui::LinkHandler handler{
        [this](const std::string& link) { opened << QString::fromStdString(link); }};
};

class LabelCtrl : public testing::Test {
protected:
    LabelCtrl() {
        // A constructor can't use the ASSERT macros, because they return from the function on
        // failure. The dialog comes first, since the label attaches to one of its controls.
        EXPECT_TRUE(m_dialog.Create());
        EXPECT_TRUE(m_label.SubclassDlgItem(IDC_SERIAL, &m_dialog));
        m_dialog.show();
    }

    void click() { QTest::mouseClick(m_label.Label(), Qt::LeftButton); }
    // Samples a pixel near the corner, which is taken to show background and not text.
    QColor backgroundShown() { return m_label.Label()->grab().toImage().pixelColor(1, 1); }

    std::optional<platform::ui::ResourceAttachment> m_saplow = AttachSaplow();
    LinkRecorder m_links;
    CDialog m_dialog{IDD_TORVASYNC};
    CLabelCtrl m_label;
};

TEST_F(LabelCtrl, AClickOpensOnlyWebAndMailLinks) {
    m_label.SetNotify(TRUE);
    for (const char* text : {"https://www.corvantis.example/", "mailto:support@corvantis.example",
                             "file:///etc/passwd", "/usr/bin/xterm", "www.corvantis.example"}) {
        m_label.SetText(text);
        click();
    }
    EXPECT_EQ(m_links.opened,
              (QStringList{"https://www.corvantis.example/", "mailto:support@corvantis.example"}));
}

TEST_F(LabelCtrl, WithoutNotifyOrWithOpenSuppressedAClickOpensNothing) {
    m_label.SetText("https://www.corvantis.example/");
    click();
    EXPECT_TRUE(m_links.opened.isEmpty()) << "the template's static has no notify style";
    m_label.SetNotify(TRUE).SuppressOpen(TRUE);
    click();
    EXPECT_TRUE(m_links.opened.isEmpty());
    m_label.SuppressOpen(FALSE);
    click();
    EXPECT_EQ(m_links.opened.size(), 1);
}

TEST_F(LabelCtrl, FontSettersChainAndAFaceNameIsCutTo31Characters) {
    // The limit matches a Windows face name: 32 characters including the terminator, which leaves
    // 31.
    m_label.SetFontBold(TRUE).SetFontSize(16).SetFontUnderline(TRUE).SetFontName(std::string(40, 'A'));
    const QFont font = m_label.Label()->font();
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.underline());
    EXPECT_EQ(font.pixelSize(), 16);
    EXPECT_EQ(font.family(), QString(31, QLatin1Char('A')));
}

TEST_F(LabelCtrl, TheBackgroundColourShowsFromTheNextRepaintAndBlinksWithTheButtonFace) {
    const QColor face = backgroundShown();
    m_label.SetBkColor(RGB(128, 128, 192));
    EXPECT_EQ(backgroundShown(), QColor(128, 128, 192));
    m_label.BlinkBackground(TRUE);
    EXPECT_EQ(backgroundShown(), face) << "the off phase comes first";
    // Waits for the phase to change, up to two seconds, so the test doesn't depend on the exact
    // blink period.
    EXPECT_TRUE(QTest::qWaitFor([&] { return backgroundShown() == QColor(128, 128, 192); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return backgroundShown() == face; }, 2000));
    m_label.BlinkBackground(FALSE);
    EXPECT_EQ(backgroundShown(), QColor(128, 128, 192)) << "stopping in the off phase shows the background";
}

TEST_F(LabelCtrl, BlinkingTextHidesAndShowsItAndStoppingRestoresTheSavedText) {
    m_label.SetText("00123456").BlinkText(TRUE);
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_label.Label()->text().isEmpty(); }, 2000));
    // Called while the text is hidden: the saved text has to be shown again before it is saved
    // anew, or the empty text would replace it.
    m_label.BlinkText(TRUE);
    EXPECT_EQ(m_label.Label()->text(), "00123456") << "a second start saves the text shown again";
    m_label.BlinkText(FALSE);
    EXPECT_EQ(m_label.Label()->text(), "00123456");
}

} // namespace
