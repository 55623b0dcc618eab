/*
 * Checks how CUtilities sends alert mail, by putting a shell script where the mail program is
 * expected and reading what it recorded. A test sends through the fixture's log object, then
 * compares the script's saved arguments and input, and the text of the log file, with what it
 * expects. The message number is chosen by the code under test, so tests read it back from the log
 * before they build the expected text. Time comes from a manual clock, which lets a test step past
 * the rate window without waiting. The last test checks the address validator by itself, with no
 * fixture.
 */
#include "Varlok/CUtilities.h"
#include "Varlok/MailAddress.h"

#include "platform/clock/Clock.h"
#include "platform/fs/Folders.h"
#include "platform/fs/PathPolicy.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>

using testing::ElementsAreArray;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Its start, which the log's quoting would leave as it is, is held by no
// folder, program path or host name that a log names.
constexpr const char* kPasswordStart = "s3cr#Quill";
// The quote and the space make the log's quoting change this word: it would appear as
// "s3cr#Quill\"et pw". Searching a log for the whole password would miss that form, so the tests
// search for its start.
const std::string kPassword = std::string(kPasswordStart) + "\"et pw";

// Every test starts in a rate window of its own: each clock starts well past
// the window the test before it may have opened.
std::time_t nextTestTime() {
    // The value is kept between tests of one run. The step is added before returning, so the first
    // test starts at 1797318000 + 4000 = 1797322000 and the next at 1797326000.
    static std::time_t next = 1797318000; // 2026/12/15 07:00:00 UTC
    next += 4000;
    return next;
}

// The mailer stand-in records its arguments and input under its own folder;
// a file "exit" there sets its exit code.
constexpr const char* kFakeMailer = R"(#!/bin/sh
here=$(dirname "$0")
mkdir -p "$here/calls"
printf '%s\0' "$0" "$@" > "$here/calls/$$.argv"
cat > "$here/calls/$$.stdin"
exit $(cat "$here/exit" 2>/dev/null || echo 0)
)";

