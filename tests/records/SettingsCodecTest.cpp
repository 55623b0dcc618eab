/*
 * Checks the codec that turns a settings answer into a TorvaIISettings record and the record back
 * into a 1024-byte block. Decoding keeps the received block in the record, and encoding needs it:
 * texts left empty and a date the calendar cannot express are taken from there. The tests
 * therefore start from a real block, decode it, change one thing and compare the bytes at fixed
 * block offsets. Further tests cover refused answers, the optional lookup of the home country and
 * what a reset clears or keeps.
 */
#include "records/SettingsCodec.h"
#include "records/PackedDateTime.h"
#include "records/SettingsBlock.h"
#include "records/SettingsRecord.h"

#include "tests/records/RealSettingsBlock.h"
#include "tests/support/LondonTime.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <vector>

using device_testing::kRealSettingsBlock;

namespace {

// Copies width bytes from the offset on. The range must lie within the block, as nothing checks it
// here, and the casts give the signed type that iterator arithmetic takes.
std::vector<BYTE> bytesAt(std::span<const BYTE> block, size_t offset, size_t width) {
    return {block.begin() + static_cast<std::ptrdiff_t>(offset),
            block.begin() + static_cast<std::ptrdiff_t>(offset + width)};
}

// text bytes followed by zeros up to the width
std::vector<BYTE> padded(std::string_view text, size_t width) {
    std::vector<BYTE> bytes(text.begin(), text.end());
    bytes.resize(width, 0);
    return bytes;
}

// Gives the packed date as the block stores it, low byte first.
std::vector<BYTE> littleEndian(PackedDateTime value) {
    return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
            static_cast<BYTE>(value >> 24)};
}

class SettingsCodecTest : public testing::Test {
protected:
    // The record is reset first, as a caller would do before a first decode. EXPECT_TRUE is used
    // because ASSERT_TRUE works only in functions that return void.
    static TorvaIISettings decode(const SettingsAnswer& answer) {
        TorvaIISettings settings;
        ResetSettingsRecord(settings);
        EXPECT_TRUE(ConvertMessageToSettings(answer, settings));
        return settings;
    }
    // A refusal is reported but the zeroed message still goes back, so a byte comparison in the
    // calling test then fails as well.
    static SettingsMessage encode(const TorvaIISettings& settings, LONG protocolTimeout = 20) {
        SettingsMessage message{};
        EXPECT_TRUE(ConvertSettingsToMessage(settings, message, protocolTimeout));
        return message;
    }

    // The order of these members matters, because they are initialised as declared: the zone must
    // be London before decode turns the packed date into a time, and realAnswer must exist before
    // real is decoded from it.
    device_testing::LondonTime london;
    SettingsAnswer realAnswer = MakeSettingsAnswer(kRealSettingsBlock);
    TorvaIISettings real = decode(realAnswer);
};

TEST_F(SettingsCodecTest, ARealBlockEncodesBackByteForByte) {
    EXPECT_EQ(encode(real), kRealSettingsBlock);

    // The time-out at offset 8 comes from the argument and not from settings.ProtocolTimeout,
    // which is still 20 here. 0x12C is 300, of which the low byte 0x2C is stored.
    SettingsMessage expected = kRealSettingsBlock;
    expected[8] = 0x2C;
    EXPECT_EQ(encode(real, 0x12C), expected); // only the low byte of the time-out
}

