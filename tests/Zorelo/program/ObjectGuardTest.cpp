// The sync program beside a program of the user stopped inside the guard of
// one of the named objects it needs: every start and every stop request
// waits for that guard a bounded time, then goes on without the object where
// it can, and otherwise says so and fails.

#include "tests/Zorelo/program/SyncProgramFixture.h"
#include "tests/support/ChildProcess.h"

#include <QTest>

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

using sync_program_testing::SyncProgramTest;
using testing::HasSubstr;
using testing::Not;
using testing_support::ChildProcess;
using testing_support::kPatience;
using testing_support::readFile;

constexpr const char* kTimedOut = "This operation returned because the timeout period expired.";

class ObjectGuardTest : public SyncProgramTest {
protected:
    // Holds the guard's lock as a program stopped inside it does, until the test ends.
    void holdGuard(const std::string& guardFile) {
        m_holder =
            std::make_unique<ChildProcess>(testing_support::helperProgram("file_lock_holder"),
                                           std::vector<std::string>{"hold", m_folder + "/" + guardFile});
        ASSERT_EQ(m_holder->readLine(), "held");
    }

    [[nodiscard]] bool logShows(const std::string& text) const {
        return QTest::qWaitFor([&] { return readFile(m_logFile).find(text) != std::string::npos; },
                               static_cast<int>(kPatience.count()));
    }

    const std::string m_folder = makeObjectFolder();
    const std::string m_logFile = m_root.file("data/Corvantis/Zorelo.err");
    std::unique_ptr<ChildProcess> m_holder;
};

// The store cannot be opened without its lock's guard: a stop request and a
// start each say so, with the folder and the reason, and fail.
TEST_F(ObjectGuardTest, AStoppedPeerInTheStoresGuardIsToldByAStopRequestAndByAStart) {
    configure(1);
    holdGuard("lock-guard.SyncMemory_Sync");

    ChildProcess stopper(ZORELO_PROGRAM, {"/t"}, testing_support::ErrorOutput::WithOutput);
    ASSERT_EQ(stopper.waitFor(kPatience), 1) << readFile(m_logFile);
    const std::string said = stopper.remainingOutput();
    EXPECT_THAT(said, HasSubstr("The stop request could not be sent: the memory that the programs of the "
                                "suite share cannot be opened."));
    EXPECT_THAT(said, HasSubstr(m_folder + "/lock-guard.SyncMemory_Sync"));
    EXPECT_THAT(said, HasSubstr(kTimedOut));

    ChildProcess program(ZORELO_PROGRAM, {});
    EXPECT_EQ(program.waitFor(kPatience), 1) << readFile(m_logFile);
    const std::string logged = readFile(m_logFile);
    EXPECT_THAT(logged, HasSubstr("Message box: The sync program cannot run: the memory that the programs of "
                                  "the suite share cannot be opened."));
    EXPECT_THAT(logged, HasSubstr(m_folder + "/lock-guard.SyncMemory_Sync"));
    EXPECT_THAT(logged, HasSubstr(kTimedOut));
}

// The instance's turn is only an order among starts and requests: without
// its guard a start claims its instance all the same and runs, and a stop
// request that finds it claimed raises, sees it end and says nothing.
TEST_F(ObjectGuardTest, AStoppedPeerInTheTurnsGuardKeepsNeitherAStartNorAStopRequest) {
    configure(1);
    holdGuard("lock-guard.TorvaSyncInstance_Turn");

    ChildProcess program(ZORELO_PROGRAM, {});
    ASSERT_TRUE(logShows("further timer reporting disabled")) << readFile(m_logFile);
    EXPECT_THAT(readFile(m_logFile), HasSubstr("the instance was claimed without its turn"));

    ChildProcess stopper(ZORELO_PROGRAM, {"/t"}, testing_support::ErrorOutput::WithOutput);
    const std::string said = stopper.remainingOutput();
    EXPECT_EQ(stopper.waitFor(kPatience), 0) << said << readFile(m_logFile);
    EXPECT_EQ(said, "");
    EXPECT_EQ(program.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_THAT(readFile(m_logFile), HasSubstr("Service stop requested"));
}

// With no program running, a request that could not have the turn for its
// guard says so, with the guard's file and the reason.
TEST_F(ObjectGuardTest, AStoppedPeerInTheTurnsGuardIsNamedByAStopRequestThatCannotTell) {
    configure(1);
    holdGuard("lock-guard.TorvaSyncInstance_Turn");

    ChildProcess stopper(ZORELO_PROGRAM, {"/t"}, testing_support::ErrorOutput::WithOutput);
    const std::string said = stopper.remainingOutput();
    EXPECT_EQ(stopper.waitFor(kPatience), 1) << said;
    EXPECT_THAT(said, HasSubstr("The stop request cannot tell whether the sync program runs"));
    EXPECT_THAT(said, HasSubstr(m_folder + "/lock-guard.TorvaSyncInstance_Turn"));
    EXPECT_THAT(said, HasSubstr(kTimedOut));
}

// A turn whose guard is let go after the request's wait for it ran out is
// taken by a later look: the request then tells that no program runs.
TEST_F(ObjectGuardTest, ATurnWhoseGuardIsFreeAgainIsTakenByALaterLook) {
    configure(1);
    holdGuard("lock-guard.TorvaSyncInstance_Turn");

    ChildProcess stopper(ZORELO_PROGRAM, {"/t"}, testing_support::ErrorOutput::WithOutput);
    ASSERT_TRUE(logShows("Service stop requested")) << readFile(m_logFile);
    m_holder->closeInput();
    const std::string said = stopper.remainingOutput();
    EXPECT_EQ(stopper.waitFor(kPatience), 0) << said << readFile(m_logFile);
    EXPECT_EQ(said, "");
}

// A peer stopped inside the store's lock while the program runs keeps its
// watcher from reading the requests' count: that decides nothing, and the
// next real request still ends the program. The watcher's wait fails at once
// (a FIFO in the stop event's place), so it reads the count at every turn,
// and a request raised before the start makes a count that cannot be read
// differ from the one the program took.
TEST_F(ObjectGuardTest, AStoppedPeerInTheStoresLockStopsNoProgramThatNoRequestStops) {
    configure(1);
    ASSERT_EQ(mkfifo((m_folder + "/event.S_Event").c_str(), 0600), 0);
    ChildProcess before(ZORELO_PROGRAM, {"/t"});
    ASSERT_EQ(before.waitFor(kPatience), 0) << readFile(m_logFile);
    ChildProcess program(ZORELO_PROGRAM, {});
    ASSERT_TRUE(logShows("ChangesWatcher: waitMult<*** FAILED ***>")) << readFile(m_logFile);

    ChildProcess peer(testing_support::helperProgram("shared_memory_helper"), {"hold-lock", "SyncMemory"});
    ASSERT_EQ(peer.readLine(), "locked");
    ASSERT_TRUE(logShows("ChangesWatcher: S cannot be read")) << readFile(m_logFile);
    peer.closeInput();
    ASSERT_EQ(peer.waitFor(kPatience), 0);
    EXPECT_THAT(readFile(m_logFile), Not(HasSubstr("ChangesWatcher: stop requested")));

    ChildProcess stopper(ZORELO_PROGRAM, {"/t"});
    EXPECT_EQ(stopper.waitFor(kPatience), 0) << readFile(m_logFile);
    EXPECT_EQ(program.waitFor(kPatience), 0) << readFile(m_logFile);
    const std::string logged = readFile(m_logFile);
    EXPECT_LT(logged.find("Service stop requested"), logged.find("ChangesWatcher: stop requested")) << logged;
}

} // namespace