// A command's word as the log shows it: in double quotes, with its quotes and
// backslashes escaped, unless it holds only ASCII letters, digits and -_./@:=,+.
std::string asLogged(const std::string& word) {
    // all_of is true for an empty range, so the empty word needs its own check; it is then shown
    // as a pair of quotes.
    const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        // Explicit ranges keep the answer independent of the locale. A byte outside ASCII matches
        // none of them and causes quoting.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("-_./@:=,+").find(c) != std::string_view::npos;
    });
    if (plain)
        return word;
    std::string quoted = "\"";
    for (const char c : word) {
        // The word a"b comes out as "a\"b".
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// Fixture that gives each test its own temporary program folder, mailer script, log file and
// clock. The constructor body runs after all members are initialised, so it can use the paths and
// the log object to install the script and set the mail details.
class AlertMailTest : public testing::Test {
protected:
    AlertMailTest() {
        std::filesystem::create_directories(utilities);
        writeFile(mailer, kFakeMailer);
        // The script is started as a program, so it needs the execute permission.
        chmod(mailer.c_str(), 0700);
        // The mailer is looked for as utilities/blat below this folder, which is why the script is
        // put there.
        log.SetKTProgFiles(folder.path().c_str());
        log.SetSMTPDetails("smtp.example.com", "alerts", kPassword.c_str(), "sync@example.com");
    }

    // Gives the recorded files with this extension, one per call, in no set order. The script
    // makes the calls folder itself, so a missing folder means that no call was made and the
    // result is empty.
    [[nodiscard]] std::vector<std::filesystem::path> calls(const char* extension) const {
        std::vector<std::filesystem::path> found;
        if (std::filesystem::exists(utilities + "/calls"))
            for (const auto& entry : std::filesystem::directory_iterator(utilities + "/calls"))
                if (entry.path().extension() == extension)
                    found.push_back(entry.path());
        return found;
    }
    // The arguments of the one call made.
    [[nodiscard]] std::vector<std::string> onlyArgv() const {
        const auto found = calls(".argv");
        EXPECT_EQ(found.size(), 1u);
        std::vector<std::string> argv;
        // EXPECT_EQ does not stop the function, so this return keeps front() from being used on an
        // empty list.
        if (found.size() != 1)
            return argv;
        const std::string bytes = readFile(found.front());
        // The script ends every argument with a NUL, so spaces, line breaks and empty arguments
        // survive. The bytes a, NUL, NUL, b, NUL give "a", "" and "b"; start then equals the size
        // and the loop ends.
        for (size_t start = 0; start < bytes.size();) {
            const size_t end = bytes.find('\0', start);
            argv.push_back(bytes.substr(start, end - start));
            start = end + 1;
        }
        return argv;
    }
    [[nodiscard]] std::string logText() const { return readFile(logPath); }
    // The number a log gave its last mail.
    [[nodiscard]] std::string lastMailNumber() const { return lastMailNumberIn(logPath); }
    [[nodiscard]] static std::string lastMailNumberIn(const std::string& path) {
        const std::string text = readFile(path);
        // The last match is wanted, as a log may hold several mails. The text searched for is 17
        // characters long, so the four characters after it are the number; without a match the
        // result is empty.
        const size_t at = text.rfind("Email diagnostic ");
        return at == std::string::npos ? std::string() : text.substr(at + 17, 4);
    }
    // The time as the mail text shows it. It matches a mail only while the clock has not been
    // advanced since that mail was sent.
    [[nodiscard]] std::string now() const {
        const std::time_t when = clock.now();
        std::tm local{};
        // gmtime_r can stand in for local time because the environment member sets local time to
        // UTC.
        gmtime_r(&when, &local);
        char text[32];
        return std::string(text, std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local));
    }
    [[nodiscard]] static std::string prefix() {
        return platform::moduleName(*platform::executablePath()) + " on " + CUtilities::GetHostName();
    }

    // Members are built in this order and destroyed in reverse, and the order matters: the
    // environment and clock are in place before the log object exists, the paths need the folder,
    // and the log needs logPath.
    testing_support::IsolatedEnvironment environment; // local time is UTC
    platform::ManualClock clock{nextTestTime()};
    platform::ScopedClock useClock{clock};
    testing_support::TempFolder folder;
    std::string utilities = folder.file("utilities");
    std::string mailer = utilities + "/blat";
    std::string logPath = folder.file("mail_log.txt");
    CUtilities log{"Mail test", logPath.c_str(), "ops@example.com"};
};

TEST_F(AlertMailTest, MailerGetsTheArgumentsAsBuiltAndThePasswordOnItsInput) {
    // The null recipient falls back to the address given to the log's constructor. Double quotes
    // in the subject and body reach the mailer as single quotes.
    ASSERT_TRUE(
        log.SendEmail("Port \"COM3\" lost", nullptr, "cc@example.com", "It said \"bye\"", "/tmp/a b.txt"));
    const std::string n = lastMailNumber();
    const std::vector<std::string> expected = {
        mailer,
        "-",
        "-to",
        "ops@example.com",
        "-subject",
        prefix() + ": (" + n + ") Port 'COM3' lost",
        "-server",
        "smtp.example.com",
        "-u",
        "alerts",
        "-pwstdin",
        "-f",
        "sync@example.com",
        "-body",
        "It said 'bye'\n\nMessage timed at sending host at " + now() +
            " local time; use this time to search in the log file.\n\nAlternatively, search for message "
            "ID: " +
            n,
        "-attach",
        "/tmp/a b.txt",
        "-cc",
        "cc@example.com",
    };
    // Order and count must match exactly, so a password passed as an extra argument would fail
    // here too.
    EXPECT_THAT(onlyArgv(), ElementsAreArray(expected));

    EXPECT_EQ(readFile(calls(".stdin").front()), kPassword + "\n");
    EXPECT_THAT(logText(), EndsWith("Email id " + n + " to ops@example.com"));
    EXPECT_THAT(logText(), Not(HasSubstr(kPasswordStart)));
}