TEST_F(SettingsCodecTest, DecodesEveryKindOfField) {
    EXPECT_EQ(real.SerialNumber, 0x4D07302Au);
    EXPECT_EQ(real.DatabaseVersion, 1699954000); // 2023-11-14 09:26:40 GMT
    EXPECT_EQ(real.ProtocolTimeout, 20);
    EXPECT_EQ(real.Flags, 0x05);
    EXPECT_FLOAT_EQ(real.WarningRange, 0.35f);
    // The range is stored in twentieths, here as 7. The held value times 20 is just below 7, so an
    // encoder that truncated the exact product would write 6 and the round trip would lose a step.
    EXPECT_LT(real.WarningRange, 0.35); // the nearest single-precision value lies below
    EXPECT_EQ(real.Volume, 80);
    EXPECT_EQ(real.SpareSettings, (std::array<LONG, 4>{1, 2, 3, 4}));
    EXPECT_EQ(real.DialUpPrefix, '9');
    EXPECT_EQ(real.CountryCode, 44);
    EXPECT_EQ(real.FreeMemory, 2000000u);
    EXPECT_EQ(real.TopSpeed, 187.0f);
    EXPECT_EQ(real.Odometer, 12345.6f);
    EXPECT_FLOAT_EQ(real.VehicleHeight, 1.3f);
    EXPECT_EQ(real.PrivateTotal, 3100.75f);
    EXPECT_EQ(real.SpareLong, 0x12345678);
    EXPECT_EQ(real.AverageSpeedCount, 8000u);
    EXPECT_EQ(real.TTFF, 306);
    EXPECT_EQ(real.AlarmBacklightColour, 0xF800);
    EXPECT_EQ(real.VariableSpeedLimitWarningSpeed, 8);

    EXPECT_EQ(real.DialupNumber, "08451234567");
    // The block holds this name in Windows-1252 with the single byte 0xEB, while the record holds
    // UTF-8, where the same letter takes two bytes.
    EXPECT_EQ(real.FirstName, "Zo\u00eb");
    EXPECT_EQ(real.Surname, "Smith"); // what follows its end is not part of it
    EXPECT_EQ(real.Address, "12 Ch\u00e2teau Row, Guildford");
    // The field has no room for a terminator here, so the read has to stop at the field width and
    // not at a zero byte.
    EXPECT_EQ(real.DayPhone, "441483123456789"); // fills its field, read no further

    EXPECT_EQ(real.LocationTypeFlags, bytesAt(kRealSettingsBlock, 84, 32));
    EXPECT_EQ(real.CountryFlags, bytesAt(kRealSettingsBlock, 116, 256));
    EXPECT_EQ(real.RadarBandFlags, bytesAt(kRealSettingsBlock, 375, 12));
    EXPECT_EQ(std::vector<BYTE>(real.SndAddr.begin(), real.SndAddr.end()),
              bytesAt(kRealSettingsBlock, 662, 200));
    EXPECT_EQ(real.RawMessage, kRealSettingsBlock);
    EXPECT_TRUE(real.RawMessageValid);
    // No country source was passed to decode, so there is nothing to name the home country.
    EXPECT_EQ(real.ID_Country, 0);
}

TEST_F(SettingsCodecTest, MalformedAnswersLeaveTheRecordAsItWas) {
    struct Case {
        const char* name;
        std::vector<BYTE> answer;
    };
    SettingsAnswer endsFE = realAnswer;
    endsFE.back() = 0xFE;
    SettingsAnswer startsWith4 = realAnswer;
    startsWith4.front() = 4;
    // Cut one byte short, it still ends in 0xFF.
    SettingsAnswer endsEarly = realAnswer;
    endsEarly[endsEarly.size() - 2] = 0xFF;
    // The added 0xFF keeps the first and last byte right, so only the length is wrong.
    std::vector<BYTE> oneLong(realAnswer.begin(), realAnswer.end());
    oneLong.push_back(0xFF);
    const Case cases[] = {
        {"last byte 0xFE", {endsFE.begin(), endsFE.end()}},
        {"first byte 4", {startsWith4.begin(), startsWith4.end()}},
        {"1027 bytes", {endsEarly.begin(), endsEarly.end() - 1}},
        {"1029 bytes", oneLong},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        TorvaIISettings settings = real;
        // A successful decode without a country source sets this flag to 0, so finding it still 1
        // shows that a refused answer stopped before any such change.
        settings.ForceToDeleteDatabase = 1;
        const TorvaIISettings before = settings;
        EXPECT_FALSE(ConvertMessageToSettings(c.answer, settings)) << c.name;
        EXPECT_EQ(settings, before) << c.name;
    }
}

