/*
 * Runs the journey program inside the test process and checks its start, its tree and list, the
 * hand-over to the sync program and the failures it tells the user of. A test first lays out the
 * world the start will meet: rows from addJourneys(), a device in the shared block, registry
 * values, and answers for the boxes or dialogs. These must stand before start(), because
 * InitInstance reads them and may block on a dialog. After that the tests drive the real widgets
 * with keys, clicks and OnCommand(), and read the outcome from widgets, recorded box texts,
 * database rows, the log or the instance lock.
 */
#include "LODRUN/document/SerialKeyName.h"
#include "LODRUN/document/SqliteAddressProbe.h"
#include "LODRUN/windows/CLeftView.h"
#include "LODRUN/windows/CLodrunView.h"
#include "LODRUN/windows/CMainFrame.h"
#include "LODRUN/windows/LodrunInstance.h"
#include "Varlok/CRegKey.h"
#include "platform/fs/Folders.h"
#include "platform/messages/SystemMessages.h"
#include "platform/messages/ThreadMessages.h"
#include "platform/messages/WindowHandles.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/MessageBoxes.h"
#include "resource_ids/JourneyIds.h"
#include "resource_ids/SyncIds.h"
#include "tests/LODRUN/windows/ProgramFixture.h"
#include "tests/platform/ui/Screenshots.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/PlantedLockLink.h"
#include "tests/support/TextCount.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace journey_testing;
using testing::ElementsAre;

using namespace saplow::ids;

namespace {

// Works out to 0x43010001: the letter in the top byte, a 1 from bit 16 and a 1 in the low bits.
// The program shows it as "C00100001", the serial that addJourneys() stores.
constexpr DWORD kSerialC00100001 = (DWORD{'C'} << 24) | (1u << 16) | 1u;

class LodrunProgramTest : public ProgramFixture {
protected:
    // Makes three journeys out of the first device's five points: a point with start 1 opens a
    // journey and the start 0 point after it belongs to it. The points get the IDs 1 to 5, so the
    // journeys begin at 1 (business), 3 (personal) and 5 (uncategorized). Point 6 belongs to the
    // second device and must not turn up among the first one's journeys. Tests that compare
    // pointRows() or use JourneyKeyOf(3) rest on this order.
    void addJourneys() {
        const auto device = addDevice("C00100001");
        addPoints(device, {{"2024-05-01 08:00:00", 51.0, 0.0, 1, 1},
                           {"2024-05-01 08:20:00", 51.1, 0.0, 0, 1},
                           {"2024-05-02 09:00:00", 51.1, 0.0, 1, 2},
                           {"2024-05-02 09:30:00", 51.2, 0.1, 0, 2},
                           {"2024-05-03 10:00:00", 51.2, 0.1, 1, 0}});
        addPoints(addDevice("C00100002"), {{"2024-05-01 08:05:00", 10.0, 10.0, 1, 3}});
    }
    // The boxes the program shows, answered with the answer given.
    void answerBoxes(int answer) {
        // Texts are kept in the order shown, so comparing the whole list also proves that no
        // further box came.
        m_boxes.emplace([this, answer](const std::string& text, UINT) {
            m_boxTexts.push_back(text);
            return answer;
        });
    }

    // Stays empty until answerBoxes() is called; a test that calls it must do so before the step
    // that shows the box.
    std::optional<platform::ui::MessageBoxHandler> m_boxes;
    std::vector<std::string> m_boxTexts;
};

// Goes one level deep only and keeps the tree's order; a parent without children gives an empty
// list.
std::vector<std::string> childTexts(CTreeCtrl& tree, HTREEITEM parent) {
    std::vector<std::string> texts;
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
        texts.push_back(tree.GetItemText(item));
    return texts;
}

TEST_F(LodrunProgramTest, AConnectedDeviceOfTypeThreeIsShownWithItsJourneysByType) {
    addJourneys();
    connectDevice(kSerialC00100001, 3);
    answerBoxes(IDOK);
    CLodrunApp* app = start();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->Serial(), "C00100001");
    EXPECT_FALSE(app->SerialChosen());

