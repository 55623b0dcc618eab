/*
 * Runs the two simulator programs as child processes and checks what a caller sees of them:
 * printed lines and exit codes. The first line a program prints tells where to connect, a terminal
 * path or a port, so it is read before a client is opened.
 */
#include "tests/sim/LoopbackClient.h"
#include "tests/sim/PtyClient.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace sim_tests {
namespace {

using testing_support::ChildProcess;
using testing_support::helperProgram;

TEST(TorvaSimProgram, PrintsItsLineAndServesUntilItsInputCloses) {
    ChildProcess program(helperProgram("torva-sim"), {"--announce-interval", "30", "--exit-on-stdin-eof"});
    const auto path = program.readLine();
    ASSERT_TRUE(path);
    ASSERT_EQ(path->rfind("/dev/pts/", 0), 0u) << *path;
    {
        // The inner scope closes the host's end before the program is told to stop.
        PtyClient host(*path);
        EXPECT_EQ(host.read(4), sim::bytesOf("ATV0"));
    }
    // With --exit-on-stdin-eof this is what lets the wait below return.
    program.closeInput();
    EXPECT_EQ(program.wait(), 0);
}

TEST(TorvaSimProgram, RefusesBadOptions) {
    ChildProcess program(helperProgram("torva-sim"), {"--type", "4"});
    EXPECT_EQ(program.wait(), 2);
}

TEST(SyncServerProgram, ServesOneSessionAndPrintsItsRecord) {
    testing_support::TempFolder folder;
    const std::string script = folder.file("script.txt");
    testing_support::writeFile(script, "SER\nSYN\n");
    // Port 0 leaves the choice to the system; the program then prints the port it got. --once
    // makes it exit after the session.
    ChildProcess program(helperProgram("sync-server-sim"),
                         {"--port", "0", "--no-update", "--script", script, "--once"});
    const auto port = program.readLine();
    ASSERT_TRUE(port);
    LoopbackClient client(static_cast<std::uint16_t>(std::stoi(*port)));
    answerDialogue(client, standardReplies());
    std::vector<std::string> record;
    // Ends when the program's output ends, so the whole record is collected before the exit code
    // is read.
    while (auto line = program.readLine())
        record.push_back(*line);
    EXPECT_EQ(record, (std::vector<std::string>{"SER answered 00 12 D6 87 4F 4B", "SYN answered 4F 4B",
                                                "completed"}));
    EXPECT_EQ(program.wait(), 0);
}

} // namespace
} // namespace sim_tests
