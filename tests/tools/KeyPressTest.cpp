/*
 * Checks that waiting for a key on a pseudo terminal takes one key without Enter or echo and then
 * restores the terminal's modes, and that an input at its end returns false instead of blocking.
 */
#include "platform/console/KeyPress.h"
#include "tests/support/PseudoTerminal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <future>
#include <termios.h>
#include <thread>

namespace {

tcflag_t localModes(int fd) {
    termios modes{};
    tcgetattr(fd, &modes);
    return modes.c_lflag;
}

TEST(KeyPress, OneKeyWithoutEnterOrEchoThenTheTerminalAsItWas) {
    testing_support::PseudoTerminal terminal;
    const platform::UniqueFd console(open(terminal.slavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    ASSERT_TRUE(console);
    const tcflag_t before = localModes(console.get());
    ASSERT_TRUE(before & ICANON);
    ASSERT_TRUE(before & ECHO);

    auto pressed =
        std::async(std::launch::async, [&] { return platform::console::waitForKeyPress(console.get()); });
    // The key may be sent only once the waiting thread has left line mode, or the terminal would
    // echo it and hold it back for Enter. The loop gives up after 500 rounds of 2 ms, about one
    // second.
    for (int i = 0; i < 500 && (localModes(console.get()) & ICANON); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    terminal.send("x");
    EXPECT_TRUE(pressed.get());
    EXPECT_EQ(terminal.receive(1, std::chrono::milliseconds(200)), "");
    EXPECT_EQ(localModes(console.get()), before);
}

TEST(KeyPress, AnEndedInputHoldsNothingUp) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const platform::UniqueFd input(fds[0]);
    { const platform::UniqueFd closed(fds[1]); }
    // No write end is open any more, so reading meets the end of the input at once.
    EXPECT_FALSE(platform::console::waitForKeyPress(input.get()));
}

} // namespace