    CMainFrame& frame = *app->GetMainFrame();
    CLeftView& tree = *frame.GetLeftView();
    HTREEITEM root = tree.GetRootItem();
    EXPECT_EQ(tree.GetItemText(root), "Journeys");
    EXPECT_TRUE(tree.IsExpanded(root));
    EXPECT_THAT(childTexts(tree, root), ElementsAre("Uncategorized", "Business", "Personal"));
    // The first node under the root is "Uncategorized", and its one journey is the lone point 5,
    // written day first.
    EXPECT_THAT(childTexts(tree, tree.GetChildItem(root)), ElementsAre("03/05/2024 10:00:00"));
    // Three rows for five points: the list counts journeys, and the second device's journey is
    // left out.
    EXPECT_EQ(frame.GetListView()->GetItemCount(), 3);

    // Lets the event loop run, so that work put off until after the start is done before the panes
    // are read.
    QTest::qWait(50);
    EXPECT_EQ(frame.PaneText(IDS_ALL_SHOWN), "All journeys");
    EXPECT_EQ(frame.PaneText(IDS_ODOMETER_PANE), "Odometer offset: 0 miles");
    EXPECT_EQ(frame.PaneText(IDS_SPEED_PANE), "mph");
    // No box came during the start, although a handler stood ready to record one.
    EXPECT_TRUE(m_boxTexts.empty());
    EXPECT_FALSE(frame.GetToolBarButton(ID_FIND_ADDRESSES)->isVisible());
    EXPECT_TRUE(frame.GetToolBarButton(ID_FILTER)->isEnabled());
    tree.Expand(tree.GetChildItem(root));
    QTest::qWait(50);
    testing_support::saveScreenshot(frame, "lodrun-main-frame");
}

// A program of the user that holds the log's lock and is stopped or hung:
// the start neither waits for it to let go nor leaves a line out.
TEST_F(LodrunProgramTest, ALogLockThatIsNeverLetGoKeepsNothingWaiting) {
    addJourneys();
    connectDevice(kSerialC00100001, 3);
    const std::string logFile = platform::appDataFolder() + "/lodrun_applog.txt";
    testing_support::ChildProcess holder(testing_support::helperProgram("file_lock_holder"),
                                         {"hold", logFile, "30000"});
    // The helper says "held" once it has the lock. Without this wait the program could open its
    // log first and the test would prove nothing.
    ASSERT_EQ(holder.readLine(), "held");
    ASSERT_NE(start(), nullptr);
    // A wait of zero only asks whether the helper has ended. No value means that it still runs, so
    // start() came back while the lock was held.
    EXPECT_EQ(holder.waitFor(std::chrono::milliseconds(0)), std::nullopt) << "the start waited for the lock";
    EXPECT_THAT(testing_support::readFile(logFile),
                testing::HasSubstr("CLodrunApp::InitInstance: serial C00100001"));
}

TEST_F(LodrunProgramTest, AStaleBlockShowsTheSerialDialog) {
    addJourneys();
    connectDevice(kSerialC00100001, 0xFFFFFFFF); // the device is gone; its settings stay in the block
    // The serial stored here is the one the dialog preselects. It is written in lower case on
    // purpose: the dialog is expected to show "C00100002" all the same.
    ASSERT_EQ(CRegKey::SetValue(HKEY_LOCAL_MACHINE, kLodrunKey, "c00100002", "S"), 0);
    UINT shown = 0;
    std::string preselected;
    // Has to be set up before start(), which does not return while the dialog is open; the
    // function then runs from the dialog's own event loop.
    whenModalShows([&](QWidget* modal) {
        auto* dialog = dynamic_cast<CDialog*>(modal);
        shown = dialog ? dialog->GetTemplateId() : 0;
        preselected = dialog ? dialog->GetDlgItemText(IDC_SERIAL_LIST) : "";
        testing_support::saveScreenshot(*modal, "lodrun-select-serial");
        // Moves from the preselected C00100002 up to C00100001, so the serial checked below can
        // only come from the choice made here and not from the stored value.
        QTest::keyClick(dialog->GetDlgItem(IDC_SERIAL_LIST), Qt::Key_Up);
        QTest::keyClick(modal, Qt::Key_Return);
    });
    CLodrunApp* app = start();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(shown, 143u);
    EXPECT_EQ(preselected, "C00100002");
    EXPECT_EQ(app->Serial(), "C00100001");
    EXPECT_TRUE(app->SerialChosen());
}

