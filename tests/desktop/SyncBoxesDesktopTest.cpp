// The sync program's boxes on the real X server: the About box and the
// language chooser as its menus open them, and its message boxes, each one at
// a time over the main window, its title whole in the window manager's frame,
// closed by a real click or key.

#include "Zorelo/program/TorvaSyncDlg.h"
#include "platform/ui/ControlIdentity.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/SyncIds.h"
#include "tests/Zorelo/program/SyncProgramFixture.h"
#include "tests/desktop/DesktopChecks.h"
#include "tests/desktop/ScreenInput.h"
#include "tests/desktop/WaitUntil.h"
#include "tests/desktop/WhenShown.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QResizeEvent>
#include <QWindow>

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>
#include <set>

namespace {

using namespace saplow::ids;
using desktop_testing::WhenShown;

// The first window of the class shown beside the owner, or none.
template <typename Box> Box* boxBeside(const QWidget* owner) {
    for (QWidget* shown : desktop_testing::shownWindows())
        if (shown != owner)
            if (auto* box = qobject_cast<Box*>(shown))
                return box;
    return nullptr;
}

// Fails the test unless the box is the one window beside its owner.
void expectOnlyBoxBeside(const QWidget* owner, const QWidget& box) {
    std::vector<const QWidget*> expected{&box};
    if (owner)
        expected.push_back(owner);
    const std::vector<QWidget*> windows = desktop_testing::shownWindows();
    std::vector<const QWidget*> shown(windows.begin(), windows.end());
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected) << "\"" << box.windowTitle().toStdString() << "\" and nothing on top of it";
}

// Every label shows its whole text.
void expectWholeLabels(const QWidget& window) {
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->text().isEmpty() || label->wordWrap())
            continue;
        EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
            << "label " << platform::ui::controlId(label).value_or(0) << " \"" << label->text().toStdString()
            << "\"";
    }
}

QAbstractButton* buttonWithText(const QWidget& window, const QString& text) {
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->isVisible() && button->text().remove(QLatin1Char('&')) == text)
            return button;
    return nullptr;
}

class SyncBoxesOnDesktop : public sync_program_testing::SyncProgramTest {
protected:
    // The main window on the screen with a device connected.
    CTorvaSyncDlg& shownDialog() {
        startDevice();
        startServer();
        startProgram();
        EXPECT_TRUE(waitForLog("Connected: ")) << log();
        CTorvaSyncDlg& dialog = *m_program->GetMainDialog();
        EXPECT_TRUE(desktop_testing::waitUntilActive(dialog));
        return dialog;
    }

    // A click on the window's menu bar, then on the item of its popup.
    static void chooseFromMenu(QWidget& window, int popup, UINT command) {
        QMenuBar* bar = window.findChild<QMenuBar*>();
        ASSERT_TRUE(bar);
        QAction* title = bar->actions().value(popup);
        ASSERT_TRUE(title && title->menu());
        desktop_testing::clickScreenAt(bar->mapToGlobal(bar->actionGeometry(title).center()));
        QMenu* menu = title->menu();
        ASSERT_TRUE(desktop_testing::waitUntil([&] { return menu->isVisible(); }));
        for (QAction* item : menu->actions())
            if (platform::ui::commandId(item) == command) {
                desktop_testing::clickScreenAt(menu->mapToGlobal(menu->actionGeometry(item).center()));
                return;
            }
        FAIL() << "no item " << command;
    }

    // Boxes go to the screen here, as the user sees them.
    platform::ui::MessageBoxHandler m_shownBoxes{nullptr};
};

// A click on the box's button where the user sees it.
void clickButton(const QWidget& box, const QString& text) {
    QAbstractButton* button = buttonWithText(box, text);
    ASSERT_TRUE(button) << text.toStdString();
    desktop_testing::clickScreenAt(button->mapToGlobal(button->rect().center()));
}

