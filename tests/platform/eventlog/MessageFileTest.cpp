/*
 * Checks how the text of an event is found and filled in. renderEventMessage covers the whole
 * path: it takes a string table file, looks the event up and puts the inserts into its text, while
 * formatEventMessage, insertStrings and expandEnvironmentStrings are also tried alone. A table
 * line is a decimal number, a tab and a text in which \n stands for a line break. Failures come
 * back as an empty optional, and formatEventMessage also leaves the reason in the last error.
 */
#include "platform/eventlog/MessageFile.h"
#include "platform/errors/Win32Errors.h"
#include "platform/version/PeVersionResource.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace eventlog = platform::eventlog;

namespace {

TEST(MessageFile, InsertStrings) {
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    const std::vector<std::string> inserts = {"", "COM3"};
    const Case cases[] = {
        {"Port %2 failed.%1", "Port COM3 failed."},
        {"100%% sure", "100% sure"},
        {"50% of %2", "50% of COM3"},
        {"ends with %", "ends with %"},
        {"%3 is not given", std::nullopt},
        {"%0 is no insert", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eventlog::insertStrings(c.text, inserts), c.expected) << c.text;
}

TEST(MessageFile, RendersTheTextOfTheEventCode) {
    testing_support::TempFolder folder;
    const std::string file = folder.file("Zorelo.str");
    testing_support::writeFile(
        file, "# messages\n77\tSend on %2 failed.\\nCheck the cable.\n81\tReceive failed.\n");

    // The low 16 bits pick the text: 0xC002004D ends in 0x004D, which is 77, and 0xC0020051 in
    // 0x0051, which is 81. 0xC0020052 gives 82, which the file lacks.
    EXPECT_EQ(eventlog::renderEventMessage(file, 0xC002004D, {"", "COM3"}),
              "Send on COM3 failed.\nCheck the cable.");
    EXPECT_EQ(eventlog::renderEventMessage(file, 0xC0020051, {"", "COM3"}), "Receive failed.");
    EXPECT_EQ(eventlog::renderEventMessage(file, 0xC0020052, {"", "COM3"}), std::nullopt);
    EXPECT_EQ(eventlog::renderEventMessage(folder.file("absent.str"), 77, {"", ""}), std::nullopt);
}

TEST(MessageFile, AModuleThatCannotFormatTheEventSaysWhy) {
    struct Case {
        const char* table;
        DWORD eventId;
        DWORD error;
    };
    const Case cases[] = {
        {"# no texts\n", 7, platform::ERROR_RESOURCE_DATA_NOT_FOUND},
        {"7\tPort %2 failed.\n", 8, platform::ERROR_MR_MID_NOT_FOUND},
        {"7\tPort %3 failed.\n", 7, platform::ERROR_INVALID_PARAMETER},
        {"7\t\n", 7, platform::ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        const platform::StringTableResult module = platform::parseStringTable(c.table);
        ASSERT_TRUE(module.table) << c.table;
        // An error that no case expects is set first, so a match proves that the call set it, even
        // for the empty text that must report ERROR_SUCCESS.
        platform::setLastError(platform::ERROR_GEN_FAILURE);
        EXPECT_EQ(eventlog::formatEventMessage(*module.table, c.eventId, {"", "COM3"}), std::nullopt)
            << c.table;
        EXPECT_EQ(platform::lastError(), c.error) << c.table;
    }
}

TEST(MessageFile, ExpandsSetVariablesAndKeepsUnknownOnes) {
    setenv("CORVANTIS_TEST_FOLDER", "/opt/suite", 1);
    unsetenv("CORVANTIS_TEST_UNSET");
    struct Case {
        const char* text;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"%CORVANTIS_TEST_FOLDER%/msg.str", "/opt/suite/msg.str"},
        {"%CORVANTIS_TEST_UNSET%/msg.str", "%CORVANTIS_TEST_UNSET%/msg.str"},
        {"100%% %", "100%% %"},
        {"%CORVANTIS_TEST_FOLDER%%CORVANTIS_TEST_FOLDER%%CORVANTIS_TEST_FOLDER%",
         "/opt/suite/opt/suite/opt/suite"},
        {"%CORVANTIS_TEST_FOLDER%%CORVANTIS_TEST_FOLDER%%CORVANTIS_TEST_FOLDER%/", std::nullopt}, // 31 of 30
    };
    // The limit of 30 counts the expanded text: three times the 10 characters of /opt/suite just
    // fit, though that input is 69 characters long.
    for (const Case& c : cases)
        EXPECT_EQ(eventlog::expandEnvironmentStrings(c.text, 30), c.expected) << c.text;
    unsetenv("CORVANTIS_TEST_FOLDER");
}

} // namespace