TEST_F(LodrunProgramTest, TheSerialDialogCancelledEndsTheStart) {
    addJourneys();
    whenModalShows([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    EXPECT_EQ(start(), nullptr);
    // m_started begins as Failed, so this shows that InitInstance itself reported an ordinary end
    // and not an error.
    EXPECT_EQ(m_started, JourneyStart::Ended);
}

TEST_F(LodrunProgramTest, OneDeviceClosesTheSerialDialogByItself) {
    addPoints(addDevice("R00200003"), {{"2024-05-01 08:00:00", 51.0, 0.0, 1, 1}});
    // No device is connected and nothing is set up to answer a dialog, so a dialog that stayed
    // open would keep this call from returning. SerialChosen() still becomes true, as after a
    // choice by hand.
    CLodrunApp* app = start();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->Serial(), "R00200003");
    EXPECT_TRUE(app->SerialChosen());
}

// A store that cannot be opened (here its lock file is a link) is no sync
// program: the start goes on without it, and the log says why.
TEST_F(LodrunProgramTest, AStoreThatCannotBeOpenedIsLoggedAndTheStartGoesOnWithoutTheSyncProgram) {
    // A single device lets the serial dialog close by itself, so the start needs no answer once it
    // finds no sync program.
    addPoints(addDevice("R00200003"), {{"2024-05-01 08:00:00", 51.0, 0.0, 1, 1}});
    // Planted after the fixture has opened its own block and before the program tries to, so the
    // program's attempt is the one that meets the link.
    testing_support::plantLockLink(m_runtime.path() + "/corvantis");
    CLodrunApp* app = start();
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->Serial(), "R00200003");
    EXPECT_TRUE(app->SerialChosen());
    EXPECT_THAT(
        testing_support::readFile(platform::appDataFolder() + "/lodrun_applog.txt"),
        testing::HasSubstr(
            "CLodrunApp::InitInstance: SyncMemory cannot be opened, so no sync program is taken to run: "));
}

// A second start ends before it starts the log anew: the running program's
// log goes on with the second's lines after it, and ".prev.txt" keeps the
// run before.
TEST_F(LodrunProgramTest, ASecondStartLeavesTheRunningProgramsLogInPlace) {
    const std::string logFile = platform::appDataFolder() + "/lodrun_applog.txt";
    // Stands for the log of an earlier run; the first start has to move it to ".prev.txt" before
    // it begins a new one.
    testing_support::writeFile(logFile, "[the run before]");
    addJourneys();
    connectDevice(kSerialC00100001, 3);
    ASSERT_NE(start(), nullptr);
    // A separate object, not a second start(), because start() replaces m_app and would end the
    // running program first.
    CLodrunApp second;
    EXPECT_EQ(second.InitInstance(), JourneyStart::Ended);

    EXPECT_THAT(testing_support::readFile(logFile + ".prev.txt"), testing::StartsWith("[the run before]"));
    const std::string log = testing_support::readFile(logFile);
    // Both starts open the log but only the first one truncates it, hence one "Truncate" and two
    // "Open" lines.
    EXPECT_EQ(testing_support::occurrences(log, "Truncate: CLodrunApp::InitInstance"), 1u);
    EXPECT_EQ(testing_support::occurrences(log, "Open [Main log]"), 2u);
    const std::size_t running = log.find("CLodrunApp::InitInstance: serial C00100001");
    ASSERT_NE(running, std::string::npos);
    // The search begins at the first program's line, so a hit proves the order as well as the
    // presence of the second one's line.
    EXPECT_NE(log.find("CLodrunApp::InitInstance: another journey program runs", running), std::string::npos);
}

