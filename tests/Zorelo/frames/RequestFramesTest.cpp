/*
 * Tests how a request becomes a frame, along with the checksum, the request names and the UCL
 * compression it rests on. A frame is the code three times, a two-byte length, the payload with
 * its checksum, and two 0xFF bytes; compression covers payload and checksum together and is
 * dropped when it does not make them smaller. CreateRequest reports the size it needs through its
 * length argument even when it fails, so the tests tell a short buffer from a refused request by
 * whether the length changed.
 */
#include "Zorelo/frames/RequestFrames.h"
#include "Zorelo/frames/Checksum.h"
#include "Zorelo/frames/RequestCodes.h"
#include "Zorelo/frames/UclCodec.h"
#include "tests/support/ProgramLogFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Not;

namespace {

using Bytes = std::vector<BYTE>;

// Gives the frame tests one way to build, with the two-call protocol of CreateRequest checked each
// time: the call without a buffer must fail but set the length, and the second must succeed and
// keep it.
class RequestFrameTest : public device_testing::ProgramLogFixture {
protected:
    // Asks for the size first, then builds into a buffer of exactly that size.
    static Bytes build(BYTE code, bool compress, bool encrypt, const Bytes& payload) {
        DWORD length = 0;
        EXPECT_FALSE(CreateRequest(code, compress, encrypt, nullptr, length, payload.data(),
                                   static_cast<DWORD>(payload.size())));
        Bytes frame(length);
        EXPECT_TRUE(CreateRequest(code, compress, encrypt, frame.data(), length, payload.data(),
                                  static_cast<DWORD>(payload.size())));
        EXPECT_EQ(length, frame.size());
        return frame;
    }
};

// A settings-like block: mostly zeros with a few texts and numbers.
Bytes settingsPayload() {
    // The numbers stand at multiples of 37, from 0 at the start to 27 at offset 999. The long runs
    // of zeros between them are what lets the block compress.
    Bytes payload(1024, 0);
    for (size_t i = 0; i < payload.size(); i += 37)
        payload[i] = static_cast<BYTE>(i / 37);
    const char text[] = "ATDT0123456789\r\n";
    // std::end of the array includes the closing NUL, so 17 bytes go to offsets 200 to 216,
    // between the numbers at 185 and 222.
    std::copy(std::begin(text), std::end(text), payload.begin() + 200);
    return payload;
}

Bytes noisePayload(size_t size) {
    // The fixed seed gives the same bytes on each run, as the standard prescribes the generator's
    // sequence. Random bytes leave the compressor nothing to shorten.
    std::mt19937 generator(7);
    Bytes payload(size);
    for (BYTE& byte : payload)
        byte = static_cast<BYTE>(generator());
    return payload;
}

// Reads the length low byte first. It counts what lies between the five header bytes and the two
// end bytes, so an uncompressed payload's checksum is included.
WORD lengthField(const Bytes& frame) {
    return static_cast<WORD>(frame[3] | frame[4] << 8);
}

// Counting the length in makes a single 0x32 give 0x33, and a block of zeros differs from an empty
// one. The 300 high bytes pass 65535 and leave 11264.
TEST(Checksum, IsTheLengthPlusTheByteSumModulo65536) {
    EXPECT_EQ(Checksum({}), 0);
    const Bytes one = {0x32};
    EXPECT_EQ(Checksum(one), 0x0033);
    const Bytes manyHigh(300, 0xFF); // 300 + 300 x 255 = 76800
    EXPECT_EQ(Checksum(manyHigh), 76800 % 65536);
}

// Bit 0x80 marks compression and 0x40 encryption, so 0x45 and 0x85 both name code 5. 0x89, 0xF1
// and 0xFF are matched as whole bytes first, though the text after the name still reads their flag
// bits.
TEST(GetRequestName, NamesWholeByteCodesByAllBitsAndOthersByTheLowSix) {
    const std::pair<BYTE, const char*> cases[] = {
        {0x89, "REQ_COMPRESSED_BATCH_COMMAND (compressed/unencrypted 137 0x89)"},
        {0x45, "REQ_SET_SETTINGS (uncompressed/encrypted 69 0x45)"},
        {0x00, "*** unrecognised *** (uncompressed/unencrypted 0 0x00)"},
        {0x85, "REQ_SET_SETTINGS (compressed/unencrypted 133 0x85)"},
        {0xF1, "REQ_START_COMMUNICATION (compressed/encrypted 241 0xf1)"},
        {0xFF, "REQ_END_TCP_CONNECTION (compressed/encrypted 255 0xff)"},
        {0x2A, "*** unrecognised *** (uncompressed/unencrypted 42 0x2a)"},
    };
    for (auto [code, name] : cases)
        EXPECT_EQ(GetRequestName(code), name);
}

TEST(DeviceTypeAnswers, OnlyTheTypesStartAndAcknowledgementBytesOpenATypeAnswer) {
    const std::set<int> typeBytes = {0xAA, 0xBB, 0xBC, 0xBE, 0xCC, 0xDD};
    // An int counter, because a BYTE would wrap from 0xFF to 0 and the loop would not end.
    for (int b = 0; b <= 0xFF; ++b)
        EXPECT_EQ(IsDeviceTypeAnswerByte(static_cast<BYTE>(b)), typeBytes.contains(b)) << std::hex << b;
}

struct FrameCase {
    const char* what;
    BYTE code;
    bool compress;
    bool encrypt;
    Bytes payload;
    Bytes frame;
};

// Without a body the length is 0 and the frame is 7 bytes. A payload of one byte, 0x32, has length
// 3: the byte and its checksum 0x0033, low byte first. A code that takes a payload but gets an
// empty one still carries the checksum, so its length is 2. The encrypted case differs in the code
// alone, 0x1E | 0x40 = 0x5E, and compression that gains nothing leaves the 0x80 bit off.
TEST_F(RequestFrameTest, EveryFrameClassLaysOutItsBytes) {
    const FrameCase cases[] = {
        {"header-only", REQ_GET_SETTINGS, false, false, {}, {0x04, 0x04, 0x04, 0x00, 0x00, 0xFF, 0xFF}},
        {"keep-alive", REQ_KEEP_ALIVE, false, false, {}, {0x10, 0x10, 0x10, 0x00, 0x00, 0xFF, 0xFF}},
        {"header-only drops its payload",
         REQ_GET_DETAILS,
         false,
         false,
         {1, 2, 3},
         {0x01, 0x01, 0x01, 0x00, 0x00, 0xFF, 0xFF}},
        {"payload",
         REQ_SET_PROGRESS,
         false,
         false,
         {0x32},
         {0x1E, 0x1E, 0x1E, 0x03, 0x00, 0x32, 0x33, 0x00, 0xFF, 0xFF}},
        {"empty payload",
         REQ_DELETE_LOCATION,
         false,
         false,
         {},
         {0x03, 0x03, 0x03, 0x02, 0x00, 0x00, 0x00, 0xFF, 0xFF}},
        {"encrypted",
         REQ_SET_PROGRESS,
         false,
         true,
         {0x32},
         {0x5E, 0x5E, 0x5E, 0x03, 0x00, 0x32, 0x33, 0x00, 0xFF, 0xFF}},
        {"compression that does not shrink",
         REQ_SET_PROGRESS,
         true,
         false,
         {0x32},
         {0x1E, 0x1E, 0x1E, 0x03, 0x00, 0x32, 0x33, 0x00, 0xFF, 0xFF}},
        {"compressed without payload",
         REQ_SET_SETTINGS,
         true,
         false,
         {},
         {0x85, 0x85, 0x85, 0x00, 0x00, 0xFF, 0xFF}},
        {"compressed header-only",
         REQ_KEEP_ALIVE,
         true,
         false,
         {},
         {0x90, 0x90, 0x90, 0x00, 0x00, 0xFF, 0xFF}},
    };
    for (const FrameCase& c : cases)
        EXPECT_THAT(build(c.code, c.compress, c.encrypt, c.payload), ElementsAreArray(c.frame)) << c.what;
}

// The size check must come before the first write, so the buffer keeps its 0xAB filler. The length
// given is one short each time: 6 for a 7-byte frame, 9 for a 10-byte one.
TEST_F(RequestFrameTest, TooSmallOrNoBufferGivesTheSizeAndWritesNothing) {
    Bytes buffer(7, 0xAB);
    DWORD length = 6;
    EXPECT_FALSE(CreateRequest(REQ_GET_SETTINGS, false, false, buffer.data(), length, nullptr, 0));
    EXPECT_EQ(length, 7u);
    EXPECT_EQ(buffer, Bytes(7, 0xAB));

    const BYTE percent = 50;
    length = 9;
    EXPECT_FALSE(CreateRequest(REQ_SET_PROGRESS, false, false, buffer.data(), length, &percent, 1));
    EXPECT_EQ(length, 10u);
    EXPECT_EQ(buffer, Bytes(7, 0xAB));

    // A larger buffer than needed is fine and the length becomes the frame's.
    Bytes large(64, 0xAB);
    length = 64;
    EXPECT_TRUE(CreateRequest(REQ_SET_PROGRESS, false, false, large.data(), length, &percent, 1));
    EXPECT_EQ(length, 10u);
    // The byte just behind the frame still has the filler, so nothing was written past the
    // reported length.
    EXPECT_EQ(large[10], 0xAB);
}

// These codes are refused outright, unlike a short buffer: the length stays 16 and is not replaced
// by a needed size. A code that already carries the compressed bit is among them, as compression
// is asked for through the argument.
TEST_F(RequestFrameTest, CodesWithoutAFrameBuildNothingAndKeepTheLength) {
    const BYTE codes[] = {0,
                          REQ_GET_CURRENT_ROW,
                          REQ_CLEAR_TEXT_MESSAGE,
                          42,
                          REQ_SET_SETTINGS | REQ_COMPRESSED_FLAG,
                          REQ_COMPRESSED_BATCH_COMMAND,
                          REQ_START_COMMUNICATION,
                          REQ_END_TCP_CONNECTION};
    const BYTE payload[] = {1, 2};
    for (BYTE code : codes) {
        Bytes buffer(16, 0xAB);
        DWORD length = 16;
        EXPECT_FALSE(CreateRequest(code, false, false, buffer.data(), length, payload, 2)) << int(code);
        EXPECT_EQ(length, 16u) << int(code);
        EXPECT_EQ(buffer, Bytes(16, 0xAB)) << int(code);
    }
}

// The checksum is taken over the plain payload and compressed along with it, so decompressing
// gives the payload and two more bytes.
TEST_F(RequestFrameTest, CompressedFrameDecompressesToThePayloadAndItsChecksum) {
    const Bytes payload = settingsPayload();
    const Bytes frame = build(REQ_SET_SETTINGS, true, false, payload);

    ASSERT_GT(frame.size(), 7u);
    EXPECT_EQ(frame[0], 0x85);
    EXPECT_EQ(frame[1], 0x85);
    EXPECT_EQ(frame[2], 0x85);
    const WORD blockSize = lengthField(frame);
    EXPECT_LT(blockSize, payload.size());
    // Three code bytes, two of length and two at the end; the checksum lies inside the block.
    ASSERT_EQ(frame.size(), blockSize + 7u);
    EXPECT_EQ(frame[frame.size() - 2], 0xFF);
    EXPECT_EQ(frame[frame.size() - 1], 0xFF);

    // The 16 bytes of extra room hold the checksum and would let a block that decodes too long
    // show up in the comparison below.
    const UclDecompressed decoded =
        UclDecompress(std::span<const BYTE>(frame).subspan(5, blockSize), payload.size() + 16);
    ASSERT_TRUE(decoded.ok()) << decoded.result;
    Bytes expected = payload;
    const WORD checksum = Checksum(payload);
    expected.push_back(static_cast<BYTE>(checksum & 0xFF));
    expected.push_back(static_cast<BYTE>(checksum >> 8));
    EXPECT_EQ(decoded.bytes, expected);
}

// The request asks for compression, but the frame has the plain code and the layout of an
// uncompressed one: 5 header bytes, 1024 of payload, checksum at 1029 and 1030, then the two end
// bytes.
TEST_F(RequestFrameTest, PayloadThatDoesNotShrinkGoesOutUncompressed) {
    const Bytes payload = noisePayload(1024);
    const Bytes frame = build(REQ_SET_SETTINGS, true, false, payload);

    ASSERT_EQ(frame.size(), payload.size() + 9);
    EXPECT_EQ(frame[0], REQ_SET_SETTINGS);
    EXPECT_EQ(lengthField(frame), payload.size() + 2);
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), frame.begin() + 5));
    const WORD checksum = Checksum(payload);
    EXPECT_EQ(frame[1029], checksum & 0xFF);
    EXPECT_EQ(frame[1030], checksum >> 8);
}