TEST_F(SyncBoxesOnDesktop, TheAboutBoxOpensFromTheMenuWholeAndClosesWithItsButton) {
    CTorvaSyncDlg& dialog = shownDialog();
    WhenShown about([&] { return boxBeside<QDialog>(&dialog); },
                    [&](QWidget& box) {
                        expectOnlyBoxBeside(&dialog, box);
                        desktop_testing::expectWholeFrameTitle(box);
                        expectWholeLabels(box);
                        clickButton(box, QStringLiteral("OK"));
                    });
    chooseFromMenu(dialog, 2, ID_ABOUT);
    ASSERT_TRUE(desktop_testing::waitUntil([&] { return about.done(); }));
    EXPECT_TRUE(desktop_testing::waitUntil([&] { return !boxBeside<QDialog>(&dialog); }))
        << "OK closes the box";
}

TEST_F(SyncBoxesOnDesktop, TheLanguageChooserOpensFromTheMenuWholeAndCancelChangesNothing) {
    CTorvaSyncDlg& dialog = shownDialog();
    WhenShown chooser([&] { return boxBeside<QDialog>(&dialog); },
                      [&](QWidget& box) {
                          expectOnlyBoxBeside(&dialog, box);
                          desktop_testing::expectWholeFrameTitle(box);
                          expectWholeLabels(box);
                          auto* languages = box.findChild<QListWidget*>();
                          ASSERT_TRUE(languages);
                          ASSERT_EQ(languages->count(), 1);
                          EXPECT_EQ(languages->item(0)->text(), QStringLiteral("English"));
                          clickButton(box, QStringLiteral("Cancel"));
                      });
    chooseFromMenu(dialog, 1, ID_SELECT_LANGUAGE);
    ASSERT_TRUE(desktop_testing::waitUntil([&] { return chooser.done(); }));
    EXPECT_TRUE(desktop_testing::waitUntil([&] { return !boxBeside<QDialog>(&dialog); }))
        << "Cancel closes the box";
    EXPECT_EQ(languageOf(kSyncSettingsKey), "eng");
}

// The server's text comes first; the session's end waits until the user has
// closed it, and only then says the download is complete.
TEST_F(SyncBoxesOnDesktop, TheServersTextAndTheDownloadsEndComeOneAtATimeWithWholeTitles) {
    CTorvaSyncDlg& dialog = shownDialog();
    const auto titled = [&](const char* title) {
        return [&dialog, title]() -> QWidget* {
            auto* box = boxBeside<QMessageBox>(&dialog);
            return box && box->windowTitle() == QLatin1String(title) ? box : nullptr;
        };
    };
    WhenShown server(titled("Message from Corvantis"), [&](QWidget& box) {
        EXPECT_EQ(static_cast<QMessageBox&>(box).text(), QStringLiteral("Your device is up to date."));
        desktop_testing::expectWholeFrameTitle(box);
        EXPECT_TRUE(waitForLog("[ITd] SYN")) << log();
        QTest::qWait(1000);
        expectOnlyBoxBeside(&dialog, box);
        EXPECT_EQ(count("nSynchronised = "), 0) << "the session's end waits for the server's box";
        desktop_testing::pressKey("Return");
    });
    WhenShown complete(titled("Corvantis Sync"), [&](QWidget& box) {
        EXPECT_TRUE(server.done()) << "the server's box came first";
        expectOnlyBoxBeside(&dialog, box);
        EXPECT_THAT(static_cast<QMessageBox&>(box).text().toStdString(),
                    testing::HasSubstr("Download complete"));
        desktop_testing::expectWholeFrameTitle(box);
        clickButton(box, QStringLiteral("OK"));
    });
    post(ID_DOWNLOAD);
    ASSERT_TRUE(desktop_testing::waitUntil([&] { return server.done() && complete.done(); })) << log();
    EXPECT_TRUE(desktop_testing::waitUntil([&] { return !boxBeside<QMessageBox>(&dialog); }));
    EXPECT_EQ(sessionResults(), std::vector<int>{1});
}