TEST_F(LodrunProgramTest, ASecondInstanceEndsAndAKilledOneFreesTheLock) {
    addJourneys();
    connectDevice(kSerialC00100001, 3);
    ASSERT_NE(start(), nullptr);
    CLodrunApp second;
    EXPECT_EQ(second.InitInstance(), JourneyStart::Ended);
    // Ends the first program so that its lock is free for the child process below.
    m_app.reset();

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The child takes the lock as a process of its own, reports "1" or "0" through the pipe and
    // then sleeps with the lock still in scope. It is a copy of the test process, so it must never
    // return into the test; _exit also skips the exit handlers it inherited.
    const pid_t child = fork();
    if (child == 0) {
        const auto lock = LodrunInstanceLock::Acquire();
        (void)!write(ready[1], lock ? "1" : "0", 1);
        pause();
        _exit(0);
    }
    char held = 0;
    // Blocks until the child has tried for the lock, so the refusal checked below does not depend
    // on timing.
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, '1');
    EXPECT_FALSE(LodrunInstanceLock::Acquire().has_value());
    // SIGKILL runs no destructor, so it is the end of the process alone that gives the lock back.
    // waitpid makes sure that this end has come before the lock is tried again.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(LodrunInstanceLock::Acquire().has_value());
    close(ready[0]);
    close(ready[1]);
}

TEST_F(LodrunProgramTest, TheSavedSelectionIsRestoredOnceAndExpansionSurvivesARebuild) {
    addJourneys();
    connectDevice(kSerialC00100001, 3);
    {
        // The inner scope closes the key before the program starts and reads its settings.
        CRegKey key;
        ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, SerialSettingsKey("C00100001")->c_str(), nullptr,
                             REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, nullptr),
                  0);
        // Point 3 opens the personal journey, and its ID is what the journey's key is made from.
        ASSERT_EQ(key.SetValue(JourneyKeyOf(3), "LSI"), 0); // the personal journey
    }
    CLodrunApp* app = start();
    ASSERT_NE(app, nullptr);
    CLeftView& tree = *app->GetMainFrame()->GetLeftView();
    CLodrunDoc& doc = *app->GetDocument();
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "02/05/2024 09:00:00");
    EXPECT_EQ(doc.m_selectedItem, JourneyKeyOf(3));
    // The stored selection is cleared once it has been used, so a later start does not bring it
    // back.
    EXPECT_EQ(app->Settings().LSI, 0u);

    HTREEITEM uncategorized = tree.GetChildItem(tree.GetRootItem());
    HTREEITEM business = tree.GetNextSiblingItem(uncategorized);
    // Both nodes are collapsed first, so that each one's state after the rebuild comes from this
    // test and not from the start.
    tree.Expand(uncategorized, false);
    tree.Expand(business, false);
    // Selecting a type node narrows the list to the journeys of that type, here the one business
    // journey.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, tree.visualItemRect(business).center());
    EXPECT_EQ(doc.m_selectedItem, kTypeBusiness);
    EXPECT_EQ(app->GetMainFrame()->GetListView()->GetItemCount(), 1);
    QTest::keyClick(&tree, Qt::Key_Right); // expands the business node

    app->GetMainFrame()->OnCommand(ID_FILE_NEW);
    // The command rebuilds the tree, so the root and the nodes are fetched again; the handles
    // taken before it must not be used any more.
    HTREEITEM root = tree.GetRootItem();
    // One node collapsed and one expanded: a rebuild that treated all nodes alike would fail one
    // of the two checks.
    EXPECT_FALSE(tree.IsExpanded(tree.GetChildItem(root)));
    EXPECT_TRUE(tree.IsExpanded(tree.GetNextSiblingItem(tree.GetChildItem(root))));
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "Business");
    EXPECT_EQ(doc.m_selectedItem, kTypeBusiness);
}