// Ranges and heights are rounded to the nearest step, whereas the top speed is truncated. What
// does not fit the field then loses its high bits and is not clamped to a maximum.
TEST_F(SettingsCodecTest, ScaledAndNarrowFieldsKeepTheirLowBitsOfTheNearestOrTruncatedValue) {
    struct Case {
        const char* name;
        void (*change)(TorvaIISettings&);
        size_t offset;
        std::vector<BYTE> bytes;
    };
    // A range of 0.124 times 20 is 2.48 and gives 2, while 0.126 gives 2.52 and so 3. A top speed
    // of 70000 is 0x11170, of which 16 bits keep 0x1170, stored as 70 11. The odometer uses -0.0f
    // because it equals 0.0f as a number and differs only in its top bit.
    const Case cases[] = {
        {"range held as 7 / 20", [](TorvaIISettings& s) { s.WarningRange = 7.0f / 20.0f; }, 10, {7}},
        {"range 0.124 km", [](TorvaIISettings& s) { s.WarningRange = 0.124f; }, 10, {2}},
        {"range 0.126 km", [](TorvaIISettings& s) { s.WarningRange = 0.126f; }, 10, {3}},
        {"range 20 km", [](TorvaIISettings& s) { s.WarningRange = 20.0f; }, 10, {400 & 0xFF}},
        {"height held as 13 / 10", [](TorvaIISettings& s) { s.VehicleHeight = 13.0f / 10.0f; }, 408, {13}},
        {"height 2.5 m", [](TorvaIISettings& s) { s.VehicleHeight = 2.5f; }, 408, {25}},
        {"top speed 123.9", [](TorvaIISettings& s) { s.TopSpeed = 123.9f; }, 399, {123, 0}},
        {"top speed 300", [](TorvaIISettings& s) { s.TopSpeed = 300.0f; }, 399, {0x2C, 0x01}},
        {"top speed 70000", [](TorvaIISettings& s) { s.TopSpeed = 70000.0f; }, 399, {0x70, 0x11}},
        {"time to first fix 0x12345", [](TorvaIISettings& s) { s.TTFF = 0x12345; }, 878, {0x45, 0x23}},
        {"warning speed 0x1FF", [](TorvaIISettings& s) { s.WarningSpeed = 0x1FF; }, 864, {0xFF}},
        {"odometer bit for bit", [](TorvaIISettings& s) { s.Odometer = -0.0f; }, 403, {0, 0, 0, 0x80}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy of the decoded record, so changes do not add up and
        // the copy still carries the valid raw block that encoding needs.
        TorvaIISettings settings = real;
        c.change(settings);
        const SettingsMessage message = encode(settings);
        EXPECT_EQ(bytesAt(message, c.offset, c.bytes.size()), c.bytes) << c.name;
    }
}

// An empty first name leaves the old bytes in place, but an empty dial-up number overwrites its
// field with zeros, so clearing a text does not mean the same for both. A text that is written
// replaces the full field, so no rest of a longer old text remains.
TEST_F(SettingsCodecTest, TextsAreWrittenAsWindows1252WithinTheirFields) {
    struct Case {
        const char* name;
        void (*change)(TorvaIISettings&);
        size_t offset;
        std::vector<BYTE> field;
    };
    const Case cases[] = {
        {"an empty owner text keeps the old one", [](TorvaIISettings& s) { s.FirstName.clear(); }, 427,
         padded("Zo\xEB", 20)},
        {"a shorter one is zero-padded", [](TorvaIISettings& s) { s.Surname = "Li"; }, 447, padded("Li", 20)},
        {"a longer one is cut at its width", [](TorvaIISettings& s) { s.Postcode = "ABCDEFGHIJKL"; }, 567,
         padded("ABCDEFGHIJ", 10)},
        {"one that fills its field has no terminator", [](TorvaIISettings& s) { s.Postcode = "ABCDEFGHIJ"; },
         567, padded("ABCDEFGHIJ", 10)},
        {"UTF-8 becomes Windows-1252", [](TorvaIISettings& s) { s.Email = "\u20ac@x"; }, 622,
         padded("\x80@x", 40)},
        {"a character Windows-1252 lacks", [](TorvaIISettings& s) { s.FirstName = "\u03a9"; }, 427,
         padded("?", 20)},
        {"an empty dial-up number is written", [](TorvaIISettings& s) { s.DialupNumber.clear(); }, 31,
         padded("", 32)},
        {"dial codes are written", [](TorvaIISettings& s) { s.HomeCountryDialCode = "353"; }, 73,
         padded("353", 5)},
    };
    for (const Case& c : cases) {
        TorvaIISettings settings = real;
        c.change(settings);
        const SettingsMessage message = encode(settings);
        EXPECT_EQ(bytesAt(message, c.offset, c.field.size()), c.field) << c.name;
    }
}

TEST_F(SettingsCodecTest, FlagArraysFillTheirFieldsExactly) {
    TorvaIISettings settings = real;
    // The three arrays are too short, empty and too long: one byte is followed by 11 zeros, none
    // gives 32 zeros, and 300 bytes are cut to 256. Without the cut the last one would run into
    // offset 372, which is 116 + 256.
    settings.RadarBandFlags = {9};
    settings.LocationTypeFlags.clear();
    settings.CountryFlags.assign(300, 0x81);
    const SettingsMessage message = encode(settings);

    std::vector<BYTE> radar(12, 0);
    radar[0] = 9;
    EXPECT_EQ(bytesAt(message, 375, 12), radar);
    EXPECT_EQ(bytesAt(message, 84, 32), std::vector<BYTE>(32, 0));
    EXPECT_EQ(bytesAt(message, 116, 256), std::vector<BYTE>(256, 0x81));
    EXPECT_EQ(message[372], kRealSettingsBlock[372]); // the field after them
}

TEST_F(SettingsCodecTest, DatesPackAndTheEmptyDateIsZero) {
    SettingsMessage undated = kRealSettingsBlock;
    // Bytes 4 to 7 of the block hold the packed database date.
    std::fill_n(undated.begin() + 4, 4, BYTE{0});
    const TorvaIISettings settings = decode(MakeSettingsAnswer(undated));
    EXPECT_EQ(settings.DatabaseVersion, 0);
    EXPECT_EQ(encode(settings), undated);

    TorvaIISettings later = real;
    later.DatabaseVersion = 2190538800; // 2039-06-01 12:00 BST
    // The u suffixes matter: 39 << 26 is above the largest signed 32-bit value.
    EXPECT_EQ(bytesAt(encode(later), 4, 4), littleEndian(39u << 26 | 6u << 22 | 1u << 17 | 12u << 12));

    later.DatabaseVersion = 0;
    EXPECT_EQ(bytesAt(encode(later), 4, 4), std::vector<BYTE>(4, 0));
}

// 01:30 did not exist that night, so decoding yields a time whose clock reads 00:30 or 02:30.
// Packing that time could not restore 01:30, hence an unchanged date has to go out with the bytes
// it came in with.
TEST_F(SettingsCodecTest, ADateInTheSkippedSpringHourIsCarriedAsTheDeviceWroteIt) {
    SettingsMessage block = kRealSettingsBlock;
    const std::vector<BYTE> skipped = littleEndian(24u << 26 | 3u << 22 | 31u << 17 | 1u << 12 | 30u << 6);
    std::copy(skipped.begin(), skipped.end(), block.begin() + 4);
    EXPECT_EQ(encode(decode(MakeSettingsAnswer(block))), block);
}

TEST_F(SettingsCodecTest, ARecordWithoutADecodedBlockIsNeverEncoded) {
    TorvaIISettings settings;
    ResetSettingsRecord(settings);
    SettingsAnswer broken = realAnswer;
    broken.back() = 0xFE;
    EXPECT_FALSE(ConvertMessageToSettings(broken, settings));

    SettingsMessage untouched;
    // 0xEE marks the buffer, so that a refused encode that had written something, even zeros,
    // would be noticed.
    untouched.fill(0xEE);
    SettingsMessage message = untouched;
    EXPECT_FALSE(ConvertSettingsToMessage(settings, message, 20));
    EXPECT_EQ(message, untouched);
}

// Stands in for the server database: it answers from a map, records each code it is asked for and
// can be made to fail.
class Countries final : public CountryIdSource {
public:
    std::optional<LONG> CountryIdOfCode(DWORD countryCode) override {
        // Recorded before the throw, so that a failing lookup is counted too.
        asked.push_back(countryCode);
        if (failing)
            throw std::runtime_error("connection lost");
        const auto found = ids.find(countryCode);
        return found == ids.end() ? std::nullopt : std::optional<LONG>(found->second);
    }
    std::map<DWORD, LONG> ids;
    std::vector<DWORD> asked;
    bool failing = false;
};

TEST_F(SettingsCodecTest, TheServerDatabaseNamesTheHomeCountry) {
    Countries countries;
    countries.ids[44] = 17;
    TorvaIISettings settings;
    ResetSettingsRecord(settings);
    settings.ForceToDeleteDatabase = 1;
    ASSERT_TRUE(ConvertMessageToSettings(realAnswer, settings, &countries));
    EXPECT_EQ(settings.ID_Country, 17);
    EXPECT_EQ(settings.ForceToDeleteDatabase, 1);
    // The lookup is made once, with the country code 44 that the block holds.
    EXPECT_EQ(countries.asked, std::vector<DWORD>{44});

    countries.ids.clear();
    // The 5 is a leftover that the decode must replace: an unknown code gives 0 and does not keep
    // the former country.
    settings.ID_Country = 5;
    ASSERT_TRUE(ConvertMessageToSettings(realAnswer, settings, &countries));
    EXPECT_EQ(settings.ID_Country, 0);

    // A lookup that throws must not fail the decode. The exception stays inside the conversion and
    // the country becomes 0, as for an unknown code.
    countries.failing = true;
    settings.ID_Country = 5;
    ASSERT_TRUE(ConvertMessageToSettings(realAnswer, settings, &countries));
    EXPECT_EQ(settings.ID_Country, 0);

    // Without a country source the flag set above is cleared, while the three decodes with one
    // left it at 1.
    ASSERT_TRUE(ConvertMessageToSettings(realAnswer, settings));
    EXPECT_EQ(settings.ForceToDeleteDatabase, 0);
}

TEST_F(SettingsCodecTest, ResetEmptiesTheRecordButKeepsWhatOnlyTheDatabaseAndTotalsFill) {
    TorvaIISettings settings = real;
    settings.LastUpdate = 1700000000;
    settings.Firmware = 2.7f;
    settings.CarriedByte1 = 17;
    settings.CarriedByte2 = 34;
    settings.DeviceType = 3;
    settings.ID_Device = 42;
    settings.VehicleHeight = 1.15f;
    settings.PrivateTotal = 1234.5f;
    settings.SoundType = 2;
    settings.WarningSpeed = 50;
    settings.AlarmBacklightColour = 7;
    // Starts from a default record and lists what survives a reset, so the fields changed above
    // but not listed here, such as LastUpdate and Firmware, must return to their defaults.
    // LaserWarningTime is the exception: a reset sets it to 5. A field that a reset is to keep
    // from now on needs a line here.
    TorvaIISettings expected;
    expected.LaserWarningTime = 5;
    expected.DeviceType = 3;
    expected.ID_Device = 42;
    expected.VehicleHeight = 1.15f;
    expected.PrivateTotal = 1234.5f;
    // These values are taken before the reset runs. Copied afterwards, they would compare the
    // record with itself.
    expected.ResetOdoTo0 = settings.ResetOdoTo0;
    expected.VehicleProfile = settings.VehicleProfile;
    expected.TravelManagerFlags = settings.TravelManagerFlags;
    expected.BussinessTotal = settings.BussinessTotal;
    expected.CommuntingTotal = settings.CommuntingTotal;
    expected.SoundFlags = settings.SoundFlags;
    expected.SoundType = 2;
    expected.SndAddr = settings.SndAddr;
    expected.WarningSpeed = 50;
    expected.WarningFlag = settings.WarningFlag;
    expected.AverageSpeed = settings.AverageSpeed;
    expected.AverageSpeedCount = settings.AverageSpeedCount;
    expected.LaserMuteTime = settings.LaserMuteTime;
    expected.RadarMuteTime = settings.RadarMuteTime;
    expected.ChipVersion = settings.ChipVersion;
    expected.TTFF = settings.TTFF;
    expected.AverageTTFF = settings.AverageTTFF;
    expected.TTFFCount = settings.TTFFCount;
    expected.BacklightColour = settings.BacklightColour;
    expected.LocationsNum = settings.LocationsNum;
    expected.SpareByte2 = settings.SpareByte2;
    expected.AlarmBacklightColour = 7;
    ResetSettingsRecord(settings);
    EXPECT_EQ(settings, expected);
    // With this flag down the record cannot be encoded until another answer has been decoded.
    EXPECT_FALSE(settings.RawMessageValid);
    EXPECT_TRUE(settings.RadarBandFlags.empty() && settings.FirstName.empty());
}

// The answer has 1028 bytes: the leading 3, the 1024-byte block, two checksum bytes and 0xFF. An
// offset in the block is therefore one less than in the answer.
TEST(SettingsAnswerForm, IsBuiltWithZeroChecksumAroundTheBlock) {
    const SettingsAnswer answer = MakeSettingsAnswer(kRealSettingsBlock);
    EXPECT_EQ(answer[0], 3);
    EXPECT_TRUE(std::equal(kRealSettingsBlock.begin(), kRealSettingsBlock.end(), answer.begin() + 1));
    EXPECT_EQ(answer[1025], 0);
    EXPECT_EQ(answer[1026], 0);
    EXPECT_EQ(answer[1027], 0xFF);
    EXPECT_TRUE(IsSettingsAnswer(answer));
}

} // namespace
