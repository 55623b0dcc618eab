/*
 * Checks which texts pass as a bare host name, and that the map address built from a host and a
 * position is the same whatever the numeric locale of the process.
 */
#include "LODRUN/document/WebMapAddress.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(WebMapAddressTest, OnlyAHostNameIsTakenAsTheHost) {
    for (const char* host : {"maps.example.org", "localhost", "a-1.b2.example", "EXAMPLE.ORG", "10.0.0.1"})
        EXPECT_TRUE(IsHostName(host)) << host;
    for (const char* host : {"", "maps.example.org:8080", "user@maps.example.org", "maps.example.org/path",
                             "evil.org?x=", "maps example.org", "-maps.example.org", "maps-.example.org",
                             "maps..example.org", ".example.org", "example.org.", "maps.example.org#",
                             "m\xc3\xa4ps.example.org", "[::1]", "maps\\example.org"})
        EXPECT_FALSE(IsHostName(host)) << host;
    // A label between dots may have 63 characters, the limit DNS sets, and not 64.
    EXPECT_TRUE(IsHostName(std::string(63, 'a') + ".org"));
    EXPECT_FALSE(IsHostName(std::string(64, 'a') + ".org"));
    // A host that fails the check gives no address at all, not a partly built one.
    EXPECT_EQ(WebMapAddress("maps.example.org/x?", 51.0f, 0.0f), std::nullopt);
}

TEST(WebMapAddressTest, ThePositionIsWrittenWithSixDecimalsAndAPointInEveryLocale) {
    // Copied into a string because a later setlocale call may overwrite the text the pointer
    // refers to.
    const std::string kept = std::setlocale(LC_NUMERIC, nullptr);
    // This locale writes a decimal comma, so formatting that followed it would give 51,507351. It
    // has to be installed for the test to run.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    const std::optional<std::string> address = WebMapAddress("maps.example.org", 51.507351f, -0.127758f);
    std::setlocale(LC_NUMERIC, kept.c_str());
    EXPECT_EQ(address, "https://maps.example.org/maps/map.adp?latlongtype=decimal&latitude=51.507351&"
                       "longitude=-0.127758");
}

} // namespace
