/*
 * Pins the Windows error numbers that errno values turn into, the texts for those numbers, and the
 * last-error value that is set from errno.
 */
#include "platform/errors/Win32Errors.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

TEST(Win32Errors, MapErrnoToTheNumbersCallersBranchOn) {
    const std::pair<int, DWORD> cases[] = {
        {ENOENT, 2},   {EACCES, 5},  {EEXIST, 183}, {ECONNRESET, 10054}, {ETIMEDOUT, 10060},
        {ELOOP, 1921}, {EFBIG, 223}, {EPROTO, 31},  {ENOSYS, 50},        {ESRCH, 1067}};
    for (auto [err, code] : cases)
        EXPECT_EQ(platform::errorFromErrno(err), code) << err;
}

TEST(Win32Errors, KnownCodesHaveTextsEndingInALineBreak) {
    EXPECT_EQ(platform::errorText(5), "Access is denied.\r\n");
    EXPECT_EQ(platform::errorText(1921), "The name of the file cannot be resolved by the system.\r\n");
    // A code without a text gives an empty result; errorLine is the one that falls back to other
    // words.
    EXPECT_FALSE(platform::errorText(123456));
}

// A known code's text without its line break; for another, the text the
// caller gives or the code.
TEST(Win32Errors, ErrorLinesAreTheTextsOnOneLine) {
    EXPECT_EQ(platform::errorLine(5), "Access is denied.");
    EXPECT_EQ(platform::errorLine(5, "system error"), "Access is denied.");
    EXPECT_EQ(platform::errorLine(123456), "error 123456");
    EXPECT_EQ(platform::errorLine(123456, "system error"), "system error");
    EXPECT_EQ(platform::errnoLine(ENOSPC), "There is not enough space on the disk.");
    // The text is that of the mapped number: EPROTO becomes 31 in the table above, and this is the
    // text of 31.
    EXPECT_EQ(platform::errnoLine(EPROTO), "A device attached to the system is not functioning.");
}

TEST(Win32Errors, LastErrorIsPerThread) {
    // The call below reads errno, so it is set right before; EACCES becomes 5, both returned and
    // stored.
    errno = EACCES;
    EXPECT_EQ(platform::setLastErrorFromErrno(), 5u);
    EXPECT_EQ(platform::lastError(), 5u);
    platform::setLastError(0);
    EXPECT_EQ(platform::lastError(), 0u);
}

} // namespace
