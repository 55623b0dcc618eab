// Counting the commands of compressed batches, and announcing long answers
// to the relay.

#include "Zorelo/server/LargeReceive.h"
#include "Zorelo/server/ServerSessionState.h"
#include "platform/clock/Clock.h"
#include "tests/Zorelo/device/CheckedAnswer.h"
#include "tests/Zorelo/server/SessionFixture.h"

#include <gmock/gmock.h>
#include <ucl/ucl.h>

namespace {

using namespace session_testing;
using testing::HasSubstr;

// The frame as the server sends it: 89 three times, the block's length, the
// NRV2B block of the items and their checksum, FF FF.
Bytes batchFrame(const Bytes& items, BYTE code = 0x89) {
    EXPECT_EQ(ucl_init(), UCL_E_OK);
    const Bytes checked = device_testing::withChecksum(items);
    // Room for data that does not shrink: 80 bytes of input get 80 + 10 + 256 = 346.
    Bytes block(checked.size() + checked.size() / 8 + 256);
    ucl_uint size = static_cast<ucl_uint>(block.size());
    EXPECT_EQ(ucl_nrv2b_99_compress(checked.data(), static_cast<ucl_uint>(checked.size()), block.data(),
                                    &size, nullptr, 10, nullptr, nullptr),
              UCL_E_OK);
    Bytes frame;
    frame.reserve(size + 7);
    frame.assign(3, code);
    // The length goes low byte first: 300, or 012C, is written as 2C 01. It counts the compressed
    // block without the five bytes before it and the FF FF after it.
    frame.push_back(static_cast<BYTE>(size));
    frame.push_back(static_cast<BYTE>(size >> 8));
    frame.insert(frame.end(), block.begin(), block.begin() + size);
    frame.push_back(0xFF);
    frame.push_back(0xFF);
    return frame;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Code 02, a word count of 9 (its own word and 16 record bytes), the record.
Bytes location(BYTE id) {
    Bytes item{0x02, 9, 0, id, 0, 0, 0};
    // One code byte and nine words of two bytes make 19. The 12 bytes added to the first seven all
    // hold the id, so records of different ids differ.
    item.resize(1 + 18, id);
    return item;
}
// Four bytes that count as one item, like a location or a firmware record.
const Bytes kProgress{0x1E, 50, 51, 0};
// Code 20, an address, a length of 3, three bytes.
const Bytes kFirmwareRecord{0x20, 0, 0x10, 0, 0, 3, 0, 0xAA, 0xBB, 0xCC};

DWORD countOf(const Bytes& frame) {
    // Puts the length back together from the two bytes batchFrame wrote, low byte first.
    return CalcAcksForBatch(frame, DWORD{frame[3]} | DWORD{frame[4]} << 8);
}

struct BatchCase {
    const char* name;
    Bytes frame;
    DWORD count;
};

// Also used with TEST_F below; those tests run once and have no parameter, so they must not call
// GetParam.
class BatchCount : public SessionFixture, public testing::WithParamInterface<BatchCase> {};

TEST_P(BatchCount, CountsTheItemsThatAckowledgementsFollow) {
    EXPECT_EQ(countOf(GetParam().frame), GetParam().count);
}

// The unexpected code 10 takes up one byte and adds nothing, so the location after it is still
// found: three locations and the progress make 4. The overlong item claims 7FFF words, 65534
// bytes, and the count stays at the two locations before it.
INSTANTIATE_TEST_SUITE_P(
    Batches, BatchCount,
    testing::Values(
        BatchCase{"LocationsAndProgress",
                  batchFrame(concat({location(1), location(2), location(3), kProgress})), 4},
        BatchCase{"AnUnexpectedCodeIsSkipped",
                  batchFrame(concat({location(1), location(2), {0x10}, location(3), kProgress})), 4},
        BatchCase{"FirmwareRecords", batchFrame(concat({kFirmwareRecord, kFirmwareRecord, kProgress})), 3},
        BatchCase{"NotACompressedBatch", batchFrame(concat({location(1), kProgress}), 0x09), 0},
        // A word count far beyond the batch's end is not an item.
        BatchCase{"AnItemRunningPastTheEnd",
                  batchFrame(concat({location(1), location(2), {0x02, 0xFF, 0x7F, 1, 2, 3}})), 2},
        // The checksum's bytes 02 01 would be an item if read past the end.
        BatchCase{"TheChecksumIsNoItem", batchFrame({0x02, 0x03, 0x00, 0xF6, 0, 0, 0}), 1}),
    [](const testing::TestParamInfo<BatchCase>& info) { return std::string(info.param.name); });

TEST_F(BatchCount, AnUnexpectedCodeIsLogged) {
    EXPECT_EQ(countOf(batchFrame(concat({location(1), {0x10}, location(2)}))), 2u);
    EXPECT_THAT(takeLog(), HasSubstr("CalcAcksForBatch: ***** unexpected REQ: REQ_KEEP_ALIVE"));
}

TEST_F(BatchCount, ABlockThatDoesNotDecompressCountsWhatItGave) {
    Bytes frame = batchFrame(concat({location(1), location(2)}));
    // Takes off FF FF and the block's last four bytes, while the length field still states the
    // full size. How many items come out of the cut block is left open, so the test sets just an
    // upper bound.
    frame.resize(frame.size() - 6);
    frame.push_back(0xFF);
    frame.push_back(0xFF);
    EXPECT_LE(countOf(frame), 2u);
}

class LargeReceiveTest : public SessionFixture {
protected:
    // Online, so that an unfinished bulk read is waited for; an offline relay is not.
    LargeReceiveTest() { params.bOnline = 1; }

    // Declared before useClock, which is built from it. Waiting moves this clock instead of taking
    // real time.
    platform::ManualClock clock{1'000'000};
    platform::ScopedClock useClock{clock};
    // Neither a socket nor a port: the tests look at the announced count alone, and no relay runs.
    PassThroughParams params{-1, INVALID_HANDLE_VALUE};
};

TEST_F(LargeReceiveTest, TheSettingsAnswerIsReadInBulkButItsLastTwoBytes) {
    const Bytes frame{4, 4, 4, 0, 0, 0xFF, 0xFF};
    CheckForLargeReceive(params, frame, 0, 40);
    EXPECT_EQ(params.dwCountBytesToReadFromDev.load(), 1026u);
}

TEST_F(LargeReceiveTest, ABatchAnnouncesItsAcknowledgements) {
    const Bytes frame = batchFrame(concat({location(1), location(2), location(3), kProgress}));
    // The low length byte is enough as long as the compressed block stays under 256 bytes, as
    // these few repetitive items do.
    CheckForLargeReceive(params, frame, frame[3], 40);
    // Four items give 2, just as 1028 bytes give 1026: the last two are left to single reads.
    EXPECT_EQ(params.dwCountBytesToReadFromDev.load(), 2u);
}

TEST_F(LargeReceiveTest, ShortAnswersAndOtherRequestsStaySingleBytes) {
    const Bytes two = batchFrame(concat({location(1), location(2)}));
    CheckForLargeReceive(params, two, two[3], 40);
    // Two items less the last two leave nothing to read in bulk, so the count stays at 1.
    EXPECT_EQ(params.dwCountBytesToReadFromDev.load(), 1u);
    // A value that no announcement here produces. It shows that request 10 leaves the count alone
    // rather than setting it to 1.
    params.dwCountBytesToReadFromDev = 7;
    CheckForLargeReceive(params, Bytes{0x10, 0x10, 0x10, 0, 0, 0xFF, 0xFF}, 0, 40);
    EXPECT_EQ(params.dwCountBytesToReadFromDev.load(), 7u);
}

TEST_F(LargeReceiveTest, AnUnfinishedBulkReadIsWaitedForAtMostTheBlockTimeout) {
    // With no relay to finish it, this read stays open and the wait runs to its end.
    params.dwCountBytesToReadFromDev = 500;
    const std::time_t start = clock.now();
    CheckForLargeReceive(params, Bytes{4, 4, 4, 0, 0, 0xFF, 0xFF}, 0, 40);
    // The wait ends at the first whole second beyond the limit of 40. The new announcement then
    // replaces the old count.
    EXPECT_EQ(clock.now() - start, 41);
    EXPECT_EQ(params.dwCountBytesToReadFromDev.load(), 1026u);
    EXPECT_THAT(takeLog(), HasSubstr("previous bulk read still waiting for 500 bytes"));
}

TEST_F(LargeReceiveTest, ARelayOfflineIsNotWaitedFor) {
    params.bOnline = 0;
    params.dwCountBytesToReadFromDev = 500;
    const std::time_t start = clock.now();
    CheckForLargeReceive(params, Bytes{4, 4, 4, 0, 0, 0xFF, 0xFF}, 0, 40);
    // The clock has not moved, so there was no wait, although 500 bytes were still open.
    EXPECT_EQ(clock.now(), start);
    EXPECT_EQ(params.dwCountBytesToReadFromDev.load(), 1026u);
}

} // namespace
