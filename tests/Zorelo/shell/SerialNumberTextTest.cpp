/*
 * Checks the conversion between a serial number packed into one DWORD and its text, in both
 * directions. The host-order functions choose between a nine-character lettered form and a plain
 * decimal number, and the parameterised cases also compare what the parser logs for each text. The
 * network functions skip that choice and use the lettered layout throughout, with the value in
 * network byte order. The expected values are built by one packing helper, so the tests and the
 * code must agree on its bit layout.
 */
#include "common/SerialNumberText.h"
#include "tests/Zorelo/shell/ShellFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>

using testing::HasSubstr;

namespace {

// Packs the letter into bits 24 to 31, the block into bits 16 to 23 and the number into the low
// 16. For example 'M', 7, 12330 gives 0x4D07302A. A block above 255 or a number above 65535 would
// spill into the field above it.
constexpr DWORD lettered(char letter, DWORD block, DWORD number) {
    return (DWORD{static_cast<unsigned char>(letter)} << 24) | (block << 16) | number;
}

struct DeformatCase {
    const char* text;
    DWORD value;
    const char* logged; // empty: no line
};

class DeformatSerialNumberTest : public shell_testing::ShellFixture,
                                 public testing::WithParamInterface<DeformatCase> {};

TEST_P(DeformatSerialNumberTest, NineCharactersAreTheLetteredFormAndOtherLengthsANumber) {
    EXPECT_EQ(DeformatSerialNumber(GetParam().text), GetParam().value);
    const std::string log = takeLog();
    if (*GetParam().logged)
        EXPECT_THAT(log, HasSubstr(GetParam().logged));
    else
        EXPECT_THAT(log, testing::Not(HasSubstr("DeformatSerialNumber")));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DeformatSerialNumberTest,
    testing::Values(
        DeformatCase{"M00712330", lettered('M', 7, 12330), ""},
        DeformatCase{"m00712330", lettered('m', 7, 12330), ""},
        DeformatCase{"123456789", lettered('1', 234, 56789), ""},
        // The five-digit block is ORed in unchecked.
        DeformatCase{"M00799999", lettered('M', 7, 0) | 99999, ""},
        DeformatCase{"M0071233X", 0, "DeformatSerialNumber: failed: [M0071233X] returning zero"},
        DeformatCase{"M 0712330", 0, "DeformatSerialNumber: failed: [M 0712330] returning zero"},
        DeformatCase{"12345", 12345,
                     "DeformatSerialNumber: serial number is not 9 chars: [12345] decode might be incorrect: "
                     "12345 (0x3039)"},
        DeformatCase{"", 0, ""}, DeformatCase{"12a45", 0, ""}, DeformatCase{"99999999999", 0, ""}));

TEST(SerialNumberText, FormatAndDeformatAgreeOnEveryLetteredSerial) {
    for (const DWORD serial : {lettered('C', 0, 0), lettered('M', 7, 12330), lettered('R', 255, 65535)})
        EXPECT_EQ(DeformatSerialNumber(FormatSerialNumber(serial)), serial) << FormatSerialNumber(serial);
    EXPECT_EQ(FormatSerialNumber(lettered('M', 7, 12330)), "M00712330");
    // The letter decides the form: with 'A' the same block and number come out as the decimal
    // value of 0x4107302A.
    EXPECT_EQ(FormatSerialNumber(lettered('A', 7, 12330)), "1090990122");
    EXPECT_EQ(FormatSerialNumber(0xFFFFFFFC), "4294967292");
}

TEST(SerialNumberText, TheNetworkFormsAlwaysUseTheLetteredLayoutInNetworkByteOrder) {
    EXPECT_EQ(FormatNetworkSerialNumber(htonl(lettered('M', 7, 12330))), "M00712330");
    EXPECT_EQ(FormatNetworkSerialNumber(htonl(lettered('A', 1, 2))), "A00100002") << "no letter test";
    EXPECT_EQ(DeformatNetworkSerialNumber("M00712330"), htonl(lettered('M', 7, 12330)));
    // The tenth character is ignored here, whereas the host-order parser would take ten characters
    // as a plain number.
    EXPECT_EQ(DeformatNetworkSerialNumber("M007123301"), htonl(lettered('M', 7, 12330))) << "no length check";
    // A short last block is read as far as it goes, so "1" counts as 1.
    EXPECT_EQ(DeformatNetworkSerialNumber("M0071"), htonl(lettered('M', 7, 1)));
    EXPECT_EQ(DeformatNetworkSerialNumber("M007"), 0u) << "no five-digit block";
    EXPECT_EQ(DeformatNetworkSerialNumber("M00x12330"), 0u);
    EXPECT_EQ(DeformatNetworkSerialNumber(""), 0u);
}

} // namespace