// The length field counts payload and checksum and holds at most 65535, so 65533 bytes are the
// limit without compression. Each call passes no buffer and returns false either way; the length
// alone shows whether the size was accepted.
TEST_F(RequestFrameTest, PayloadsBeyondTheLengthFieldAreRefused) {
    DWORD length = 0;
    const Bytes largest(65533, 0x11);
    EXPECT_FALSE(
        CreateRequest(REQ_DISPLAY_TEXT_MESSAGE, false, false, nullptr, length, largest.data(), 65533));
    // 65533 + 9, the header, checksum and end bytes included.
    EXPECT_EQ(length, 65542u);

    const Bytes tooLong(65534, 0x11);
    length = 1234;
    EXPECT_FALSE(
        CreateRequest(REQ_DISPLAY_TEXT_MESSAGE, false, false, nullptr, length, tooLong.data(), 65534));
    EXPECT_EQ(length, 1234u);

    // Only the block has to fit when the payload compresses.
    const Bytes longButPlain(100000, 0);
    EXPECT_FALSE(
        CreateRequest(REQ_DISPLAY_MESSAGE, true, false, nullptr, length, longButPlain.data(), 100000));
    // The length was still 1234 from the refused call, so a smaller value proves it was set anew
    // for the compressed block.
    EXPECT_LT(length, 1234u);

    // Noise of 70000 bytes fits neither compressed nor plain.
    const Bytes longNoise = noisePayload(70000);
    length = 1234;
    EXPECT_FALSE(CreateRequest(REQ_DISPLAY_MESSAGE, true, false, nullptr, length, longNoise.data(), 70000));
    EXPECT_EQ(length, 1234u);
}

