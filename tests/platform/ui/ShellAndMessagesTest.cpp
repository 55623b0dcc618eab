/*
 * Tests the places where the window layer meets the desktop and the user: opening links, message
 * boxes, the notification icon and menus built from templates. Links go to a small shell script in
 * place of the desktop's opener, and what it writes to a file is compared with the table of links.
 * Message boxes are answered either by a handler or by a timer that fires inside the box's own
 * event loop, because the call that shows a box returns only with its answer.
 */
#include "platform/fs/FileSizeLimit.h"
#include "platform/ui/MenuBuilder.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/NotificationIcon.h"
#include "platform/ui/ShellOpen.h"
#include "tests/platform/ui/TestResources.h"
#include "tests/support/Patience.h"
#include "tests/support/TempFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace platform::ui;

namespace {

struct LinkCase {
    const char* text;
    const char* opened; // what the opener is given; none where nothing is opened
};

// A link is passed on with its scheme and host in lower case and without the blanks around it, as
// the third and fifth rows show. Addresses without a scheme, schemes other than web and mail, and
// a scheme with nothing behind it are refused.
constexpr LinkCase kLinks[] = {
    {"http://www.corvantis.example/", "http://www.corvantis.example/"},
    {"https://www.corvantis.example/updates?x=1", "https://www.corvantis.example/updates?x=1"},
    {"HTTPS://WWW.CORVANTIS.EXAMPLE", "https://www.corvantis.example"},
    {"mailto:support@corvantis.example", "mailto:support@corvantis.example"},
    {"  https://www.corvantis.example  ", "https://www.corvantis.example"},
    {"www.corvantis.example", nullptr},
    {"support@corvantis.example", nullptr},
    {"file:///etc/passwd", nullptr},
    {"/usr/bin/xterm", nullptr},
    {"C:\\Windows\\system32\\calc.exe", nullptr},
    {"javascript:alert(1)", nullptr},
    {"ftp://ftp.corvantis.example/", nullptr},
    {"http://", nullptr},
    {"mailto:", nullptr},
    {"", nullptr},
};

// The programs ignore the file-size limit's signal; the opener, and the
// browser it starts, get it at its default.
class LinkOpening : public testing::Test {
protected:
    // The first call changes nothing: it only reads the signal's present handling, so that the
    // destructor can put it back for the tests that follow.
    LinkOpening() {
        (void)::sigaction(SIGXFSZ, nullptr, &m_before);
        platform::failWritesPastFileSizeLimit();
    }
    ~LinkOpening() override { (void)::sigaction(SIGXFSZ, &m_before, nullptr); }

    // An opener that adds a line to the file "opened": its argument, and
    // whether it was started with the signal ignored.
    std::string opener() const {
        // The script reads the mask of ignored signals of its own shell from /proc. Signal n is
        // bit n - 1 there, hence the shift by SIGXFSZ - 1: for signal 25, a mask of 0x1000000
        // shifted by 24 gives 1, and a mask without that bit gives 0. It appends with >>, so that
        // several openers can share the file.
        const std::string path = folder.file("opener");
        testing_support::writeFile(path,
                                   "#!/bin/sh\nmask=$(sed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status)\n"
                                   "echo \"$1 ignored=$(( (0x$mask >> " +
                                       std::to_string(SIGXFSZ - 1) + ") & 1 ))\" >>'" + opened() + "'\n");
        // The script is started as a program, so it needs the right to execute.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }
    std::string opened() const { return folder.file("opened"); }

    testing_support::TempFolder folder;

private:
    struct sigaction m_before {};
};

std::vector<std::string> linesOf(const std::string& path) {
    std::vector<std::string> lines;
    // The file is missing until the first opener has written, and the waiting test asks before
    // that; a missing file counts as no lines.
    std::istringstream text(std::filesystem::exists(path) ? testing_support::readFile(path) : "");
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(LinkOpening, OnlyWebAndMailLinksAreOpenedByTheDesktopsOpener) {
    const std::string program = opener();
    std::vector<std::string> expected;
    for (const LinkCase& link : kLinks) {
        EXPECT_EQ(isOpenableLink(link.text), link.opened != nullptr) << link.text;
        EXPECT_EQ(openLink(link.text, program), link.opened != nullptr) << link.text;
        if (link.opened)
            expected.push_back(std::string(link.opened) + " ignored=0");
    }
    // The openers run on by themselves, side by side.
    EXPECT_TRUE(QTest::qWaitFor([&] { return linesOf(opened()).size() >= expected.size(); },
                                static_cast<int>(testing_support::kPatience.count())));
    std::vector<std::string> seen = linesOf(opened());
    // The openers finish in no fixed order, so both lists are sorted. A line from a link that
    // should have been refused makes the lists differ as well.
    std::ranges::sort(seen);
    std::ranges::sort(expected);
    EXPECT_EQ(seen, expected);
}

TEST_F(LinkOpening, AnOpenerThatCannotStartOpensNothing) {
    // No file of that name is made in the folder, so the start itself fails and the link's good
    // form does not help.
    EXPECT_FALSE(openLink("https://www.corvantis.example/", folder.file("no opener")));
}

TEST(MessageBoxes, AreAnsweredOnTheGuiThreadAndPostedFromWorkers) {
    std::vector<std::pair<std::string, UINT>> shown;
    // Answers IDNO, so that an answer from this handler can be told from the IDOK a worker gets.
    MessageBoxHandler handler([&](const std::string& text, UINT type) {
        shown.emplace_back(text, type);
        return IDNO;
    });
    EXPECT_EQ(messageBox("Delete it?", MB_YESNO | MB_ICONQUESTION), IDNO);
    int workerAnswer = 0;
    std::thread worker([&] { workerAnswer = messageBox("From the worker"); });
    // No events are handled during the join. A worker that waited for the GUI thread to answer
    // would never finish here.
    worker.join();
    EXPECT_EQ(workerAnswer, IDOK) << "a worker never waits for the user";
    // The worker's message is still waiting in the event queue; the handler sees it only once
    // qWaitFor runs the events.
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.size() == 2; }, 2000));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::make_pair(std::string("Delete it?"), MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(shown[1].first, "From the worker");
}

TEST(MessageBoxes, ShowMarkupAsTheTextItIs) {
    struct Seen {
        Qt::TextFormat format = Qt::AutoText;
        QString text;
    };
    std::optional<Seen> seen;
    QTimer lookForTheBox;
    // messageBox blocks until it is answered, so the box is looked for by a timer that its event
    // loop keeps running. The timer repeats because the box may not be visible at the first tick.
    QObject::connect(&lookForTheBox, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                // Read before done, which closes the box and lets messageBox return.
                seen = Seen{box->textFormat(), box->text()};
                box->done(QMessageBox::Ok);
            }
    });
    lookForTheBox.start(10);
    EXPECT_EQ(messageBox("<b>bold</b>"), IDOK);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->format, Qt::PlainText);
    EXPECT_EQ(seen->text, QStringLiteral("<b>bold</b>"));
}