// The widths that boxes take while they are on the screen.
class WidthsOnScreen : public QObject {
public:
    WidthsOnScreen() { qApp->installEventFilter(this); }
    ~WidthsOnScreen() override { qApp->removeEventFilter(this); }
    std::set<int> widths;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            if (auto* box = qobject_cast<QMessageBox*>(watched);
                box && box->windowHandle() && box->windowHandle()->isExposed())
                widths.insert(static_cast<QResizeEvent*>(event)->size().width());
        return false;
    }
};

// The captions of the suite's boxes, each program's own, over a short text:
// the box has its whole width before it shows, so no moment cuts the title.
TEST(SuiteMessageBoxesOnDesktop, AShortTextStillLeavesTheFrameItsWholeTitle) {
    platform::ui::MessageBoxHandler shownBoxes{nullptr};
    const char* const captions[] = {"Corvantis Sync", "Message from Corvantis", "Quorlan",
                                    "Corvantis Journeys"};
    for (const char* caption : captions) {
        WidthsOnScreen resized;
        WhenShown box([] { return boxBeside<QMessageBox>(nullptr); },
                      [&](QWidget& shown) {
                          expectOnlyBoxBeside(nullptr, shown);
                          EXPECT_EQ(shown.windowTitle(), QString::fromLatin1(caption));
                          desktop_testing::expectWholeFrameTitle(shown);
                          desktop_testing::pressKey("Return");
                      });
        EXPECT_EQ(platform::ui::messageBox("Done.", MB_ICONINFORMATION, caption), IDOK) << caption;
        EXPECT_TRUE(box.done()) << caption;
        EXPECT_THAT(resized.widths, testing::IsEmpty()) << caption << ": resized on the screen";
    }
}

// Escape and the frame's Close answer Cancel, or OK where it is the box's
// one button; a box with neither offers no Close and only its buttons answer it.
TEST(SuiteMessageBoxesOnDesktop, EscapeAndTheFramesCloseAnswerCancelOrALoneOk) {
    platform::ui::MessageBoxHandler shownBoxes{nullptr};
    const struct {
        UINT type;
        std::optional<int> escaped;
    } boxes[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDCANCEL},
        {MB_YESNOCANCEL, IDCANCEL},
        {MB_RETRYCANCEL, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, std::nullopt},
        {MB_ABORTRETRYIGNORE, std::nullopt},
    };
    const auto findBox = [] { return boxBeside<QMessageBox>(nullptr); };
    for (const auto& [type, escaped] : boxes) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        if (!escaped) {
            int pressed = 0;
            WhenShown box(findBox, [&](QWidget& shown) {
                desktop_testing::expectOnlyItsButtonsEnd(shown);
                auto& question = static_cast<QMessageBox&>(shown);
                QAbstractButton* last = question.buttons().last();
                pressed = platform::ui::messageBoxAnswer(question.standardButton(last));
                desktop_testing::clickOnScreen(shown, *last, last->rect().center());
            });
            EXPECT_EQ(platform::ui::messageBox("Go on?", type, "Corvantis Sync"), pressed);
            EXPECT_TRUE(box.done());
            continue;
        }
        for (const bool byFrame : {false, true}) {
            WhenShown box(findBox, [&](QWidget& shown) {
                const std::optional<desktop_testing::TitleBarButtons> hinted =
                    desktop_testing::hintedTitleBarButtons(shown);
                EXPECT_TRUE(hinted && hinted->close) << "the hints offer no Close";
                if (byFrame)
                    desktop_testing::closeFromFrame(shown);
                else
                    desktop_testing::pressKey("Escape");
            });
            EXPECT_EQ(platform::ui::messageBox("Go on?", type, "Corvantis Sync"), *escaped)
                << (byFrame ? "the frame's Close" : "Escape");
            EXPECT_TRUE(box.done());
        }
    }
}

} // namespace