TEST_F(LodrunProgramTest, TheTreesContextMenuDeletesTheJourneyAfterAskingAndRetypesAnother) {
    addJourneys();
    connectDevice(kSerialC00100001, 3);
    answerBoxes(IDYES);
    CLodrunApp* app = start();
    ASSERT_NE(app, nullptr);
    CLeftView& tree = *app->GetMainFrame()->GetLeftView();
    // An item below a collapsed node has no rectangle on screen, and the right click needs one to
    // aim at.
    tree.expandAll();
    const auto rightClick = [&](const char* text, std::vector<Qt::Key> keys) {
        HTREEITEM item = tree.FindItemByText(nullptr, text);
        ASSERT_NE(item, nullptr);
        // The timer is set before the click because an open menu can run its own event loop and
        // hold mouseClick() until it closes; the keys then arrive from inside that loop.
        QTimer::singleShot(100, [keys] {
            for (Qt::Key key : keys) {
                // Asked again for each key, since Key_Right opens a submenu and the next key must
                // go to that one.
                QWidget* menu = QApplication::activePopupWidget();
                ASSERT_NE(menu, nullptr);
                QTest::keyClick(menu, key);
            }
        });
        QTest::mouseClick(tree.viewport(), Qt::RightButton, {}, tree.visualItemRect(item).center());
        QTest::qWait(50);
    };
    // Edit, Export points, Delete journey: the tree's menu has no Open.
    rightClick("01/05/2024 08:00:00", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    EXPECT_THAT(m_boxTexts, ElementsAre("Delete the journey of 01/05/2024 08:00:00?"));
    // Deleting the journey removes both of its points, 1 and 2, and the others keep their IDs.
    EXPECT_THAT(pointRows(), ElementsAre("3|2", "4|2", "5|0", "6|3"));
    EXPECT_EQ(tree.FindItemByText(nullptr, "01/05/2024 08:00:00"), nullptr);

    // Change type to, Commute.
    tree.expandAll();
    rightClick("02/05/2024 09:00:00", {Qt::Key_Up, Qt::Key_Right, Qt::Key_Up, Qt::Key_Return});
    // Both points of the journey change from type 2 to 3. Point 6 had type 3 from the beginning,
    // and 5 stays uncategorized.
    EXPECT_THAT(pointRows(), ElementsAre("3|3", "4|3", "5|0", "6|3"));
}

// Stands in for the sync program's window: the commands it is sent, up to
// the mileage request, and what it sees when that request comes.
class StandInSyncWindow {
public:
    // Opens the queue and registers the window on the thread that waits for the messages. The
    // constructor returns only when m_ready is set, which happens after m_handle is stored, so
    // handle() is valid from then on. Each wait ends after ten seconds at the latest, which lets
    // join() return even if the mileage request never comes.
    StandInSyncWindow(const JourneyDatabase& database) : m_database(database) {
        m_thread = std::thread([this] {
            platform::openThreadQueue();
            platform::WindowRegistration window;
            m_handle = platform::windowNumber(window.handle());
            m_ready = true;
            platform::Message message;
            while (platform::waitForMessage(message, std::chrono::seconds(10))) {
                const UINT command =
                    message.message == platform::WM_COMMAND ? static_cast<UINT>(message.wParam) : 0;
                // A message that is no command is recorded as 0, so a stray one shows up in the
                // comparison instead of being lost.
                m_commands.push_back(command);
                if (command == ID_MILEAGE_MANAGER) {
                    // Looked at when the request arrives, not afterwards: by then the program must
                    // already have let go of both the database and the lock.
                    m_databaseWasClosed = !m_database.IsOpen();
                    auto lock = LodrunInstanceLock::Acquire();
                    m_lockWasFree = lock.has_value();
                    break;
                }
            }
            platform::closeThreadQueue();
        });
        while (!m_ready)
            std::this_thread::yield();
    }
    ~StandInSyncWindow() { join(); }
    // After the request came, or the wait ended.
    void join() {
        // The test joins before it reads the results and the destructor joins again; the check
        // makes the second call do nothing. Destroying a std::thread that is still joinable would
        // end the whole process.
        if (m_thread.joinable())
            m_thread.join();
    }

    [[nodiscard]] DWORD handle() const { return m_handle; }

    std::vector<UINT> m_commands; // read after join()
    std::atomic<bool> m_databaseWasClosed{false};
    std::atomic<bool> m_lockWasFree{false};

private:
    // Only a reference: the program that owns the database has to outlive this object.
    const JourneyDatabase& m_database;
    std::atomic<bool> m_ready{false};
    std::atomic<DWORD> m_handle{0};
    std::thread m_thread;
};

TEST_F(LodrunProgramTest, TheHandOverShowsTheSyncWindowThenAsksItAfterTheDatabaseAndTheLockAreFree) {
    addJourneys();
    connectDevice(kSerialC00100001, 3);
    CLodrunApp* app = start();
    ASSERT_NE(app, nullptr);
    CMainFrame& frame = *app->GetMainFrame();
    {
        StandInSyncWindow sync(app->Database());
        // The program finds the window by this number in the block, so it is published before the
        // command is given.
        ASSERT_TRUE(m_syncMemory->AddDwordValue("TorvaSyncHWND", sync.handle()));
        QString boxText;
        // Answers the real message box instead of using answerBoxes(), because its label is read
        // and a picture of it is saved.
        whenModalShows([&](QWidget* modal) {
            boxText = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
            testing_support::saveScreenshot(*modal, "lodrun-hand-over");
            QTest::keyClick(modal, Qt::Key_Return);
        });
        frame.OnCommand(ID_DOWNLOAD_MILEAGE);
        // Waits for the thread to end; m_commands is a plain vector and may be read only after
        // that.
        sync.join();
        EXPECT_THAT(sync.m_commands, ElementsAre(ID_SHOW, ID_MILEAGE_MANAGER)) << "shown first";
        EXPECT_TRUE(sync.m_databaseWasClosed.load());
        EXPECT_TRUE(sync.m_lockWasFree.load());
        EXPECT_THAT(boxText.toStdString(), testing::HasSubstr("closes now"));
    }
    EXPECT_FALSE(frame.isVisible());
}

TEST_F(LodrunProgramTest, ADeadSyncWindowReopensTheDatabaseRetakesTheLockAndSaysSo) {
    addJourneys();
    connectDevice(kSerialC00100001, 3);
    // A handle for which the test opens no window, so the request has nobody to go to.
    ASSERT_TRUE(m_syncMemory->AddDwordValue("TorvaSyncHWND", 0x7FFFFF01));
    answerBoxes(IDOK);
    CLodrunApp* app = start();
    ASSERT_NE(app, nullptr);
    app->GetMainFrame()->OnCommand(ID_DOWNLOAD_MILEAGE);
    EXPECT_THAT(m_boxTexts,
                ElementsAre("Corvantis Sync has no device connected. Connect the device and try again."));
    EXPECT_TRUE(app->Database().IsOpen());
    EXPECT_TRUE(app->InstanceLock().IsHeld());
    // Trying for the lock shows that it is really taken, not merely reported as held.
    EXPECT_FALSE(LodrunInstanceLock::Acquire().has_value());
    EXPECT_TRUE(app->GetMainFrame()->isVisible());
    app->GetMainFrame()->OnCommand(ID_FILE_NEW);
    // A reload that finds the three journeys again proves that the database can be used, beyond
    // IsOpen() being true.
    EXPECT_EQ(app->GetDocument()->m_journeys.size(), 3u);
}

TEST_F(LodrunProgramTest, TheHandOverIsRefusedWhileADownloadRunsOrWithoutADevice) {
    addJourneys();
    connectDevice(kSerialC00100001, 3);
    answerBoxes(IDOK);
    CLodrunApp* app = start();
    ASSERT_NE(app, nullptr);
    // The program looks the value up by this exact spelling, so it must stay as it is.
    ASSERT_TRUE(m_syncMemory->AddDwordValue("DonwloadingData", 1));
    app->GetMainFrame()->OnCommand(ID_DOWNLOAD_MILEAGE);
    // Cleared so that the second refusal can come only from SettingsAreValid, which is set to 0
    // next.
    ASSERT_TRUE(m_syncMemory->SetDwordValue("DonwloadingData", 0));
    ASSERT_TRUE(m_syncMemory->SetDwordValue("SettingsAreValid", 0));
    app->GetMainFrame()->OnCommand(ID_DOWNLOAD_MILEAGE);
    EXPECT_THAT(m_boxTexts,
                ElementsAre("A download is running. Please try again when it has ended.",
                            "Corvantis Sync has no device connected. Connect the device and try again."));
    EXPECT_TRUE(app->Database().IsOpen());
}

TEST_F(LodrunProgramTest, AFilterInForceIsToldOnceAtTheFirstActivation) {
    addJourneys();
    connectDevice(kSerialC00100001, 3);
    {
        CRegKey key;
        ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, SerialSettingsKey("C00100001")->c_str(), nullptr,
                             REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, nullptr),
                  0);
        ASSERT_EQ(key.SetValue(DWORD{0}, "P"), 0);
        // Shown below as "161 km": 160934 metres are 160.934 km, rounded to the whole kilometre.
        ASSERT_EQ(key.SetValue(DWORD{160934}, "OdoOffset"), 0);
        ASSERT_EQ(key.SetValue(DWORD{1}, "Units"), 0);
    }
    answerBoxes(IDOK);
    CLodrunApp* app = start();
    ASSERT_NE(app, nullptr);
    QTest::qWait(50);
    // Hiding and showing the window activates it a second time; the list of boxes must still hold
    // one text.
    app->GetMainFrame()->hide();
    app->GetMainFrame()->show();
    QTest::qWait(50);
    EXPECT_THAT(m_boxTexts, ElementsAre("A filter is on: not every journey is shown."));
    EXPECT_EQ(app->GetMainFrame()->PaneText(IDS_ALL_SHOWN), "Filtered");
    EXPECT_EQ(app->GetMainFrame()->PaneText(IDS_ODOMETER_PANE), "Odometer offset: 161 km");
    EXPECT_EQ(app->GetMainFrame()->PaneText(IDS_SPEED_PANE), "km/h");
}