// Every button set shows its buttons, and the one clicked is the answer.
TEST(MessageBoxes, EveryButtonSetShowsItsButtonsAndAnswersTheOneClicked) {
    struct Case {
        UINT type;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton clicked;
        int answer;
    };
    // Some rows add an icon to the button set, to show that the icon bits do not disturb the
    // choice of buttons. The answers differ from row to row, so a fixed answer could not pass.
    const Case cases[] = {
        {MB_OK, QMessageBox::Ok, QMessageBox::Ok, IDOK},
        {MB_OKCANCEL, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, IDCANCEL},
        {MB_ABORTRETRYIGNORE, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore,
         QMessageBox::Ignore, IDIGNORE},
        {MB_YESNOCANCEL, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No, IDNO},
        {MB_YESNO | MB_ICONQUESTION, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, IDYES},
        {MB_RETRYCANCEL | MB_ICONSTOP, QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry, IDRETRY},
    };
    for (const Case& c : cases) {
        std::optional<QMessageBox::StandardButtons> shown;
        // Queued before the box exists and run by the box's own event loop, when the box is the
        // active modal widget.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // Kept for the comparison after the box is gone; it stays empty if no box was found,
            // which then fails there too.
            shown = box->standardButtons();
            QTest::mouseClick(static_cast<QWidget*>(box->button(c.clicked)), Qt::LeftButton);
        });
        EXPECT_EQ(messageBox("Choose", c.type), c.answer) << c.type;
        EXPECT_EQ(shown, c.buttons) << c.type;
    }
}

TEST(NotificationIcon, WithoutANotificationAreaTheProgramGoesOnAndItIsLoggedOnce) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable())
        << "the offscreen platform has no notification area";
    std::vector<std::string> logged;
    NotificationIcon icon([&](const std::string& line) { logged.push_back(line); });
    EXPECT_FALSE(icon.Show(QIcon(), "Corvantis Sync"));
    // The second call fails like the first but adds no line to the log.
    EXPECT_FALSE(icon.Show(QIcon(), "Corvantis Sync"));
    EXPECT_FALSE(icon.IsShown());
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged.front().find("no notification area"), std::string::npos);
}

TEST(MenuBuilder, BuildsPopupsItemsStatesAndCommandIds) {
    QWidget owner;
    QMenuBar* bar = buildMenuBar(testing_support::kTestMenu, &owner);
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), "&File");
    const QList<QAction*> file = bar->actions()[0]->menu()->actions();
    // The separator counts as an action, so Open, separator and Exit make three.
    ASSERT_EQ(file.size(), 3);
    EXPECT_EQ(commandId(file[0]), 2001u);
    EXPECT_TRUE(file[1]->isSeparator());
    EXPECT_EQ(commandId(file[1]), std::nullopt);
    EXPECT_FALSE(file[2]->isEnabled());
    // The View popup has a single item, Type, which opens a menu of its own; its entries carry the
    // check mark.
    QMenu* types = bar->actions()[1]->menu()->actions()[0]->menu();
    ASSERT_NE(types, nullptr);
    EXPECT_TRUE(types->actions()[0]->isChecked());
    EXPECT_FALSE(types->actions()[1]->isChecked());
    EXPECT_EQ(commandId(types->actions()[1]), 2012u);

    // The same template as a popup menu: its two top entries, File and View, become submenus of
    // it.
    const auto popup = buildPopupMenu(testing_support::kTestMenu);
    ASSERT_EQ(popup->actions().size(), 2);
    EXPECT_NE(popup->actions()[0]->menu(), nullptr);
}

} // namespace