TEST_F(AlertMailTest, WindowAdmitsOneHundredMailsThenLogsTheRest) {
    // This mail belongs to an earlier window. After the step of 1801 seconds the count starts
    // afresh, so all of the next 100 are admitted.
    ASSERT_TRUE(log.SendEmail("warm-up", nullptr, nullptr, nullptr, nullptr));
    clock.advance(std::chrono::seconds(1801)); // the next mail opens a window
    for (int mail = 1; mail <= 100; ++mail)
        ASSERT_TRUE(log.SendEmail("flood", nullptr, nullptr, nullptr, nullptr)) << mail;
    // One warm-up mail and 100 of the flood.
    EXPECT_EQ(calls(".argv").size(), 101u);
    EXPECT_THAT(logText(), EndsWith("Email id " + lastMailNumber() + " to ops@example.com"));

    // A throttled mail still counts as success for the caller: the mailer is not run, so the count
    // stays at 101, and the content goes to the log with CRLF line ends.
    EXPECT_TRUE(log.SendEmail("flood", nullptr, nullptr, "the body", nullptr));
    EXPECT_EQ(calls(".argv").size(), 101u);
    EXPECT_THAT(logText(),
                EndsWith("Email traffic throttled - must log email content:\r\n\r\nemail to: "
                         "<ops@example.com> Cc: <none>\r\nSubject: *** THROTTLED ***" +
                         prefix() + ": (" + lastMailNumber() +
                         ") flood\r\nBody:\r\nthe body\r\n\r\nMessage timed at sending host at " + now() +
                         " local time; use this time to search in the log file.\r\n"
                         "\r\nAlternatively, search for message ID: " +
                         lastMailNumber()));

    // Throttling ends by itself: another 1801 seconds later the next mail reaches the mailer
    // again.
    clock.advance(std::chrono::seconds(1801));
    EXPECT_TRUE(log.SendEmail("after the flood", nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(calls(".argv").size(), 102u);
}

TEST_F(AlertMailTest, MailerExitCodeOtherThanZeroIsAFailure) {
    // The script reads this file and exits with 3 after recording the call.
    writeFile(utilities + "/exit", "3");
    EXPECT_FALSE(log.SendEmail("subject", nullptr, nullptr, nullptr, nullptr));
    // The temporary folder's path may need quoting, so it goes through asLogged. The subject holds
    // spaces, hence the quote that opens it.
    EXPECT_THAT(logText(),
                HasSubstr("*** CUtilities::doDOSCmd : command failed with exit code 3; command was:\r\n" +
                          asLogged(mailer) + " - -to ops@example.com -subject \""));
    EXPECT_THAT(logText(), Not(HasSubstr("Email id")));
    EXPECT_THAT(logText(), Not(HasSubstr(kPasswordStart)));
}

TEST_F(AlertMailTest, MailerThatCannotStartIsAFailure) {
    std::filesystem::remove(mailer);
    EXPECT_FALSE(log.SendEmail("subject", nullptr, nullptr, nullptr, nullptr));
    EXPECT_THAT(logText(),
                HasSubstr("*** CUtilities::doDOSCmd : CreateProcess failed 0, GetLastError returned 2; "
                          "command was:\r\n" +
                          asLogged(mailer) + " "));
}

TEST_F(AlertMailTest, CommandThatOutlivesItsTimeLimitIsStopped) {
    // The command would need 30 seconds, so it can end in time only by being stopped. Its words
    // are plain, and the log shows them without quotes.
    EXPECT_FALSE(log.doDOSCmd({"/bin/sleep", "30"}, "", std::chrono::seconds(1)));
    EXPECT_THAT(logText(), EndsWith("*** CUtilities::doDOSCmd : command did not end within 1 seconds and was "
                                    "stopped; command was:\r\n/bin/sleep 30\r\n"));
}

TEST_F(AlertMailTest, CommandThatEndsWellSucceedsAndItsInputArrives) {
    const std::string copy = folder.file("copy.txt");
    // With sh -c, the word after the script becomes $0. The path thus arrives as an argument of
    // its own and needs no escaping inside the script text.
    EXPECT_TRUE(
        log.doDOSCmd({"/bin/sh", "-c", "cat > \"$0\"", copy}, "line one\n", std::chrono::seconds(10)));
    EXPECT_EQ(readFile(copy), "line one\n");
}

TEST_F(AlertMailTest, AddressesThatAreNoPlainAddressesStopTheMail) {
    struct Case {
        const char* to;
        const char* copy;
        const char* field;
    };
    // An address that begins with a dash could be taken for an option by a mail program. An empty
    // recipient is refused, whereas a null one falls back to the default address.
    const Case cases[] = {
        {"-oQ/tmp/x@example.com", nullptr, "To"},
        {"ops@example.com -X", nullptr, "To"},
        {"", nullptr, "To"},
        {"ops@example.com", "--cc@example.com", "Cc"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(log.SendEmail("subject", c.to, c.copy, nullptr, nullptr)) << c.to;
        EXPECT_THAT(logText(), HasSubstr(std::string("*** CUtilities::SendEmail : ") + c.field +
                                         " is no valid email address, unable to SendEmail"))
            << c.to;
    }
    // The sender is checked as well; here the recipient is valid and the blank From stops the
    // mail.
    log.SetSMTPDetails("smtp.example.com", "alerts", kPassword.c_str(), "");
    EXPECT_FALSE(log.SendEmail("subject", nullptr, nullptr, nullptr, nullptr));
    EXPECT_THAT(logText(), HasSubstr("From is no valid email address"));
    EXPECT_TRUE(calls(".argv").empty());
}

TEST_F(AlertMailTest, MailWithoutProgramFolderIsLoggedAndFails) {
    // This second object never gets SetKTProgFiles, unlike the fixture's own log.
    CUtilities unset("Mail test", folder.file("unset_log.txt").c_str(), "ops@example.com");
    EXPECT_FALSE(unset.SendEmail("subject", nullptr, nullptr, "body", nullptr));
    EXPECT_THAT(
        readFile(unset.GetLogFileName()),
        HasSubstr(
            "*** Registry problem or coding error (failed to setup utils). CUtilities::SendEmail : "
            "KTProgFiles must be set, is blank, unable to SendEmail\r\n\r\nemail to: <ops@example.com>"));
}

TEST_F(AlertMailTest, NotificationsNameTheirKindToTheAlertList) {
    struct Case {
        int kind;
        const char* word;
    };
    // Kinds 2 and 7 have no word of their own and share the unknown text, while 0 has a separate
    // one.
    const Case cases[] = {{0, "** no type **"},      {1, "info"},
                          {2, "** unknown type **"}, {3, "** PROBLEM **"},
                          {4, "problem resolved"},   {7, "** unknown type **"}};
    // With mail off the content goes to the log, where it can be read.
    CUtilities mailOff("Mail test", folder.file("off_log.txt").c_str(), nullptr);
    // The constructor was given no address, so the recipient in the logged content can come only
    // from this list.
    mailOff.SetAlertEmails("ops@example.com");
    for (const Case& c : cases) {
        EXPECT_TRUE(mailOff.Notify(static_cast<CUtilities::eNotificationType>(c.kind), "disk full"))
            << c.kind;
        EXPECT_THAT(
            readFile(mailOff.GetLogFileName()),
            HasSubstr("Email traffic disabled in program (not throttled) - must log email content:\r\n\r\n"
                      "email to: <ops@example.com> Cc: <none>\r\nSubject: " +
                      prefix() + ": (" + lastMailNumberIn(mailOff.GetLogFileName()) + ") " + c.word +
                      ": disk full\r\nBody:\r\nsee log for further details: " + mailOff.GetLogFileName()))
            << c.kind;
    }
    EXPECT_TRUE(calls(".argv").empty());
}

TEST(MailAddress, PlainAddressesAndListsOnly) {
    struct Case {
        const char* text;
        bool valid;
    };
    // A comma separates addresses, and each part must be valid: the trailing comma in the last
    // case leaves an empty part, which fails the whole list.
    const Case cases[] = {
        {"ops@example.com", true},
        {"first.last+tag@mail.example.org", true},
        {"postmaster@localhost", true},
        {"ops@example.com, dev@example.com", true},
        {"", false},
        {"no-at-sign", false},
        {"-oQ@example.com", false},
        {"a b@example.com", false},
        {"a@-bad.example.com", false},
        {"a@exa mple.com", false},
        {"a@example..com", false},
        {"a\"b@example.com", false},
        {"ops@example.com,", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsValidMailAddressList(c.text), c.valid) << c.text;
}

} // namespace