// Start-up failures that the user is told of, and an address file that
// must not hold the start up.
TEST_F(LodrunProgramTest, APipeNamedAsTheAddressFileLeavesTheLookUpOffAndTheWindowComes) {
    addJourneys();
    connectDevice(kSerialC00100001, 3);
    const std::string pipe = m_root.file("addresses.pipe");
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here. A start that simply opened the file would never come back.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    {
        CRegKey program;
        ASSERT_EQ(program.Create(HKEY_LOCAL_MACHINE, kLodrunKey, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_ALL_ACCESS, nullptr, nullptr),
                  0);
        ASSERT_EQ(program.SetValue(pipe, kAddressFileValue), 0);
    }
    CLodrunApp* app = start();
    ASSERT_NE(app, nullptr);
    QTest::qWait(50);
    EXPECT_TRUE(app->GetMainFrame()->isVisible());
    EXPECT_FALSE(app->GetMainFrame()->GetToolBarButton(ID_FIND_ADDRESSES)->isVisible());
}

TEST_F(LodrunProgramTest, ALockFolderThatCannotBeMadeIsToldAndEndsTheStart) {
    addJourneys();
    connectDevice(kSerialC00100001, 3);
    // A file where the folder of the named objects would go.
    const std::string notAFolder = m_root.file("runtime");
    testing_support::writeFile(notAFolder, "");
    // Changed only now, after the fixture has made its block in the good folder, and put back
    // right after start() so that a failing check cannot leave the wrong folder set.
    setenv("XDG_RUNTIME_DIR", notAFolder.c_str(), 1);
    answerBoxes(IDOK);
    CLodrunApp* app = start();
    setenv("XDG_RUNTIME_DIR", m_runtime.path().c_str(), 1);
    EXPECT_EQ(app, nullptr);
    EXPECT_THAT(
        m_boxTexts,
        ElementsAre("The journey program cannot make sure that it runs only once, so it does not start: " +
                    notAFolder +
                    "/corvantis: the folder cannot be made: The system cannot find the path specified."));
}

TEST_F(LodrunProgramTest, TheSerialDialogTellsADatabaseErrorAndEndsTheStart) {
    addJourneys();
    (void)rows("ALTER TABLE Devices RENAME COLUMN SerialNumber TO Serial");
    answerBoxes(IDOK);
    // With no device connected the start has to list the devices for the dialog, and that query
    // meets the renamed column.
    EXPECT_EQ(start(), nullptr);
    EXPECT_THAT(m_boxTexts, ElementsAre("listing the devices: no such column: Devices.SerialNumber"));
}

// The user is told which file to look at.
TEST_F(LodrunProgramTest, ADatabaseFileThatIsNotOneIsNamedInTheBox) {
    // Replaces the database at the very path the program will look up, so the failure comes from
    // the content and not from a missing file.
    testing_support::writeFile(m_database, std::string(4096, 'x'));
    answerBoxes(IDOK);
    EXPECT_EQ(start(), nullptr);
    EXPECT_THAT(m_boxTexts,
                ElementsAre("laying out the tables of " + m_database + ": file is not a database"));
    // The refused file must keep its bytes: it may be something the user still needs.
    EXPECT_EQ(testing_support::readFile(m_database), std::string(4096, 'x'));
}

} // namespace
