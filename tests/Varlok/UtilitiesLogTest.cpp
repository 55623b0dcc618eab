#include "Varlok/CUtilities.h"

#include "Varlok/LogFileLock.h"

#include "platform/clock/Clock.h"
#include "platform/fs/Folders.h"
#include "platform/fs/PathPolicy.h"
#include "platform/fs/UniqueFd.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/NoSwapsMount.h"
#include "tests/support/OwnMount.h"
#include "tests/support/Patience.h"
#include "tests/support/SeccompFilter.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextCount.h"
#include "tests/support/TuesdayMorning.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <vector>

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using testing_support::ChildProcess;
using testing_support::hasNoFilter;
using testing_support::helperProgram;
using testing_support::occurrences;
using testing_support::readFile;
using namespace std::chrono_literals;
using testing_support::kTuesdayMorning;

namespace {

const std::string kSeparator = "\r\n\r\n*\t*\t*\t*\r\n\r\n";

class LogTest : public testing::Test {
protected:
    testing_support::IsolatedEnvironment env;
    testing_support::TempFolder folder;
    platform::ManualClock clock{kTuesdayMorning};
    platform::ScopedClock useClock{clock};
    std::string logPath = folder.file("test_log.txt");

    static std::string appName() { return platform::moduleName(*platform::executablePath()); }
    static std::string header(const std::string& purpose, const std::string& logPath, const char* stamp) {
        return kSeparator + kSeparator + "\r\n" + stamp + "Open [" + purpose + "] for [" + appName() +
               "] v.[1.0.0.0] on host [" + CUtilities::GetHostName() + "]" + "\r\n" + stamp + "module " +
               *platform::executablePath() + "\r\n" + stamp + "This file is " + logPath;
    }
};

TEST_F(LogTest, FreshLogHasTheHeaderAndNamesItself) {
    CUtilities log("Main log", logPath.c_str(), nullptr);
    EXPECT_EQ(readFile(logPath), header("Main log", logPath, "2026/12/15 07:00:00 (   0) "));

    struct stat info {};
    ASSERT_EQ(stat(logPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(LogTest, StampsShowSecondsSinceThePreviousStampRightAligned) {
    CUtilities log("Main log", logPath.c_str(), nullptr);
    const std::string before = readFile(logPath);
    clock.advance(std::chrono::seconds(75));
    ASSERT_TRUE(log.WriteToLog("first", true));
    clock.advance(std::chrono::seconds(10000));
    ASSERT_TRUE(log.WriteToLog("second", true));
    ASSERT_TRUE(log.WriteToLog(" glued", false));
    // A clock set back counts back.
    clock.advance(std::chrono::seconds(-10));
    ASSERT_TRUE(log.WriteToLog("third", true));
    EXPECT_EQ(readFile(logPath).substr(before.size()),
              "\r\n2026/12/15 07:01:15 (  75) first\r\n2026/12/15 09:47:55 (10000) second glued"
              "\r\n2026/12/15 09:47:45 ( -10) third");
}

TEST_F(LogTest, LineFeedsAreStoredAsCrLfAndExistingCarriageReturnsStay) {
    CUtilities log("Main log", logPath.c_str(), nullptr);
    const std::string before = readFile(logPath);
    ASSERT_TRUE(log.WriteToLog("a\nb\r\nc", false));
    EXPECT_EQ(readFile(logPath).substr(before.size()), "a\r\nb\r\r\nc");
}

TEST_F(LogTest, LogPathsThatAreNotFullGoToThePrivateTempFolder) {
    const std::string expected = *platform::privateTempFolder() + "/" + appName() + "_appLog.txt";
    for (const char* path : {static_cast<const char*>(nullptr), "bare.txt", "relative/folder/log.txt"}) {
        CUtilities log("Main log", path, nullptr);
        EXPECT_EQ(log.GetLogFileName(), expected) << (path ? path : "null");
    }
    EXPECT_THAT(readFile(expected), StartsWith(kSeparator));
}

TEST_F(LogTest, MissingFolderThrowsAndIsNotCreated) {
    const std::string missing = folder.file("missing");
    try {
        CUtilities log("Main log", (missing + "/log.txt").c_str(), nullptr);
        FAIL() << "no exception";
    } catch (const CUtilitiesException& e) {
        EXPECT_EQ(e.GetErrorMessage(),
                  "CUtilities::CreateLog: failed\nDirectory " + missing + " not found, creation disallowed");
    }
    struct stat info {};
    EXPECT_NE(stat(missing.c_str(), &info), 0);
}

// The log that the object made holds no run yet: the first truncation goes
// on in it, and leaves no ".prev.txt" of a header alone.
TEST_F(LogTest, TruncateKeepsThePreviousRunAndCarriesTheStampTime) {
    CUtilities log("Main log", logPath.c_str(), nullptr);
    log.Truncate("first");
    const std::string startedByFirst = readFile(logPath);
    EXPECT_THAT(startedByFirst, StartsWith(kSeparator + kSeparator));
    EXPECT_THAT(startedByFirst,
                EndsWith("This file is " + logPath + "\r\n2026/12/15 07:00:00 (   0) Truncate: first"));
    EXPECT_FALSE(std::filesystem::exists(logPath + ".prev.txt"));

    clock.advance(std::chrono::seconds(5));
    log.Truncate("second");
    const std::string previous = readFile(logPath + ".prev.txt");
    EXPECT_THAT(previous, StartsWith(startedByFirst));
    EXPECT_THAT(previous, HasSubstr("(   5) Truncate: second"));
}

TEST_F(LogTest, DestructorSummarisesElapsedAndSleepTime) {
    {
        CUtilities log("Main log", logPath.c_str(), nullptr);
        clock.advance(std::chrono::seconds(90));
    }
    EXPECT_THAT(
        readFile(logPath),
        HasSubstr("Elapsed time since <Start of <Main log>>: 90 seconds (  1.50 minutes,   0.03 hours)\r\n"
                  "2026/12/15 07:01:30 (   0) Sleep time since <Start of <Main log>>: 0 seconds (  0.00 "
                  "minutes,   0.00 hours)"));
}

TEST_F(LogTest, RestrictFileSizeMovesOnlyAnOverlongLog) {
    CUtilities log("Main log", logPath.c_str(), nullptr);
    const auto size = CUtilities::FileSizeBytes(logPath);
    EXPECT_FALSE(log.RestrictFileSize(size, nullptr, nullptr, nullptr, "ctx"));

    ASSERT_TRUE(log.RestrictFileSize(10, "pre", "suf", nullptr, "ctx"));
    const std::string archive = folder.file("pre_test_log_suf_20261215_070000.txt");
    EXPECT_THAT(readFile(archive), HasSubstr("CUtilities::RestrictFileSize: size: "));
    EXPECT_THAT(readFile(logPath),
                StartsWith("\r\n2026/12/15 07:00:00 (   0) successful: CUtilities::RestrictFileSize"));
}

TEST_F(LogTest, AnExistingLogIsMadePrivate) {
    { std::ofstream(logPath) << "an earlier run\n"; }
    ASSERT_EQ(chmod(logPath.c_str(), 0644), 0);
    CUtilities log("Main log", logPath.c_str(), nullptr);
    struct stat info {};
    ASSERT_EQ(stat(logPath.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_THAT(readFile(logPath), StartsWith("an earlier run"));
}

// No writer, however much it logs, makes the log grow without end: past
// 16 MiB it starts anew and the one before is kept as ".prev.txt".
TEST_F(LogTest, ALogPastItsSizeLimitStartsAnew) {
    CUtilities log("Main log", logPath.c_str(), nullptr);
    const std::string megabyte(1 << 20, 'x');
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(log.WriteToLog(megabyte, true));
    EXPECT_LE(CUtilities::FileSizeBytes(logPath), 17l << 20);
    EXPECT_LE(CUtilities::FileSizeBytes(logPath + ".prev.txt"), 18l << 20);
    EXPECT_THAT(readFile(logPath), HasSubstr("Truncate: size limit reached"));
}

// A log that cannot be started anew says so once and is tried again past
// another limit's worth; a log that another program started anew meanwhile
// is another file, started anew at the limit.
TEST_F(LogTest, ALogStartedAnewElsewhereIsStartedAnewAtTheLimit) {
    CUtilities log("Main log", logPath.c_str(), nullptr);
    ASSERT_TRUE(std::filesystem::create_directory(logPath + ".prev.txt"));
    const std::string megabyte(1 << 20, 'x');
    for (int i = 0; i < 17; ++i)
        ASSERT_TRUE(log.WriteToLog(megabyte, true));
    const std::string first = readFile(logPath);
    EXPECT_EQ(occurrences(first, "cannot be started anew, it goes on: "), 1u);
    EXPECT_THAT(first, Not(HasSubstr("\r\r\n")));

    std::filesystem::remove(logPath + ".prev.txt");
    std::filesystem::rename(logPath, logPath + ".prev.txt");
    testing_support::writeFile(logPath, "");
    // The sixteenth takes it past the limit.
    for (int i = 0; i < 16; ++i)
        ASSERT_TRUE(log.WriteToLog(megabyte, true));
    EXPECT_LT(CUtilities::FileSizeBytes(logPath), 1l << 20);
    EXPECT_THAT(readFile(logPath + ".prev.txt"), EndsWith(") Truncate: size limit reached"));
}

// The entries "[<tag> <n>]" in the text, each with how often it is there.
std::map<std::string, int> taggedEntries(const std::string& text) {
    std::map<std::string, int> found;
    for (size_t at = text.find("[w"); at != std::string::npos; at = text.find("[w", at + 1))
        ++found[text.substr(at, text.find(']', at) + 1 - at)];
    return found;
}

// Every entry "[w<writer> <n>]" of the writers is found, and none twice.
void expectEachEntryOnce(std::map<std::string, int> found, int writers, int entries) {
    int missing = 0;
    int repeated = 0;
    for (int w = 0; w < writers; ++w)
        for (int n = 0; n < entries; ++n) {
            const int count = found["[w" + std::to_string(w) + " " + std::to_string(n) + "]"];
            missing += count == 0 ? 1 : 0;
            repeated += count > 1 ? 1 : 0;
        }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(repeated, 0);
}

// Programs writing one log at once take it past its size limit: one of them
// starts it anew, and every entry of each is in the log or the one before.
TEST_F(LogTest, ProgramsThatTakeOneLogPastItsLimitTogetherLoseNoEntry) {
    constexpr int kWriters = 4;
    constexpr int kEntries = 2000;
    const std::string entryBytes = std::to_string(3750); // all: about 29 MiB
    std::vector<std::unique_ptr<ChildProcess>> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.push_back(std::make_unique<ChildProcess>(
            helperProgram("log_writer"), std::vector<std::string>{"write", logPath, "w" + std::to_string(w),
                                                                  std::to_string(kEntries), entryBytes}));
        ASSERT_EQ(writers.back()->readLine(), "ready");
    }
    for (auto& writer : writers)
        writer->closeInput();
    for (auto& writer : writers) {
        EXPECT_EQ(writer->readLine(60s),
                  "written " + std::to_string(kEntries) + " of " + std::to_string(kEntries));
        EXPECT_EQ(writer->wait(), 0);
    }

    const std::string log = readFile(logPath);
    const std::string previous = readFile(logPath + ".prev.txt");
    // Writers that waited while it was started anew wrote into the new one.
    EXPECT_THAT(previous, EndsWith(") Truncate: size limit reached"));
    EXPECT_EQ(occurrences(log, "Truncate: size limit reached"), 1u);
    std::map<std::string, int> found = taggedEntries(previous);
    for (const auto& [entry, count] : taggedEntries(log))
        found[entry] += count;
    expectEachEntryOnce(found, kWriters, kEntries);
}

// A log whose ".prev.txt" is a folder cannot be started anew: it goes on
// after one try of each writer, which says so and why, and no entry is lost.
TEST_F(LogTest, WritersOnALogThatCannotBeStartedAnewKeepEveryEntryAndTellItOnce) {
    constexpr int kWriters = 3;
    constexpr int kEntries = 2000;
    const std::string entryBytes = std::to_string(3750); // all: about 21 MiB
    ASSERT_TRUE(std::filesystem::create_directory(logPath + ".prev.txt"));
    std::vector<std::unique_ptr<ChildProcess>> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.push_back(
            std::make_unique<ChildProcess>(helperProgram("log_writer"),
                                           std::vector<std::string>{"write", logPath, "w" + std::to_string(w),
                                                                    std::to_string(kEntries), entryBytes},
                                           testing_support::ErrorOutput::WithOutput));
        ASSERT_EQ(writers.back()->readLine(), "ready");
    }
    for (auto& writer : writers)
        writer->closeInput();
    std::size_t told = 0;
    for (auto& writer : writers) {
        const std::string output = writer->remainingOutput();
        EXPECT_THAT(output,
                    HasSubstr("written " + std::to_string(kEntries) + " of " + std::to_string(kEntries)));
        told += occurrences(output, "the log " + logPath + " cannot be started anew, it goes on: ");
        EXPECT_EQ(writer->wait(), 0);
    }

    const std::string log = readFile(logPath);
    EXPECT_GE(told, 1u);
    EXPECT_LE(told, std::size_t{kWriters});
    EXPECT_EQ(occurrences(log, "cannot be started anew"), told);
    // Each writer's own header, and no other.
    EXPECT_EQ(occurrences(log, "Open [Main log]"), std::size_t{kWriters});
    EXPECT_TRUE(std::filesystem::is_directory(logPath + ".prev.txt"));
    expectEachEntryOnce(taggedEntries(log), kWriters, kEntries);
}

// Runs the script in a mount namespace of its own, with a file system of the
// size at the folder ("$1") and the log writer as "$2"; what they printed.
std::string onASmallFileSystem(const std::string& folder, const std::string& size,
                               const std::string& script) {
    ChildProcess child(testing_support::kUnshare,
                       {"-Urm", "sh", "-c", "mount -t tmpfs -o size=" + size + " tmpfs \"$1\" && " + script,
                        "sh", folder, helperProgram("log_writer")},
                       testing_support::ErrorOutput::WithOutput);
    const std::string output = child.remainingOutput();
    EXPECT_EQ(child.wait(), 0) << output;
    return output;
}

// A log that cannot be begun names the cause, and leaves no empty file behind.
TEST_F(LogTest, ALogThatCannotBeBegunOnAFullDiskSaysWhyAndLeavesNoEmptyLog) {
    if (const std::optional<std::string> whyNot = testing_support::whyNoOwnMount(folder.path()))
        GTEST_SKIP() << *whyNot;
    const std::string output =
        onASmallFileSystem(folder.path(), "4k",
                           "head -c 4096 /dev/zero >\"$1/filler\" 2>/dev/null; \"$2\" start \"$1/log.txt\"; "
                           "echo in the folder: $(ls -A \"$1\")");
    EXPECT_THAT(output, HasSubstr("CUtilities::CreateLog: failed\nUnable to write the log file: <" +
                                  folder.path() + "/log.txt>\nThere is not enough space on the disk."));
    EXPECT_THAT(output, HasSubstr("in the folder: filler\n"));
}

// Entries that do not fit are told once, with the cause.
TEST_F(LogTest, ALogThatFillsItsDiskIsToldOnce) {
    if (const std::optional<std::string> whyNot = testing_support::whyNoOwnMount(folder.path()))
        GTEST_SKIP() << *whyNot;
    constexpr std::size_t kEntryBytes = 1000;
    const std::string output = onASmallFileSystem(folder.path(), "16k",
                                                  "\"$2\" fill \"$1/log.txt\" f 30 " +
                                                      std::to_string(kEntryBytes) + "; cat \"$1/log.txt\"");
    EXPECT_EQ(occurrences(output, "the log " + folder.path() +
                                      "/log.txt cannot be written: There is not enough "
                                      "space on the disk."),
              1u);
    EXPECT_THAT(output, Not(HasSubstr("written 30 of 30")));
}

// An entry cut short, in its writer's turn or without it, is left as it is,
// one short line; the writer's next entry begins a line of its own, even one
// that would be glued to the one before. A failure after a write that went
// in is told again, and the error output's lines end as lines do here.
TEST_F(LogTest, AnEntryCutShortStaysOneShortLineAndTheNextBeginsALineOfItsOwn) {
    constexpr std::size_t kEntryBytes = 1000;
    for (const bool withoutTurn : {false, true}) {
        const std::string path = folder.file(withoutTurn ? "without_turn.txt" : "in_turn.txt");
        std::vector<std::string> arguments{"tear", path, "t", std::to_string(kEntryBytes)};
        if (withoutTurn)
            arguments.emplace_back("without-turn");
        ChildProcess writer(helperProgram("log_writer"), arguments, testing_support::ErrorOutput::WithOutput);
        const std::string output = writer.remainingOutput();
        EXPECT_EQ(writer.wait(), 0) << output;
        EXPECT_EQ(occurrences(output, "the log " + path +
                                          " cannot be written: The file size exceeds the limit allowed and "
                                          "cannot be saved.\n"),
                  2u)
            << output;
        EXPECT_THAT(output, Not(HasSubstr("\r"))) << withoutTurn;

        const std::string text = readFile(path);
        for (const char* n : {"0", "1"}) {
            const std::size_t torn = text.find(std::string("[t ") + n + "]");
            const std::size_t next = text.find(std::string("\r\n[t after ") + n + "]");
            ASSERT_NE(torn, std::string::npos) << withoutTurn;
            ASSERT_NE(next, std::string::npos) << withoutTurn << text.substr(torn);
            EXPECT_EQ(text.find("\r\n", torn), next) << withoutTurn;
            EXPECT_LT(next - torn, kEntryBytes) << withoutTurn;
        }
    }
}

// A writer whose write fails in its turn, held there while another goes on
// without the turn: every entry of the other stays in the log.
TEST_F(LogTest, AWriteThatFailsInItsTurnTakesNoOtherWritersEntryAway) {
    ChildProcess held(helperProgram("log_writer"), {"write-failing", logPath});
    const auto first = held.readLine();
    if (hasNoFilter(first))
        GTEST_SKIP() << *first;
    ASSERT_EQ(first, "held");
    {
        // Waits its second for the turn, then writes without it.
        CUtilities other("Main log", logPath.c_str(), nullptr);
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(other.WriteToLog("[other " + std::to_string(i) + "]", true));
        held.closeInput();
        EXPECT_EQ(held.readLine(), "written 0 of 1");
        EXPECT_EQ(held.wait(), 0);
    }
    const std::string text = readFile(logPath);
    EXPECT_EQ(occurrences(text, "Open [Main log]"), 2u);
    for (int i = 0; i < 5; ++i)
        EXPECT_THAT(text, HasSubstr("[other " + std::to_string(i) + "]"));
    EXPECT_THAT(text, Not(HasSubstr("[held 0]")));
}

// The names in the folder, in their order.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A held write that its writer is stopped and continued in stays held, and
// fails once it is let go. The signal takes the writer out of its sleep in
// the held call: it stops there, or, where the hold cannot be interrupted,
// it waits on without stopping.
TEST_F(LogTest, AHeldWriteStaysHeldThroughAStopAndContinue) {
    ChildProcess held(helperProgram("log_writer"), {"write-failing", logPath});
    const auto first = held.readLine();
    if (hasNoFilter(first))
        GTEST_SKIP() << *first;
    ASSERT_EQ(first, "held");
    held.signal(SIGSTOP);
    const auto tookTheSignal = [&] {
        const char state = testing_support::processState(held.pid());
        return state == 'T' || state == 'D';
    };
    const auto deadline = std::chrono::steady_clock::now() + testing_support::kPatience;
    while (!tookTheSignal() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(tookTheSignal());
    held.signal(SIGCONT);
    held.closeInput();
    EXPECT_EQ(held.readLine(), "written 0 of 1");
    EXPECT_EQ(held.wait(), 0);
    EXPECT_THAT(readFile(logPath), Not(HasSubstr("[held 0]")));
}

// Two programs start on a log that is not there yet; the first cannot write
// its header and is held there. The second's log stays, and nothing of the
// first is left beside it.
TEST_F(LogTest, TwoStartsWhereTheFirstFailsKeepTheSecondsLog) {
    ChildProcess first(helperProgram("log_writer"), {"start-failing", logPath});
    const auto held = first.readLine();
    if (hasNoFilter(held))
        GTEST_SKIP() << *held;
    ASSERT_EQ(held, "held");
    {
        CUtilities second("Main log", logPath.c_str(), nullptr);
        first.closeInput();
        EXPECT_THAT(first.remainingOutput(),
                    HasSubstr("CUtilities::CreateLog: failed\nUnable to write the log file: <" + logPath +
                              ">\nThere is not enough space on the disk.\n"));
        EXPECT_EQ(first.wait(), 0);
        EXPECT_TRUE(second.WriteToLog("after the first start failed", true));
    }
    const std::string text = readFile(logPath);
    EXPECT_EQ(occurrences(text, "Open [Main log]"), 1u);
    EXPECT_THAT(text, HasSubstr("This file is " + logPath));
    EXPECT_THAT(text, HasSubstr("after the first start failed"));
    EXPECT_THAT(namesIn(folder.path()), ElementsAre("test_log.txt"));
}

// Only a regular file is taken for a log; anything else is refused at once,
// with what it is for its reason.
TEST_F(LogTest, OnlyARegularFileIsTakenForALog) {
    struct Case {
        const char* name;
        std::function<std::string()> plant; // the log's path
        const char* reason;
    };
    platform::UniqueFd held;
    const auto planted = [&](int made) {
        EXPECT_EQ(made, 0);
        return logPath;
    };
    const Case cases[] = {
        {"a link", [&] { return planted(symlink(folder.file("elsewhere").c_str(), logPath.c_str())); },
         "The path is a symbolic link, not a regular file."},
        {"a link to a log",
         [&] {
             testing_support::writeFile(folder.file("elsewhere"), "");
             return planted(symlink(folder.file("elsewhere").c_str(), logPath.c_str()));
         },
         "The path is a symbolic link, not a regular file."},
        {"a pipe", [&] { return planted(mkfifo(logPath.c_str(), 0600)); },
         "The path is a FIFO, not a regular file."},
        {"a pipe that is read",
         [&] {
             const std::string path = planted(mkfifo(logPath.c_str(), 0600));
             held.reset(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
             EXPECT_TRUE(held);
             return path;
         },
         "The path is a FIFO, not a regular file."},
        {"a folder", [&] { return planted(mkdir(logPath.c_str(), 0700)); },
         "The path is a folder, not a regular file."},
        {"a socket",
         [&] {
             held.reset(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             logPath.copy(address.sun_path, sizeof address.sun_path - 1);
             return planted(bind(held.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address));
         },
         "The path is a socket, not a regular file."},
        {"a device", [] { return std::string("/dev/null"); }, "The path is a device, not a regular file."},
    };
    for (const Case& c : cases) {
        const std::string path = c.plant();
        try {
            CUtilities log("Main log", path.c_str(), nullptr);
            ADD_FAILURE() << c.name << ": taken for a log";
        } catch (const CUtilitiesException& e) {
            EXPECT_EQ(e.GetErrorMessage(), "CUtilities::CreateLog: failed\nUnable to open the log file: <" +
                                               path + ">\n" + c.reason)
                << c.name;
        }
        std::filesystem::remove(logPath);
        std::filesystem::remove(folder.file("elsewhere"));
        held.reset();
    }
}

// What a start ("log_writer start") leaves in the folder, with the log at the
// path and the run before, where there was one, in ".prev.txt"; where there
// was none, there is no ".prev.txt".
void expectStartedAnew(const std::string& folder, const std::string& path, bool later,
                       const std::string& label) {
    const std::string log = readFile(path);
    EXPECT_THAT(log, StartsWith(kSeparator + kSeparator)) << label;
    EXPECT_THAT(log, HasSubstr(") Truncate: start\r\n")) << label;
    EXPECT_THAT(log, Not(HasSubstr("[the run before]"))) << label;
    if (!later) {
        EXPECT_THAT(namesIn(folder), ElementsAre("log.txt")) << label;
        return;
    }
    const std::string previous = readFile(path + ".prev.txt");
    EXPECT_THAT(previous, HasSubstr("This file is " + path + "\r\n")) << label;
    EXPECT_THAT(previous, HasSubstr("[the run before]")) << label;
    EXPECT_THAT(namesIn(folder), ElementsAre("log.txt", "log.txt.prev.txt")) << label;
}

// Where the file system gives no hard link, no unnamed file or no rename that
// keeps a name it finds (FAT, some FUSE file systems, a sandbox), a first
// start and a later one make the log, and ".prev.txt" keeps the run before.
TEST_F(LogTest, ALogIsMadeWhereLinksUnnamedFilesOrKeepingRenamesAreRefused) {
    const std::vector<std::vector<std::string>> refusals = {{"link=EPERM"},
                                                            {"link=EOPNOTSUPP"},
                                                            {"tmpfile=EOPNOTSUPP"},
                                                            {"link=EPERM", "tmpfile=EOPNOTSUPP"},
                                                            {"link=EPERM", "noreplace=EINVAL"}};
    for (const auto& refused : refusals) {
        for (const bool later : {false, true}) {
            std::string label = later ? "a later start" : "a first start";
            for (const std::string& call : refused)
                label += ", " + call;
            testing_support::TempFolder where;
            const std::string path = where.file("log.txt");
            if (later) {
                CUtilities before("Main log", path.c_str(), nullptr);
                ASSERT_TRUE(before.WriteToLog("[the run before]", true));
            }
            std::vector<std::string> arguments{"start", path};
            arguments.insert(arguments.end(), refused.begin(), refused.end());
            ChildProcess start(helperProgram("log_writer"), arguments);
            const auto told = start.readLine();
            if (hasNoFilter(told))
                GTEST_SKIP() << *told;
            EXPECT_EQ(told, "started") << label;
            EXPECT_EQ(start.wait(), 0) << label;
            expectStartedAnew(where.path(), path, later, label);
        }
    }
}

// Where /proc shows no descriptors (a chroot, some containers), an unnamed
// file cannot be linked by its name there: a first start and a later one
// make the log all the same, and leave nothing beside it.
TEST_F(LogTest, ALogIsMadeWhereProcShowsNoDescriptors) {
    if (const std::optional<std::string> whyNot = testing_support::whyNoOwnMount("/proc/self/fd"))
        GTEST_SKIP() << *whyNot;
    for (const bool later : {false, true}) {
        const std::string label = later ? "a later start" : "a first start";
        testing_support::TempFolder where;
        const std::string path = where.file("log.txt");
        if (later) {
            CUtilities before("Main log", path.c_str(), nullptr);
            ASSERT_TRUE(before.WriteToLog("[the run before]", true));
        }
        // The writer goes on as the shell, with an empty folder over its descriptors.
        ChildProcess start(testing_support::kUnshare,
                           {"-Urm", "sh", "-c",
                            "mount -t tmpfs tmpfs /proc/$$/fd && exec \"$1\" start \"$2\"", "sh",
                            helperProgram("log_writer"), path},
                           testing_support::ErrorOutput::WithOutput);
        EXPECT_EQ(start.remainingOutput(), "started\n") << label;
        EXPECT_EQ(start.wait(), 0) << label;
        expectStartedAnew(where.path(), path, later, label);
    }
}

// Where the file system gives no hard link, a new log shows under its name
// with its header already in: another program that finds it while its maker
// waits for its first turn writes after that header.
TEST_F(LogTest, ALogMadeWithoutAHardLinkShowsWithItsHeaderIn) {
    const std::vector<std::vector<std::string>> refusals = {{"link=EPERM"},
                                                            {"link=EPERM", "tmpfile=EOPNOTSUPP"}};
    for (const auto& refused : refusals) {
        std::string label;
        for (const std::string& call : refused)
            label += call + " ";
        testing_support::TempFolder where;
        const std::string path = where.file("log.txt");
        std::vector<std::string> arguments{"open-held-at-turn", path};
        arguments.insert(arguments.end(), refused.begin(), refused.end());
        ChildProcess maker(helperProgram("log_writer"), arguments);
        const auto held = maker.readLine();
        if (hasNoFilter(held))
            GTEST_SKIP() << *held;
        ASSERT_EQ(held, "held") << label;
        {
            CUtilities other("Main log", path.c_str(), nullptr);
            ASSERT_TRUE(other.WriteToLog("[the other program]", true));
        }
        maker.closeInput();
        EXPECT_EQ(maker.readLine(), "opened") << label;
        EXPECT_EQ(maker.wait(), 0) << label;

        const std::string log = readFile(path);
        EXPECT_THAT(log, StartsWith(kSeparator + kSeparator)) << label;
        const std::size_t makersHeader = log.find("] for [log_writer] ");
        const std::size_t othersHeader = log.find("] for [" + appName() + "] ");
        ASSERT_NE(makersHeader, std::string::npos) << label;
        ASSERT_NE(othersHeader, std::string::npos) << label;
        EXPECT_LT(makersHeader, othersHeader) << label;
        EXPECT_LT(othersHeader, log.find("[the other program]")) << label;
        EXPECT_THAT(namesIn(where.path()), ElementsAre("log.txt")) << label;
    }
}

// A log that cannot be moved to its name for another cause says that, and
// why, and leaves nothing behind.
TEST_F(LogTest, ALogThatCannotBePutInPlaceSaysWhyAndLeavesNothing) {
    ChildProcess start(helperProgram("log_writer"), {"start", logPath, "noreplace=ENOSPC"});
    const auto told = start.readLine();
    if (hasNoFilter(told))
        GTEST_SKIP() << *told;
    EXPECT_EQ(told.value_or("") + "\n" + start.remainingOutput(),
              "CUtilities::CreateLog: failed\nUnable to put the log file in place: <" + logPath +
                  ">\nThere is not enough space on the disk.\n");
    EXPECT_EQ(start.wait(), 0);
    EXPECT_THAT(namesIn(folder.path()), ElementsAre());
}

// Two runs of the log at the path: "[run 1]" in ".prev.txt", "[run 2]" in the log.
void writeTwoRuns(const std::string& path) {
    {
        CUtilities first("Main log", path.c_str(), nullptr);
        ASSERT_TRUE(first.WriteToLog("[run 1]", true));
    }
    CUtilities second("Main log", path.c_str(), nullptr);
    second.Truncate("start");
    ASSERT_TRUE(second.WriteToLog("[run 2]", true));
}

// The arguments of log_writer's command on the path, then the rest.
std::vector<std::string> commandOn(const char* command, const std::string& path,
                                   const std::vector<std::string>& rest) {
    std::vector<std::string> arguments{command, path};
    arguments.insert(arguments.end(), rest.begin(), rest.end());
    return arguments;
}

// A start of log_writer on the path held at the step the arguments name,
// and killed there: "held" once it was, else what the writer said instead.
std::optional<std::string> killStartHeldAt(const std::string& path,
                                           const std::vector<std::string>& arguments) {
    ChildProcess killed(helperProgram("log_writer"), commandOn("start-held-at", path, arguments));
    auto held = killed.readLine();
    if (held == "held")
        killed.kill();
    return held;
}

// A later start whose new log cannot be put in place, at whichever step,
// keeps the last run in the log and the one before in ".prev.txt", and says
// so once; one whose new log goes in keeps the last run there.
TEST_F(LogTest, ALaterStartThatCannotPutItsLogInPlaceKeepsBothRuns) {
    struct Case {
        const char* name;
        const char* command;
        std::vector<std::string> arguments;
        const char* cause; // none where the log is started anew
    };
    constexpr const char* kNoSpace = "There is not enough space on the disk.";
    const Case cases[] = {
        {"a hard link refused", "start", {"link=ENOSPC"}, nullptr},
        {"the fresh log's move to .prev.txt refused", "start", {"swap=ENOSPC"}, kNoSpace},
        {"the swap with the log refused", "start-held-at", {"swap:1=ENOSPC"}, kNoSpace},
        {"the swap with the log and every swap after it refused", "start", {"swap:1=ENOSPC"}, kNoSpace},
        {"names that cannot be swapped, nor moved over another",
         "start",
         {"swap=EINVAL", "rename=ENOSPC"},
         kNoSpace},
        {"no flagged renames, nor renames over another",
         "start",
         {"renameat2=EINVAL", "rename=ENOSPC"},
         kNoSpace},
        {"no flagged renames, and no room for the log's copy",
         "start-held-at",
         {"copy=ENOSPC", "renameat2=EINVAL"},
         kNoSpace},
    };
    for (const Case& c : cases) {
        testing_support::TempFolder where;
        const std::string path = where.file("log.txt");
        writeTwoRuns(path);
        ChildProcess start(helperProgram("log_writer"), commandOn(c.command, path, c.arguments),
                           testing_support::ErrorOutput::WithOutput);
        auto told = start.readLine();
        if (hasNoFilter(told))
            GTEST_SKIP() << *told;
        if (told == "held") {
            start.closeInput();
            told = start.readLine();
        }
        const std::string output = told.value_or("") + "\n" + start.remainingOutput();
        EXPECT_EQ(start.wait(), 0) << c.name;
        const std::string log = readFile(path);
        const std::string previous = readFile(path + ".prev.txt");
        EXPECT_THAT(namesIn(where.path()), ElementsAre("log.txt", "log.txt.prev.txt")) << c.name;
        if (!c.cause) {
            EXPECT_EQ(output, "started\n") << c.name;
            EXPECT_THAT(previous, HasSubstr("[run 2]")) << c.name;
            EXPECT_THAT(log, Not(HasSubstr("[run"))) << c.name;
        } else {
            const std::string cannot = "the log " + path + " cannot be started anew, it goes on: " + c.cause;
            EXPECT_EQ(occurrences(output, cannot), 1u) << c.name << output;
            EXPECT_THAT(log, HasSubstr("[run 2]")) << c.name;
            EXPECT_EQ(occurrences(log, cannot), 1u) << c.name;
            EXPECT_THAT(previous, HasSubstr("[run 1]")) << c.name;
            EXPECT_THAT(previous, Not(HasSubstr("[run 2]"))) << c.name;
        }
    }
}

// Where the run before can go back to ".prev.txt" neither by a swap nor by a
// rename, it stays under the name it has: the start takes no run away.
TEST_F(LogTest, ARunBeforeThatCannotGoBackKeepsTheNameItHas) {
    const std::string path = folder.file("log.txt");
    writeTwoRuns(path);
    ChildProcess start(helperProgram("log_writer"), {"start", path, "swap:1=ENOSPC", "rename=ENOSPC"},
                       testing_support::ErrorOutput::WithOutput);
    const auto told = start.readLine();
    if (hasNoFilter(told))
        GTEST_SKIP() << *told;
    const std::string output = told.value_or("") + "\n" + start.remainingOutput();
    EXPECT_EQ(start.wait(), 0);
    const std::string cannot =
        "the log " + path + " cannot be started anew, it goes on: There is not enough space on the disk.";
    EXPECT_EQ(occurrences(output, cannot), 1u) << output;
    const std::string log = readFile(path);
    EXPECT_THAT(log, HasSubstr("[run 2]"));
    EXPECT_EQ(occurrences(log, cannot), 1u);
    std::size_t keeping = 0;
    for (const std::string& name : namesIn(folder.path()))
        if (name != "log.txt" && readFile(folder.file(name)).find("[run 1]") != std::string::npos)
            ++keeping;
    EXPECT_EQ(keeping, 1u);
}

// Where names cannot be swapped, a writer that writes while a start holds
// the log's turn, before the log is copied aside or after, loses no entry:
// each is in ".prev.txt" or in the new log.
TEST_F(LogTest, AWriterDuringAStartWhereNamesCannotBeSwappedLosesNoEntry) {
    struct Case {
        const char* step;
        std::vector<std::string> held; // start-held-at's arguments after the path
    };
    const Case cases[] = {
        {"before the copy", {"swap=EINVAL"}},
        {"after the copy", {"rename", "renameat2=EINVAL"}},
    };
    constexpr int kEntries = 20;
    for (const Case& c : cases) {
        testing_support::TempFolder where;
        const std::string path = where.file("log.txt");
        CUtilities writer("Main log", path.c_str(), nullptr);
        ChildProcess start(helperProgram("log_writer"), commandOn("start-held-at", path, c.held));
        const auto held = start.readLine();
        if (hasNoFilter(held))
            GTEST_SKIP() << *held;
        ASSERT_EQ(held, "held") << c.step;
        // The first waits its second for the turn, the others go in without it.
        for (int n = 0; n < kEntries; ++n)
            EXPECT_TRUE(writer.WriteToLog("[w0 " + std::to_string(n) + "]", true)) << c.step;
        start.closeInput();
        EXPECT_EQ(start.readLine(), "started") << c.step;
        EXPECT_EQ(start.wait(), 0) << c.step;
        for (int n = kEntries; n < 2 * kEntries; ++n)
            EXPECT_TRUE(writer.WriteToLog("[w0 " + std::to_string(n) + "]", true)) << c.step;

        const std::string log = readFile(path);
        const std::string previous = readFile(path + ".prev.txt");
        EXPECT_THAT(log, StartsWith(kSeparator + kSeparator)) << c.step;
        EXPECT_THAT(previous, HasSubstr("[w0 " + std::to_string(kEntries - 1) + "]")) << c.step;
        std::map<std::string, int> found = taggedEntries(previous);
        for (const auto& [entry, count] : taggedEntries(log))
            found[entry] += count;
        expectEachEntryOnce(found, 1, 2 * kEntries);
        EXPECT_THAT(namesIn(where.path()), ElementsAre("log.txt", "log.txt.prev.txt")) << c.step;
    }
}

// Where names cannot be swapped, the bulk of the log is copied aside with no
// turn held: while that copy is held, another program's writer takes its
// turn, and its entries are in ".prev.txt" or in the new log, once.
TEST_F(LogTest, AStartWhereNamesCannotBeSwappedCopiesTheLogAsideOutsideTheTurn) {
    const std::string path = folder.file("log.txt");
    writeTwoRuns(path);
    ChildProcess start(helperProgram("log_writer"),
                       commandOn("start-held-at", path, {"copy", "renameat2=EINVAL"}));
    const auto held = start.readLine();
    if (hasNoFilter(held))
        GTEST_SKIP() << *held;
    ASSERT_EQ(held, "held");
    {
        const platform::UniqueFd log(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
        struct stat status {};
        ASSERT_EQ(fstat(log.get(), &status), 0);
        EXPECT_EQ(TakeLogTurn(log.get(), IdentityOf(status)), LogTurn::taken);
    }
    constexpr int kEntries = 20;
    CUtilities writer("Main log", path.c_str(), nullptr);
    for (int n = 0; n < kEntries; ++n)
        EXPECT_TRUE(writer.WriteToLog("[w0 " + std::to_string(n) + "]", true));
    start.closeInput();
    EXPECT_EQ(start.readLine(), "started");
    EXPECT_EQ(start.wait(), 0);
    for (int n = kEntries; n < 2 * kEntries; ++n)
        EXPECT_TRUE(writer.WriteToLog("[w0 " + std::to_string(n) + "]", true));

    const std::string log = readFile(path);
    const std::string previous = readFile(path + ".prev.txt");
    EXPECT_THAT(previous, HasSubstr("[run 2]"));
    EXPECT_THAT(previous, HasSubstr("[w0 " + std::to_string(kEntries - 1) + "]"));
    EXPECT_THAT(log, Not(HasSubstr("[run")));
    std::map<std::string, int> found = taggedEntries(previous);
    for (const auto& [entry, count] : taggedEntries(log))
        found[entry] += count;
    expectEachEntryOnce(found, 1, 2 * kEntries);
    EXPECT_THAT(namesIn(folder.path()), ElementsAre("log.txt", "log.txt.prev.txt"));
}

// The ways of file systems that swap no names: NFS and eCryptfs refuse every
// flag of a rename, CIFS every one but that which keeps a name it finds, and
// many FUSE file systems, bindfs among them, do as NFS does.
struct NoSwaps {
    const char* name;
    std::vector<std::string> refused; // log_writer's refusals
    bool onFuse;                      // the log lies on bindfs's mount
};

void PrintTo(const NoSwaps& kind, std::ostream* out) {
    *out << kind.name;
}

const NoSwaps kNoSwaps[] = {
    {"EveryFlaggedRenameRefused", {"renameat2=EINVAL"}, false},
    {"OnlyKeepingRenames", {"swap=EINVAL"}, false},
    {"FuseFileSystem", {}, true},
};

// A folder of the test's own for a log, where the file system swaps no names
// as the parameter says.
class NoSwapsLogTest : public LogTest, public testing::WithParamInterface<NoSwaps> {
protected:
    void SetUp() override {
        if (!GetParam().onFuse)
            return;
        std::filesystem::create_directory(folder.file("real"));
        std::filesystem::create_directory(folder.file("mounted"));
        mount.emplace(folder.file("real"), folder.file("mounted"));
        if (mount->whyNot())
            GTEST_SKIP() << *mount->whyNot();
    }

    [[nodiscard]] std::string where() const {
        return GetParam().onFuse ? folder.file("mounted") : folder.path();
    }
    // log_writer's arguments, then the refusals.
    [[nodiscard]] static std::vector<std::string> refusedAfter(std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), GetParam().refused.begin(), GetParam().refused.end());
        return arguments;
    }

    // A log of one run that ends the given bytes short of the limit.
    [[nodiscard]] std::string logShortOfItsLimitBy(std::size_t bytes) const {
        constexpr std::size_t kLimit = std::size_t{16} << 20;
        const std::string path = where() + "/log.txt";
        std::string run = "[run 1]";
        run.resize(kLimit - bytes, 'x');
        testing_support::writeFile(path, run);
        return path;
    }

    std::optional<testing_support::NoSwapsMount> mount;
};

// A first start makes the log, and a later one keeps the run before in
// ".prev.txt" and the new run alone in the log.
TEST_P(NoSwapsLogTest, EveryStartStartsTheLogAnew) {
    const std::string path = where() + "/log.txt";
    ChildProcess first(helperProgram("log_writer"), commandOn("start", path, GetParam().refused));
    const auto told = first.readLine();
    if (hasNoFilter(told))
        GTEST_SKIP() << *told;
    EXPECT_EQ(told, "started");
    EXPECT_EQ(first.wait(), 0);
    expectStartedAnew(where(), path, false, "a first start");

    writeTwoRuns(path);
    ChildProcess later(helperProgram("log_writer"), commandOn("start", path, GetParam().refused),
                       testing_support::ErrorOutput::WithOutput);
    EXPECT_EQ(later.remainingOutput(), "started\n");
    EXPECT_EQ(later.wait(), 0);
    const std::string previous = readFile(path + ".prev.txt");
    EXPECT_THAT(previous, HasSubstr("[run 2]"));
    EXPECT_THAT(previous, Not(HasSubstr("[run 1]")));
    EXPECT_THAT(readFile(path), Not(HasSubstr("[run")));
    EXPECT_THAT(namesIn(where()), ElementsAre("log.txt", "log.txt.prev.txt"));
}

// A writer that takes the log past its size limit starts it anew within one
// entry of the limit, and loses no entry.
TEST_P(NoSwapsLogTest, AWriterPastTheSizeLimitStartsTheLogAnew) {
    constexpr off_t kLimit = off_t{16} << 20;
    constexpr int kEntries = 20;
    constexpr std::size_t kEntryBytes = 1 << 20;
    const std::string path = where() + "/log.txt";
    std::vector<std::string> arguments{"fill", path, "w0", std::to_string(kEntries),
                                       std::to_string(kEntryBytes)};
    arguments.insert(arguments.end(), GetParam().refused.begin(), GetParam().refused.end());
    ChildProcess writer(helperProgram("log_writer"), arguments, testing_support::ErrorOutput::WithOutput);
    const std::string output = writer.remainingOutput();
    if (output.starts_with(testing_support::kNoFilter))
        GTEST_SKIP() << output;
    EXPECT_EQ(output, "written 20 of 20\n");
    EXPECT_EQ(writer.wait(), 0);

    const std::string log = readFile(path);
    const std::string previous = readFile(path + ".prev.txt");
    EXPECT_LE(static_cast<off_t>(log.size()), kLimit);
    EXPECT_GT(static_cast<off_t>(previous.size()), kLimit);
    EXPECT_LE(static_cast<off_t>(previous.size()), kLimit + static_cast<off_t>(2 * kEntryBytes));
    EXPECT_THAT(previous, EndsWith(") Truncate: size limit reached"));
    EXPECT_THAT(log, StartsWith(kSeparator + kSeparator));
    std::map<std::string, int> found = taggedEntries(previous);
    for (const auto& [entry, count] : taggedEntries(log))
        found[entry] += count;
    expectEachEntryOnce(found, 1, kEntries);
}

// A writer that opened the log near its limit and waited for its turn while
// another program cut the log in place judges the log as it is then: it
// writes on, and the run that ".prev.txt" just took stays there.
TEST_P(NoSwapsLogTest, AWriterThatWaitedWhileTheLogWasCutWritesOnInIt) {
    constexpr std::size_t kEntryBytes = 64 << 10;
    const std::string path = logShortOfItsLimitBy(kEntryBytes / 2);
    ChildProcess waiting(
        helperProgram("log_writer"),
        commandOn("write-held-at", path, refusedAfter({"turn", "w1", std::to_string(kEntryBytes)})));
    const auto held = waiting.readLine();
    if (hasNoFilter(held))
        GTEST_SKIP() << *held;
    ASSERT_EQ(held, "held");
    ChildProcess start(helperProgram("log_writer"), commandOn("start", path, GetParam().refused));
    EXPECT_EQ(start.readLine(), "started");
    EXPECT_EQ(start.wait(), 0);
    waiting.closeInput();
    EXPECT_EQ(waiting.readLine(), "written 1 of 1");
    EXPECT_EQ(waiting.wait(), 0);

    const std::string log = readFile(path);
    EXPECT_THAT(readFile(path + ".prev.txt"), StartsWith("[run 1]"));
    EXPECT_THAT(log, StartsWith(kSeparator + kSeparator));
    EXPECT_THAT(log, HasSubstr("[w1 0]"));
    EXPECT_EQ(occurrences(log, "Truncate: "), 1u);
    EXPECT_THAT(namesIn(where()), ElementsAre("log.txt", "log.txt.prev.txt"));
}

// Two programs take the log past its limit one after the other; the second
// starts it anew while the first still copies it aside, and the first then
// finds it started anew and writes on: it is started anew once, and the run
// that ".prev.txt" took stays there.
TEST_P(NoSwapsLogTest, AWriterOvertakenWhileItCopiesTheLogAsideWritesOn) {
    constexpr std::size_t kEntryBytes = 64 << 10;
    const std::string path = logShortOfItsLimitBy(kEntryBytes / 2);
    const std::string bytes = std::to_string(kEntryBytes);
    ChildProcess overtaken(helperProgram("log_writer"),
                           commandOn("write-held-at", path, refusedAfter({"copy", "w0", bytes})));
    const auto held = overtaken.readLine();
    if (hasNoFilter(held))
        GTEST_SKIP() << *held;
    ASSERT_EQ(held, "held");
    ChildProcess second(helperProgram("log_writer"),
                        commandOn("fill", path, refusedAfter({"w1", "1", bytes})));
    EXPECT_EQ(second.readLine(), "written 1 of 1");
    EXPECT_EQ(second.wait(), 0);
    overtaken.closeInput();
    EXPECT_EQ(overtaken.readLine(), "written 1 of 1");
    EXPECT_EQ(overtaken.wait(), 0);

    const std::string log = readFile(path);
    const std::string previous = readFile(path + ".prev.txt");
    EXPECT_THAT(previous, StartsWith("[run 1]"));
    EXPECT_EQ(occurrences(previous, "Truncate: size limit reached"), 1u);
    EXPECT_EQ(occurrences(log, "Truncate: size limit reached"), 1u);
    expectEachEntryOnce(taggedEntries(previous + log), 2, 1);
    EXPECT_THAT(namesIn(where()), ElementsAre("log.txt", "log.txt.prev.txt"));
}

// A program's thread whose line takes the log past its limit copies it aside
// before it takes the log lock: while that copy is held, another thread's
// line goes in, and both lines are in ".prev.txt" once the log is started
// anew.
TEST_P(NoSwapsLogTest, AThreadLogsWhileAnotherCopiesTheLogAside) {
    constexpr std::size_t kEntryBytes = 64 << 10;
    const std::string path = logShortOfItsLimitBy(kEntryBytes / 2);
    ChildProcess program(helperProgram("log_writer"),
                         commandOn("log-while-copy-held", path, refusedAfter({std::to_string(kEntryBytes)})));
    std::set<std::optional<std::string>> said{program.readLine()};
    if (hasNoFilter(*said.begin()))
        GTEST_SKIP() << **said.begin();
    said.insert(program.readLine());
    EXPECT_THAT(said, ElementsAre("held", "logged while the copy is held"));
    program.closeInput();
    EXPECT_THAT(program.readLine(), testing::AnyOf("logged", "logged while the copy is held"));
    EXPECT_EQ(program.wait(), 0);

    const std::string log = readFile(path);
    const std::string previous = readFile(path + ".prev.txt");
    EXPECT_THAT(previous, StartsWith("[run 1]"));
    EXPECT_EQ(occurrences(log, "Truncate: size limit reached"), 1u);
    expectEachEntryOnce(taggedEntries(previous), 2, 1);
    EXPECT_THAT(namesIn(where()), ElementsAre("log.txt", "log.txt.prev.txt"));
}

// Programs writing one log at once take it past its size limit: it is
// started anew once, as the writers that waited for their turn meanwhile
// find the log cut, and every entry of each is in the log or the one before.
TEST_P(NoSwapsLogTest, ProgramsThatTakeOneLogPastItsLimitTogetherStartItAnewOnce) {
    constexpr std::size_t kEntryBytes = 4200;
    constexpr int kAllEntries = 6000; // about 24 MiB
    for (const int writers : {2, 5}) {
        const std::string label = std::to_string(writers) + " writers";
        const std::string place = where() + "/" + std::to_string(writers);
        std::filesystem::create_directory(place);
        const std::string path = place + "/log.txt";
        const int entries = kAllEntries / writers;
        std::vector<std::unique_ptr<ChildProcess>> children;
        for (int w = 0; w < writers; ++w) {
            std::vector<std::string> arguments{"write", path, "w" + std::to_string(w),
                                               std::to_string(entries), std::to_string(kEntryBytes)};
            arguments.insert(arguments.end(), GetParam().refused.begin(), GetParam().refused.end());
            children.push_back(std::make_unique<ChildProcess>(helperProgram("log_writer"), arguments));
            const auto ready = children.back()->readLine();
            if (hasNoFilter(ready))
                GTEST_SKIP() << *ready;
            ASSERT_EQ(ready, "ready") << label;
        }
        for (auto& child : children)
            child->closeInput();
        const std::string all = std::to_string(entries);
        for (auto& child : children) {
            EXPECT_EQ(child->readLine(60s), "written " + all + " of " + all) << label;
            EXPECT_EQ(child->wait(), 0) << label;
        }

        const std::string log = readFile(path);
        const std::string previous = readFile(path + ".prev.txt");
        EXPECT_EQ(occurrences(previous, "Truncate: size limit reached"), 1u) << label;
        EXPECT_EQ(occurrences(log, "Truncate: size limit reached"), 1u) << label;
        EXPECT_THAT(log, StartsWith(kSeparator + kSeparator)) << label;
        std::map<std::string, int> found = taggedEntries(previous);
        for (const auto& [entry, count] : taggedEntries(log))
            found[entry] += count;
        expectEachEntryOnce(found, writers, entries);
        EXPECT_THAT(namesIn(place), ElementsAre("log.txt", "log.txt.prev.txt")) << label;
    }
}

INSTANTIATE_TEST_SUITE_P(FileSystems, NoSwapsLogTest, testing::ValuesIn(kNoSwaps),
                         [](const testing::TestParamInfo<NoSwaps>& info) { return info.param.name; });

// Where names cannot be swapped, a start killed at any step of its start
// anew leaves every run under a name, the last one in the log or in
// ".prev.txt", and the next start keeps the last one in ".prev.txt".
TEST_F(LogTest, AStartWithoutSwapsKilledAtAnyStepLeavesEveryRunUnderAName) {
    struct Case {
        const char* step;
        const char* held;
    };
    const Case cases[] = {
        {"the fresh file taken away, names found not to swap", "unlink"},
        {"the log copied aside", "copy"},
        {"the copy moved over .prev.txt", "rename"},
        {"the log cut", "truncate"},
        {"the new log's first entries written", "write"},
    };
    const std::vector<std::string> noSwaps{"renameat2=EINVAL"};
    for (const Case& c : cases) {
        testing_support::TempFolder where;
        const std::string path = where.file("log.txt");
        writeTwoRuns(path);
        std::vector<std::string> arguments{c.held};
        arguments.insert(arguments.end(), noSwaps.begin(), noSwaps.end());
        const auto held = killStartHeldAt(path, arguments);
        if (hasNoFilter(held))
            GTEST_SKIP() << *held;
        if (held != "held") {
            ADD_FAILURE() << c.step << ": not held, " << held.value_or("no answer");
            continue;
        }
        const std::string log = readFile(path);
        const std::string previous = readFile(path + ".prev.txt");
        const bool lastRunAside = previous.find("[run 2]") != std::string::npos;
        EXPECT_TRUE(lastRunAside || log.find("[run 2]") != std::string::npos) << c.step;
        EXPECT_TRUE(lastRunAside || previous.find("[run 1]") != std::string::npos) << c.step;

        ChildProcess next(helperProgram("log_writer"), commandOn("start", path, noSwaps));
        EXPECT_EQ(next.readLine(), "started") << c.step;
        EXPECT_EQ(next.wait(), 0) << c.step;
        EXPECT_THAT(readFile(path + ".prev.txt"), HasSubstr("[run 2]")) << c.step;
        EXPECT_THAT(readFile(path), Not(HasSubstr("[run"))) << c.step;
        EXPECT_THAT(namesIn(where.path()), ElementsAre("log.txt", "log.txt.prev.txt")) << c.step;
    }
}

// A start killed between its two swaps leaves the run before under a name
// of its own: the next start puts it back as ".prev.txt" before anything
// else, even where it cannot start the log anew itself.
TEST_F(LogTest, ARunBeforeLeftBetweenTwoSwapsGoesBackAsPrev) {
    const std::string path = folder.file("log.txt");
    writeTwoRuns(path);
    const auto held = killStartHeldAt(path, {"swap:1"});
    if (hasNoFilter(held))
        GTEST_SKIP() << *held;
    ASSERT_EQ(held, "held");
    ASSERT_THAT(readFile(path + ".prev.txt"), Not(HasSubstr("[run 1]")));

    ChildProcess next(helperProgram("log_writer"), {"start", path, "swap=ENOSPC"},
                      testing_support::ErrorOutput::WithOutput);
    EXPECT_THAT(next.remainingOutput(), HasSubstr("cannot be started anew, it goes on: "));
    EXPECT_EQ(next.wait(), 0);
    EXPECT_THAT(readFile(path + ".prev.txt"), HasSubstr("[run 1]"));
    EXPECT_THAT(readFile(path), HasSubstr("[run 2]"));
    EXPECT_THAT(namesIn(folder.path()), ElementsAre("log.txt", "log.txt.prev.txt"));
}

// A start that finds no log, as where one was killed while its log stood
// as ".prev.txt", makes one, and ".prev.txt" keeps the run before.
TEST_F(LogTest, AStartThatFindsNoLogKeepsTheRunBeforeInPrev) {
    testing_support::writeFile(logPath + ".prev.txt", "[the run before]");
    ChildProcess start(helperProgram("log_writer"), {"start", logPath});
    EXPECT_EQ(start.readLine(), "started");
    EXPECT_EQ(start.wait(), 0);
    EXPECT_EQ(readFile(logPath + ".prev.txt"), "[the run before]");
    const std::string log = readFile(logPath);
    EXPECT_THAT(log, StartsWith(kSeparator + kSeparator));
    EXPECT_THAT(log, HasSubstr(") Truncate: start\r\n"));
}

// Whether the folder holds a name beside the log and ".prev.txt".
bool hasNameBeside(const std::string& folder) {
    return std::ranges::any_of(namesIn(folder), [](const std::string& name) {
        return name != "log.txt" && name != "log.txt.prev.txt";
    });
}

// A start killed at any step leaves at most a file of its own beside the
// log, which the next start removes.
TEST_F(LogTest, AStartKilledAtAnyStepLeavesNothingBesideTheLogOnceAnotherStarts) {
    struct Case {
        const char* step;
        bool later; // a log and ".prev.txt" are there before
        const char* held;
        std::vector<std::string> refused;
    };
    const std::vector<std::string> noLinks{"link=EPERM"};
    const std::vector<std::string> noUnnamedFiles{"tmpfile=EOPNOTSUPP"};
    const std::vector<std::string> noSwaps{"swap=EINVAL", "noreplace=EINVAL"};
    const std::vector<std::string> noSwapsNorLinks{"swap=EINVAL", "noreplace=EINVAL", "link=EPERM"};
    const Case cases[] = {
        {"without links, a first start's log moved to its name", false, "noreplace", noLinks},
        {"without links, the fresh log moved to .prev.txt", true, "swap", noLinks},
        {"without links, the fresh log swapped with the log", true, "swap:1", noLinks},
        {"without links, the run before last let go", true, "unlink", noLinks},
        {"without unnamed files, a first start's log moved to its name", false, "noreplace", noUnnamedFiles},
        {"without unnamed files, the fresh log swapped with the log", true, "swap:1", noUnnamedFiles},
        {"without swaps, a first start's log linked to its name", false, "link", noSwaps},
        {"without swaps, the fresh log's own name taken away", true, "unlink", noSwaps},
        {"without swaps nor links, a first start's own name taken away", false, "unlink", noSwapsNorLinks},
        {"without swaps nor links, the fresh log's own name taken away", true, "unlink", noSwapsNorLinks},
    };
    for (const Case& c : cases) {
        testing_support::TempFolder where;
        const std::string path = where.file("log.txt");
        if (c.later) {
            CUtilities before("Main log", path.c_str(), nullptr);
            before.Truncate("start");
            ASSERT_TRUE(before.WriteToLog("[the run before]", true));
        }
        std::vector<std::string> arguments{c.held};
        arguments.insert(arguments.end(), c.refused.begin(), c.refused.end());
        const auto held = killStartHeldAt(path, arguments);
        if (hasNoFilter(held))
            GTEST_SKIP() << *held;
        if (held != "held") {
            ADD_FAILURE() << c.step << ": not held, " << held.value_or("no answer");
            continue;
        }
        EXPECT_TRUE(hasNameBeside(where.path())) << c.step;

        ChildProcess next(helperProgram("log_writer"), commandOn("start", path, c.refused));
        EXPECT_EQ(next.readLine(), "started") << c.step;
        EXPECT_EQ(next.wait(), 0) << c.step;
        EXPECT_FALSE(hasNameBeside(where.path())) << c.step;
        if (c.later) {
            EXPECT_TRUE(std::filesystem::exists(path + ".prev.txt")) << c.step;
        }
    }
}

// A start leaves the files of a start that still runs, and any other file
// beside the log, where they are.
TEST_F(LogTest, AStartLeavesTheFilesOfAStartThatStillRuns) {
    const std::string path = folder.file("log.txt");
    {
        CUtilities before("Main log", path.c_str(), nullptr);
        before.Truncate("start");
    }
    testing_support::writeFile(folder.file("log.txt.1-1.kept"), "");
    ChildProcess running(helperProgram("log_writer"), {"start-held-at", path, "swap"});
    const auto held = running.readLine();
    if (hasNoFilter(held))
        GTEST_SKIP() << *held;
    ASSERT_EQ(held, "held");
    ChildProcess meanwhile(helperProgram("log_writer"), {"start", path});
    EXPECT_EQ(meanwhile.readLine(), "started");
    EXPECT_EQ(meanwhile.wait(), 0);
    EXPECT_EQ(namesIn(folder.path()).size(), 4u);
    running.closeInput();
    EXPECT_EQ(running.readLine(), "started");
    EXPECT_EQ(running.wait(), 0);
    EXPECT_THAT(namesIn(folder.path()), ElementsAre("log.txt", "log.txt.1-1.kept", "log.txt.prev.txt"));
}

// Where a listener cannot let a call handed over go on (a kernel before
// 5.5), a hold is not had, and says why at once.
TEST_F(LogTest, AHoldWhoseCallsCannotGoOnSaysWhyAtOnce) {
    ChildProcess start(helperProgram("log_writer"), {"start-held-at", logPath, "link", "answer=EINVAL"});
    const auto told = start.readLine();
    if (hasNoFilter(told) && told->find("let go on") == std::string::npos)
        GTEST_SKIP() << *told;
    EXPECT_EQ(told, std::string(testing_support::kNoFilter) +
                        "a call handed over cannot be let go on: Invalid argument");
    EXPECT_EQ(start.wait(), 1);
}

TEST_F(LogTest, RestrictFileSizeIntoMissingFolderKeepsTheLog) {
    CUtilities log("Main log", logPath.c_str(), "alerts@example.org");
    EXPECT_FALSE(log.RestrictFileSize(10, nullptr, nullptr, folder.file("nowhere").c_str(), "ctx"));
    EXPECT_THAT(readFile(logPath), HasSubstr("Warning: file move fail: ctx"));
}

TEST_F(LogTest, ConcurrentWritersLoseNothing) {
    CUtilities log("Main log", logPath.c_str(), nullptr);
    CUtilities copy(log);
    constexpr int kLines = 300;
    auto writer = [](CUtilities& target, char tag) {
        for (int i = 0; i < kLines; ++i)
            EXPECT_TRUE(target.WriteToLog(std::string(1, tag) + "-line\n", false));
    };
    std::thread a(writer, std::ref(log), 'a');
    std::thread b(writer, std::ref(copy), 'b');
    a.join();
    b.join();
    EXPECT_EQ(occurrences(readFile(logPath), "-line\r\n"), 2u * kLines);
}

// A writer that finds the lock stuck writes without its turn and so leaves
// the log to grow; the first write that has its turn starts it anew.
TEST_F(LogTest, ALogPastItsLimitWhileItsLockIsStuckIsStartedAnewOnceTheLockIsFree) {
    CUtilities log("Main log", logPath.c_str(), nullptr);
    ChildProcess stuck(helperProgram("file_lock_holder"), {"hold", logPath});
    ASSERT_EQ(stuck.readLine(), "held");
    const std::string megabyte(1 << 20, 'x');
    for (int i = 0; i < 17; ++i)
        ASSERT_TRUE(log.WriteToLog(megabyte, true));
    EXPECT_GT(CUtilities::FileSizeBytes(logPath), 16l << 20);
    stuck.closeInput();
    ASSERT_EQ(stuck.wait(), 0);

    ASSERT_TRUE(log.WriteToLog("once the lock is free", true));
    EXPECT_THAT(
        readFile(logPath + ".prev.txt"),
        HasSubstr("once the lock is free\r\n2026/12/15 07:00:00 (   0) Truncate: size limit reached"));
    EXPECT_LT(CUtilities::FileSizeBytes(logPath), 1l << 20);
}

// Runs the writes on a thread of their own until the bound. Writes that
// still wait then are let go by ending the holder, and the call is false.
bool writesEndWithin(std::chrono::seconds bound, ChildProcess& holder, const std::function<void()>& writes) {
    std::future<void> done = std::async(std::launch::async, writes);
    const bool ended = done.wait_for(bound) == std::future_status::ready;
    if (!ended)
        holder.kill();
    done.get();
    return ended;
}

// Another program of the user holds the log's lock and never lets go (it is
// stopped or hung): every entry is written all the same, after one wait.
TEST_F(LogTest, AWriterWhoseTurnNeverComesWritesItsEntriesAllTheSame) {
    for (const bool heldBeforeTheLogIsMade : {true, false}) {
        const std::string path = folder.file(heldBeforeTheLogIsMade ? "held_early.txt" : "held_later.txt");
        std::optional<CUtilities> log;
        if (!heldBeforeTheLogIsMade)
            log.emplace("Main log", path.c_str(), nullptr);
        ChildProcess holder(helperProgram("file_lock_holder"), {"hold", path});
        ASSERT_EQ(holder.readLine(), "held");
        const auto writeEntries = [&] {
            if (!log)
                log.emplace("Main log", path.c_str(), nullptr);
            for (int i = 0; i < 20; ++i)
                EXPECT_TRUE(log->WriteToLog("entry " + std::to_string(i) + ";", true));
        };
        EXPECT_TRUE(writesEndWithin(3s, holder, writeEntries)) << heldBeforeTheLogIsMade;
        const std::string text = readFile(path);
        EXPECT_THAT(text, HasSubstr("This file is " + path)) << heldBeforeTheLogIsMade;
        for (int i = 0; i < 20; ++i)
            EXPECT_THAT(text, HasSubstr("entry " + std::to_string(i) + ";")) << heldBeforeTheLogIsMade;
    }
}

// Once the stuck holder is gone, writers take their turns again: an entry
// waits for another program's entry that is being written.
TEST_F(LogTest, AFreedLockIsWaitedForAgain) {
    CUtilities log("Main log", logPath.c_str(), nullptr);
    {
        ChildProcess stuck(helperProgram("file_lock_holder"), {"hold", logPath});
        ASSERT_EQ(stuck.readLine(), "held");
        ASSERT_TRUE(log.WriteToLog("while the lock is stuck", true));
        stuck.closeInput();
        ASSERT_EQ(stuck.wait(), 0);
    }
    ASSERT_TRUE(log.WriteToLog("once it is free", true));
    ChildProcess other(helperProgram("file_lock_holder"), {"hold-then-append", logPath, "200", "[other]"});
    ASSERT_EQ(other.readLine(), "held");
    ASSERT_TRUE(log.WriteToLog("after the other's entry", true));
    EXPECT_EQ(other.readLine(), "released");
    const std::string text = readFile(logPath);
    ASSERT_THAT(text, HasSubstr("[other]"));
    EXPECT_LT(text.find("[other]"), text.find("after the other's entry"));
}

TEST(UtilitiesException, BufferFormCopiesAtMostSizeLessOneCharacters) {
    char buffer[8] = "keep";
    EXPECT_FALSE(CUtilitiesException().GetErrorMessage(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "keep");
    EXPECT_FALSE(CUtilitiesException("text").GetErrorMessage(buffer, 0));

    const CUtilitiesException e("a longer message");
    EXPECT_TRUE(e.GetErrorMessage(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "a longe");
}

} // namespace
