#include "platform/errors/Win32Errors.h"
#include "platform/sync/HeldMapping.h"
#include "platform/sync/NamedBlock.h"
#include "platform/sync/NamedEvent.h"
#include "platform/sync/NamedLock.h"
#include "platform/sync/SyncFolder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RuntimeFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::kObjectGuardWait;
using testing_support::ChildProcess;

// Well past the guard's wait, however busy the machine.
constexpr auto kAnswerMargin = 20s;

struct Opening {
    bool had = false;
    DWORD error = 0;
    std::chrono::steady_clock::duration took{};
    // Where the opener's wait ran out, for an opener that tells it.
    std::string timedOutFile;
};

using Opener = bool (*)(std::string* timedOutFile);

std::future<Opening> openAside(Opener open) {
    return std::async(std::launch::async, [open] {
        const auto start = std::chrono::steady_clock::now();
        platform::setLastError(0);
        std::string timedOutFile;
        const bool had = open(&timedOutFile);
        return Opening{had, platform::lastError(), std::chrono::steady_clock::now() - start, timedOutFile};
    });
}

// A program of the user that holds a file's lock and is stopped there, until the test lets it go.
std::unique_ptr<ChildProcess> holdObjectFile(const std::string& file) {
    const std::optional<std::string> folder = platform::syncObjectFolder();
    EXPECT_TRUE(folder);
    auto holder = std::make_unique<ChildProcess>(testing_support::helperProgram("file_lock_holder"),
                                                 std::vector<std::string>{"hold", *folder + "/" + file});
    EXPECT_EQ(holder->readLine(), "held") << file;
    return holder;
}

struct HeldFile {
    const char* what;
    // The file of the object folder that a stopped program holds.
    const char* file;
    Opener open;
    // Whether the opener tells which file its wait ran out on.
    bool tellsTheFile;
};

// Every opening of a named object takes turns at its guard, and the shared
// hold of its file is taken only while nobody holds it alone: a program
// stopped holding either keeps each opener only the guard's wait, after
// which the opener has nothing and is told so.
TEST(HeldObjectGuard, AHolderThatNeverLetsGoFailsEachOpeningAfterTheGuardsWait) {
    testing_support::RuntimeFolder runtime;
    const HeldFile held[] = {
        {"a block", "block-guard.Held",
         [](std::string* timedOut) { return platform::NamedBlock::open("Held", 16, timedOut).has_value(); },
         true},
        {"a lock", "lock-guard.Held",
         [](std::string* timedOut) { return platform::NamedLock::open("Held", timedOut) != nullptr; }, true},
        {"an event", "event-guard.Held",
         [](std::string*) { return platform::NamedEvent::open("Held").has_value(); }, false},
        {"the look-up of an event", "event-guard.LookedUp",
         [](std::string*) { return platform::NamedEvent::exists("LookedUp"); }, false},
        {"a block's own file", "block.HeldAlone",
         [](std::string* timedOut) {
             return platform::NamedBlock::open("HeldAlone", 16, timedOut).has_value();
         },
         true},
    };
    std::vector<std::unique_ptr<ChildProcess>> holders;
    std::vector<std::future<Opening>> openings;
    for (const HeldFile& h : held) {
        holders.push_back(holdObjectFile(h.file));
        openings.push_back(openAside(h.open));
    }
    const auto answered = std::chrono::steady_clock::now() + kObjectGuardWait + kAnswerMargin;
    for (std::size_t i = 0; i < openings.size(); ++i) {
        if (openings[i].wait_until(answered) != std::future_status::ready) {
            ADD_FAILURE() << held[i].what << " still waits";
            continue;
        }
        const Opening opening = openings[i].get();
        EXPECT_FALSE(opening.had) << held[i].what;
        EXPECT_EQ(opening.error, platform::ERROR_TIMEOUT) << held[i].what;
        EXPECT_GE(opening.took, kObjectGuardWait) << held[i].what;
        if (held[i].tellsTheFile) {
            EXPECT_EQ(opening.timedOutFile, runtime.objectFolder() + "/" + held[i].file) << held[i].what;
        }
    }
    // Lets go of whatever still waits.
    holders.clear();
}

// A guard let go while an opener waits is taken without waiting out the rest.
TEST(HeldObjectGuard, AGuardLetGoWhileAnOpenerWaitsIsTakenAtOnce) {
    testing_support::RuntimeFolder runtime;
    std::unique_ptr<ChildProcess> holder = holdObjectFile("lock-guard.LetGo");
    std::future<Opening> opening = openAside(
        [](std::string* timedOut) { return platform::NamedLock::open("LetGo", timedOut) != nullptr; });
    EXPECT_EQ(opening.wait_for(200ms), std::future_status::timeout);
    holder->closeInput();
    EXPECT_EQ(holder->wait(), 0);
    ASSERT_EQ(opening.wait_for(kObjectGuardWait + kAnswerMargin), std::future_status::ready);
    const Opening had = opening.get();
    EXPECT_TRUE(had.had) << had.error;
    EXPECT_LT(had.took, kObjectGuardWait);
}

} // namespace
