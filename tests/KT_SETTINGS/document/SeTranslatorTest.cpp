// A fault of the program is told in one line, then ends it as the fault would.

#include "KT_SETTINGS/document/SeTranslator.h"
#include "KT_SETTINGS/document/CSeException.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(CSeException, NamesTheCodeAndTheFullAddress) {
    std::string text;
    EXPECT_TRUE(CSeException(0xC0000005, 0x10).GetErrorMessage(text));
    EXPECT_EQ(text, "Exception ACCESS_VIOLATION (0xc0000005) at address 0x0000000000000010.");
    EXPECT_FALSE(CSeException(0xC0000017, 0x10).GetErrorMessage(text));
    EXPECT_EQ(text, "Unknown exception.");
    char buffer[10] = "full";
    UINT help = 7;
    EXPECT_FALSE(CSeException(0xC0000005, 0x10).GetErrorMessage(buffer, sizeof buffer, &help));
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(help, 0u);
}

TEST(SeTranslator, SignalsMapToTheSystemsCodes) {
    EXPECT_EQ(SeCodeOfSignal(SIGSEGV, SEGV_MAPERR), 0xC0000005u);
    EXPECT_EQ(SeCodeOfSignal(SIGFPE, FPE_INTDIV), 0xC0000094u);
    EXPECT_EQ(SeCodeOfSignal(SIGILL, ILL_ILLOPC), 0xC000001Du);
    EXPECT_EQ(SeCodeOfSignal(SIGBUS, BUS_ADRALN), 0x80000002u);
}

TEST(SeTranslator, AFaultingChildWritesTheLineAndEndsByItsSignal) {
    testing_support::TempFolder folder;
    const std::string log = folder.path() + "/quorlan_applog.txt";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(10);
        if (!InstallSeTranslator(log, ""))
            _exit(3);
        // An address the test can name, that no page ever maps.
        static volatile std::uintptr_t address = 0x10;
        *reinterpret_cast<volatile int*>(address) = 1;
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    std::ifstream file(log);
    std::stringstream content;
    content << file.rdbuf();
    EXPECT_EQ(content.str(), "Exception ACCESS_VIOLATION (0xc0000005) at address 0x0000000000000010.\n");
}

} // namespace
