/*
 * Seals short secrets and opens them again, checking that the text cannot be read in the sealed
 * block and that a changed block is refused. Sealing creates the key file when it is missing, so
 * the tests seal first and then inspect, delete or loosen that file. A refused call returns an
 * empty result, and two of the tests also read the reason from lastError.
 */
#include "platform/crypt/DataProtection.h"
#include "platform/crypt/ProtectionKey.h"

#include "platform/errors/Win32Errors.h"
#include "tests/platform/registry/RegistryFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

namespace protection = platform::crypt;

namespace {

using DataProtectionTest = registry_testing::RegistryFixture;

bool contains(const std::vector<BYTE>& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

TEST_F(DataProtectionTest, SealedSecretOpensAgainAndHidesTheText) {
    const auto sealed = protection::protectData("s3cret \"pw\"");
    ASSERT_TRUE(sealed);
    EXPECT_FALSE(contains(*sealed, "s3cret"));
    EXPECT_EQ(protection::unprotectData(*sealed), "s3cret \"pw\"");

    const auto again = protection::protectData("s3cret \"pw\"");
    ASSERT_TRUE(again);
    EXPECT_NE(*sealed, *again); // a fresh nonce every time
    EXPECT_EQ(protection::unprotectData(protection::protectData("").value()), "");
}

TEST_F(DataProtectionTest, KeyFileIsMadePrivateOnFirstUse) {
    ASSERT_TRUE(protection::protectData("x"));
    struct stat info {};
    ASSERT_EQ(stat(protection::protectionKeyPath()->c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, static_cast<off_t>(protection::ProtectionKey::size()));
}

TEST_F(DataProtectionTest, AlteredOrForeignBlocksDoNotOpen) {
    auto sealed = protection::protectData("secret").value();
    auto altered = sealed;
    // Flipping one bit of the last byte keeps the length as it was, so the refusal has to come
    // from the content.
    altered.back() ^= 0x01;
    EXPECT_FALSE(protection::unprotectData(altered));
    EXPECT_EQ(platform::lastError(), platform::ERROR_INVALID_DATA);
    EXPECT_FALSE(protection::unprotectData(std::vector<BYTE>{1, 2, 3}));

    // Another user's key (here: a key made afresh) cannot open it.
    ASSERT_EQ(unlink(protection::protectionKeyPath()->c_str()), 0);
    EXPECT_FALSE(protection::unprotectData(sealed));
}

TEST_F(DataProtectionTest, KeyFileOthersCanReadIsRefused) {
    const auto sealed = protection::protectData("secret").value();
    // 0644 adds read access for group and others to the 0600 the file was made with; opening and
    // sealing are then both refused.
    ASSERT_EQ(chmod(protection::protectionKeyPath()->c_str(), 0644), 0);
    EXPECT_FALSE(protection::unprotectData(sealed));
    EXPECT_EQ(platform::lastError(), platform::ERROR_ACCESS_DENIED);
    EXPECT_FALSE(protection::protectData("more"));
}

} // namespace
