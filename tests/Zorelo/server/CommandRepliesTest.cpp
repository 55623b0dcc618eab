// The replies to the server's commands, byte for byte, and the placeholder
// registration of a Dutch unit.

#include "Zorelo/server/CommandReplies.h"
#include "Zorelo/registration/PlaceholderRecord.h"
#include "Zorelo/server/ServerSessionDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<BYTE>;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Takes a view so that text with zero bytes can be given with its length; a bare literal would end
// at the first zero.
Bytes text(std::string_view bytes) {
    return Bytes(bytes.begin(), bytes.end());
}

struct ReplyCase {
    const char* name;
    Reply reply;
    Bytes expected;
};

class ReplyTable : public testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyTable, IsExact) {
    EXPECT_EQ(GetParam().reply, GetParam().expected);
}

// The minor number has four different bytes, so a wrong byte order would show: 0x01020304 must be
// sent as 4, 3, 2, 1. noFirmware ends up as the reply's first byte.
DevDetails firmwareDetails(DWORD noFirmware) {
    DevDetails details;
    details.dwFirmwareMajor = 0x03;
    details.dwFirmwareMinor = 0x01020304;
    details.dwNoFirmware = noFirmware;
    return details;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ReplyTable,
    testing::Values(
        ReplyCase{"NewIsRefused", TokenReply(kReplyKo), text("KO")},
        ReplyCase{
            "LocCarriesTheLowBytes", LocReply(std::pair<DWORD, DWORD>{0x102, 0x2C}), {0x02, 0x2C, 'O', 'K'}},
        ReplyCase{"LocWithoutValues", LocReply(std::nullopt), text("KO")},
        ReplyCase{"KtvIsZeroFilled", KtvReply("1.2.3.45"),
                  text(std::string_view("VN1.2.3.45\0\0\0\0OK", 16))},
        ReplyCase{"KtvIsCutAtTwelve", KtvReply("10.20.30.4050"), text("VN10.20.30.405OK")},
        ReplyCase{"SerMostSignificantFirst", SerReply(0x01020304), {1, 2, 3, 4, 'O', 'K'}},
        ReplyCase{"SerWithoutDevice", SerReply(dwSerialValueInitKTS), {0x20, 0x20, 0x20, 0x20, 'K', 'O'}},
        ReplyCase{"FirWithFirmware", FirReply(firmwareDetails(0)), {0, 3, 0, 0, 0, 4, 3, 2, 1, 'O', 'K'}},
        ReplyCase{"FirWithoutFirmware", FirReply(firmwareDetails(1)), {1, 3, 0, 0, 0, 4, 3, 2, 1, 'O', 'K'}}),
    [](const testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST(RinReply, WithoutARecordIsFillAndKo) {
    const Reply reply = RinReply(std::nullopt);
    ASSERT_EQ(reply.size(), kRinReplySize);
    EXPECT_THAT(std::span(reply).first(720), testing::Each(0xFF));
    // The zero pads KO to three bytes, so a refusal is as long as a record with OK2.
    EXPECT_THAT(std::span(reply).last(3), ElementsAre('K', 'O', 0));
}

TEST(RinReply, ARecordIsFollowedByOk2) {
    RegistrationRecord record{};
    // First and last byte are set, so a record that is shifted or cut short would show.
    record[0] = 'C';
    record[719] = 0x5A;
    const Reply reply = RinReply(record);
    ASSERT_EQ(reply.size(), kRinReplySize);
    EXPECT_THAT(std::span(reply).first(720), ElementsAreArray(record));
    EXPECT_THAT(std::span(reply).last(3), ElementsAre('O', 'K', '2'));
}

TEST(DutchPlaceholderRecord, FillsTheOwnerFieldsWithPlaceholders) {
    const RegistrationRecord record = DutchPlaceholderRecord("C001 00042", 0x6543210F);
    const auto at = [&](std::size_t offset, std::size_t size) {
        return std::string(reinterpret_cast<const char*>(record.data()) + offset, size);
    };
    EXPECT_EQ(at(0, 12), std::string("C001 00042\0\0", 12));
    // The time is stored low byte first in bytes 12 to 15; byte 16 is 1.
    EXPECT_EQ(Bytes(record.begin() + 12, record.begin() + 20), (Bytes{0x0F, 0x21, 0x43, 0x65, 1, 0, 0, 0}));
    for (std::size_t offset : {20, 70, 121, 133, 197, 261, 293, 325, 464})
        EXPECT_EQ(at(offset, 8), std::string("NL Unit\0", 8)) << offset;
    for (std::size_t offset : {336, 368, 400, 432})
        EXPECT_EQ(at(offset, 6), std::string("00000\0", 6)) << offset;
    EXPECT_EQ(record[120], 1);
    EXPECT_EQ(record[335], 1);
    // Nothing else is set.
    std::size_t set = 0;
    for (BYTE byte : record)
        set += byte != 0;
    // Serial, time, byte 16, nine texts of seven characters, four of five, and the bytes 120 and
    // 335: 100 in all. A stray byte set anywhere else would raise the sum.
    EXPECT_EQ(set, 10u + 4u + 1u + 9u * 7u + 4u * 5u + 2u);
}

} // namespace
