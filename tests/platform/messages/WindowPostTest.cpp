/*
 * Tests posting to a window from its own program and from forked children that play other
 * programs. Within the program a post reaches the owner's queue and may carry a payload; from
 * outside it travels as one datagram through a socket in the runtime folder. Each test registers a
 * window on the test thread, posts, and reads that same thread's queue. The fixture points the
 * runtime folder at a temporary one, so it must be in place before a window is registered.
 */
#include "platform/fs/UniqueFd.h"
#include "platform/messages/SystemMessages.h"
#include "platform/messages/ThreadMessages.h"
#include "platform/messages/WindowDatagram.h"
#include "platform/messages/WindowHandles.h"
#include "platform/messages/WindowSocket.h"
#include "tests/platform/messages/CountingPayload.h"
#include "tests/platform/messages/MessageWaits.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

using namespace platform;
using testing_support::CountingPayload;
using testing_support::kAbsence;
using testing_support::kArrival;

namespace {

constexpr uid_t kNobody = 65534;

// Runs the body in a forked child, as another program would; its exit status.
int inChild(const std::function<int()>& body) {
    // The fork copies the window's handle and the environment, so the body can post to the
    // parent's window. Ending with _exit skips the destructors of the copied fixture and window.
    const pid_t child = fork();
    if (child == 0)
        _exit(body());
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which no exit status can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

UniqueFd connectedTo(HWND window) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = *windowSocketPath(windowNumber(window));
    // The address starts zeroed and the copy stops one byte short, so the path always ends in a
    // zero.
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    UniqueFd socket(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return UniqueFd();
    return socket;
}

bool sendBytes(int socket, const std::vector<BYTE>& bytes) {
    return ::send(socket, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
}

std::vector<BYTE> datagram(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto bytes = encodeWindowDatagram({message, wParam, lParam});
    return {bytes.begin(), bytes.end()};
}

class WindowPostTest : public testing::Test {
protected:
    // The member runtime is built before this body runs, so its path already exists.
    WindowPostTest() { setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1); }
    ~WindowPostTest() override {
        unsetenv("XDG_RUNTIME_DIR");
        Message left;
        // Tests share one thread and so one queue; a message left here would turn up in the next
        // test. Draining in the destructor body also comes before freed is destroyed, which
        // payloads made by a test were given.
        while (PeekMessage(left, PM_REMOVE)) {
        }
    }

    testing_support::TempFolder runtime;
    std::atomic<int> freed{0};
};

TEST_F(WindowPostTest, APostFromThisProgramReachesTheOwnerThreadWithItsPayload) {
    WindowRegistration window;
    std::thread poster(
        [&] { EXPECT_TRUE(PostMessage(window.handle(), WM_USER + 15, 0, 3, CountingPayload::make(freed))); });
    poster.join();
    Message message;
    ASSERT_TRUE(waitForMessage(message, kArrival));
    EXPECT_EQ(message.window, window.handle());
    EXPECT_EQ(message.message, WM_USER + 15);
    EXPECT_EQ(message.lParam, 3);
    EXPECT_NE(message.payload, nullptr);
    // Receiving hands the payload over without freeing it.
    EXPECT_EQ(freed, 0);
}

TEST_F(WindowPostTest, AnotherProgramPostsThroughTheWindowsSocket) {
    WindowRegistration window;
    ASSERT_TRUE(window.reachableFromOtherPrograms());
    const int status = inChild([&] {
        const bool posted = PostMessage(window.handle(), WM_COMMAND, 667, -1) &&
                            PostMessage(window.handle(), WM_USER + 63, 0xFFFFFFFF00000001, LLONG_MIN);
        return posted ? 0 : 1;
    });
    ASSERT_EQ(status, 0);

    Message first;
    Message second;
    ASSERT_TRUE(waitForMessage(first, kArrival));
    ASSERT_TRUE(waitForMessage(second, kArrival));
    EXPECT_EQ(first.window, window.handle());
    EXPECT_EQ(first.message, WM_COMMAND);
    EXPECT_EQ(first.wParam, 667u);
    EXPECT_EQ(first.lParam, -1);
    EXPECT_EQ(second.message, WM_USER + 63);
    // Both values need all 64 bits: cut to 32, wParam would arrive as 1 and LLONG_MIN as 0.
    EXPECT_EQ(second.wParam, 0xFFFFFFFF00000001u);
    EXPECT_EQ(second.lParam, LLONG_MIN);
}

TEST_F(WindowPostTest, TheSocketIsNamedByTheHandleInDecimalAndGoesWithTheWindow) {
    HWND gone = nullptr;
    std::string path;
    {
        WindowRegistration window;
        gone = window.handle();
        path = runtime.path() + "/corvantis/wnd-" + std::to_string(windowNumber(gone));
        struct stat info {};
        // Unlike stat, lstat does not follow a link, so the entry itself must be the socket.
        ASSERT_EQ(lstat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISSOCK(info.st_mode));
        ASSERT_EQ(stat((runtime.path() + "/corvantis").c_str(), &info), 0);
        // Only the owner may enter the folder, which keeps other users from reaching the sockets
        // by path.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    struct stat info {};
    // The registration ended with the block above and must have taken its socket file along.
    EXPECT_NE(lstat(path.c_str(), &info), 0);
    EXPECT_FALSE(PostMessage(gone, WM_USER + 3, 0, 0));
}

TEST_F(WindowPostTest, DatagramsOfAnyOtherSizeAreDropped) {
    WindowRegistration window;
    const UniqueFd socket = connectedTo(window.handle());
    ASSERT_TRUE(socket);
    std::vector<BYTE> tooLong = datagram(WM_USER + 3, 0, 0);
    tooLong.push_back(0);
    // Sizes 0, 23, 25 and 48 go first and the one valid datagram last. Its arrival as the first
    // message shows that the others were dropped and did not stop the reading; 48 bytes are not
    // split into two messages of 24.
    for (const auto& bytes : {std::vector<BYTE>{}, std::vector<BYTE>(23, 0), tooLong,
                              std::vector<BYTE>(48, 0), datagram(WM_USER + 5, 1, 0)})
        ASSERT_TRUE(sendBytes(socket.get(), bytes));

    Message message;
    ASSERT_TRUE(waitForMessage(message, kArrival));
    EXPECT_EQ(message.message, WM_USER + 5);
    EXPECT_FALSE(waitForMessage(message, kAbsence));
}

TEST_F(WindowPostTest, AnotherUsersDatagramsAreDropped) {
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to post as another user";
    WindowRegistration window;
    const int status = inChild([&] {
        // Connected first, while the private folder still lets us in.
        const UniqueFd socket = connectedTo(window.handle());
        // The group must change first: once the user is no longer root, setgid would be refused.
        if (!socket || setgid(kNobody) != 0 || setuid(kNobody) != 0)
            return 1;
        return sendBytes(socket.get(), datagram(WM_COMMAND, 666, 0)) ? 0 : 1;
    });
    ASSERT_EQ(status, 0);
    const UniqueFd own = connectedTo(window.handle());
    // A datagram from the window's own user follows, so that a silent queue cannot pass for a
    // correct refusal: 667 must arrive and 666 must not.
    ASSERT_TRUE(sendBytes(own.get(), datagram(WM_COMMAND, 667, 0)));

    Message message;
    ASSERT_TRUE(waitForMessage(message, kArrival));
    EXPECT_EQ(message.wParam, 667u);
    EXPECT_FALSE(waitForMessage(message, kAbsence));
}

TEST_F(WindowPostTest, APayloadCannotLeaveTheProgram) {
    WindowRegistration window;
    const int status = inChild([&] {
        // The counter lives in the child's memory, where the parent cannot see it, so the child
        // judges it and answers by exit status.
        std::atomic<int> childFreed{0};
        const BOOL posted =
            PostMessage(window.handle(), WM_USER + 20, 0, 0, CountingPayload::make(childFreed));
        return posted == FALSE && childFreed == 1 ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    Message message;
    EXPECT_FALSE(waitForMessage(message, kAbsence));
}

TEST_F(WindowPostTest, PostsToAHandleNobodyHasFail) {
    EXPECT_FALSE(PostMessage(windowHandle(12345), WM_USER + 3, 0, 0));
    // A failed post still uses up its payload, freeing it exactly once.
    EXPECT_FALSE(PostMessage(windowHandle(12345), WM_USER + 15, 0, 0, CountingPayload::make(freed)));
    EXPECT_EQ(freed, 1);
}

TEST_F(WindowPostTest, WithoutAPrivateFolderTheWindowServesThisProgramOnly) {
    // The folder exists beforehand with a mode that lets others in, so the window must do without
    // a socket.
    ASSERT_EQ(mkdir((runtime.path() + "/corvantis").c_str(), 0755), 0);
    WindowRegistration window;
    EXPECT_FALSE(window.reachableFromOtherPrograms());
    ASSERT_TRUE(PostMessage(window.handle(), WM_USER + 5, 1, 0));
    Message message;
    ASSERT_TRUE(waitForMessage(message, kArrival));
    EXPECT_EQ(message.message, WM_USER + 5);
}

} // namespace