// The name is logged from the code as passed in, before the compressed bit is added: the frame
// starts with 0x85 while the log says 0x05.
TEST_F(RequestFrameTest, LogsTheNameOfTheCodeAsGivenAtLevel5) {
    const Bytes payload = settingsPayload();
    build(REQ_SET_SETTINGS, true, false, payload);
    EXPECT_THAT(takeLog(), HasSubstr("CreateRequest: REQ_SET_SETTINGS (uncompressed/unencrypted 5 0x05)"));

    // One level below the one that shows the name. The log taken above is gone, so the next check
    // sees just the builds that follow.
    StoreTraceLevel(TRACE_DEBUG1);
    build(REQ_KEEP_ALIVE, false, false, {});
    EXPECT_THAT(takeLog(), Not(HasSubstr("REQ_KEEP_ALIVE")));
    StoreTraceLevel(TRACE_DEBUG2);
    build(REQ_KEEP_ALIVE, false, false, {});
    EXPECT_THAT(takeLog(), HasSubstr("CreateRequest: REQ_KEEP_ALIVE (uncompressed/unencrypted 16 0x10)"));
}

TEST(UclCodec, WorstCaseCoversAnIncompressibleBlock) {
    // Runs from an empty block through very short ones to 4096 bytes; 1026 is a 1024-byte payload
    // with its checksum.
    for (size_t size : {0u, 1u, 6u, 7u, 1026u, 4096u}) {
        const Bytes noise = noisePayload(size);
        const std::optional<Bytes> block = UclCompress(noise);
        ASSERT_TRUE(block.has_value()) << size;
        EXPECT_LE(block->size(), UclWorstCaseSize(size)) << size;
        // The capacity is exactly the original size, so decompression must manage without spare
        // room.
        EXPECT_EQ(UclDecompress(*block, size).bytes, noise) << size;
    }
}

TEST(UclCodec, DecompressingIntoTooLittleRoomStopsAtTheCapacity) {
    const Bytes payload = settingsPayload();
    const std::optional<Bytes> block = UclCompress(payload);
    ASSERT_TRUE(block.has_value());
    // The block holds 1024 bytes. With room for 100 the result must report failure and may contain
    // no more than those 100.
    const UclDecompressed decoded = UclDecompress(*block, 100);
    EXPECT_FALSE(decoded.ok());
    EXPECT_LE(decoded.bytes.size(), 100u);
}

} // namespace
