/*
 * Works out how long the device's answer to a frame will be and has the relay fetch it in bulk.
 * CheckForLargeReceive takes a fixed length for the settings request, or decompresses a batch and
 * counts its commands through a table of length functions. It then waits for the earlier bulk read
 * to end and stores the new read size in the shared PassThroughParams. Call it before the frame is
 * written to the device, or the answer may begin while the relay still reads single bytes.
 */
#include "Zorelo/server/LargeReceive.h"

#include "Zorelo/frames/RequestCodes.h"
#include "Zorelo/frames/UclCodec.h"
#include "Zorelo/server/ServerSessionState.h"
#include "common/Utility.h"
#include "platform/LittleEndian.h"
#include "platform/clock/Clock.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// The three equal code bytes and two more bytes, which are not read here, come before the
// compressed data.
constexpr std::size_t kPayloadOffset = 5;
constexpr std::size_t kBatchCapacity = 65535;
constexpr std::chrono::milliseconds kBulkReadPoll{50};

// An item's length from its code byte on, or nothing when it cannot be read
// from the bytes that remain.
using ItemLength = std::optional<std::size_t> (*)(std::span<const BYTE> item);

// The 16-bit field counts two-byte units, and the doubled value wraps at 65536 before the code
// byte is added: 3 gives 7, 32768 gives 1. The result is never 0, so countItems moves on.
std::optional<std::size_t> addLocationLength(std::span<const BYTE> item) {
    if (item.size() < 3)
        return std::nullopt;
    return 1 + (2 * std::size_t{ReadLe16(item, 1)}) % 65536;
}

// Needs no look at the bytes: countItems itself rejects an item with fewer than 4 bytes left.
std::optional<std::size_t> setProgressLength(std::span<const BYTE>) {
    return 4;
}

std::optional<std::size_t> programFirmwareLength(std::span<const BYTE> item) {
    if (item.size() < 7)
        return std::nullopt;
    return 1 + 4 + 2 + std::size_t{ReadLe16(item, 5)};
}

struct BatchItem {
    BYTE code;
    ItemLength length;
};

constexpr std::array<BatchItem, 3> kBatchItems{{
    {REQ_ADD_LOCATION, &addLocationLength},
    {REQ_SET_PROGRESS, &setProgressLength},
    {REQ_PRG_FIRMW, &programFirmwareLength},
}};

const BatchItem* findBatchItem(BYTE code) {
    const auto found = std::find_if(kBatchItems.begin(), kBatchItems.end(),
                                    [code](const BatchItem& item) { return item.code == code; });
    return found == kBatchItems.end() ? nullptr : &*found;
}

DWORD countItems(std::span<const BYTE> batch) {
    DWORD count = 0;
    std::size_t at = 0;
    while (at < batch.size()) {
        const BYTE code = batch[at];
        const BatchItem* item = findBatchItem(code);
        // Without a table entry the item's length is unknown, so the scan tries again one byte
        // further on. A new batch command needs its entry in kBatchItems, or its operands are read
        // as codes.
        if (item == nullptr) {
            LogFormat(TRACE_ERROR, "%s: ***** unexpected REQ: %s ***** ", "CalcAcksForBatch",
                      GetRequestName(code).c_str());
            ++at;
            continue;
        }
        // In a 10-byte batch of progress items, those at 0 and 4 count; the one at 8 has only 2
        // bytes left and ends the scan with a count of 2.
        const auto length = item->length(batch.subspan(at));
        if (!length || *length > batch.size() - at) {
            LogFormat(TRACE_ERROR, "%s: %s runs past the batch's end at %zu of %zu", "CalcAcksForBatch",
                      GetRequestName(code).c_str(), at, batch.size());
            break;
        }
        ++count;
        at += *length;
    }
    return count;
}

// 0 when the frame's answer is not long enough to be worth a bulk read.
DWORD announcedAnswerLength(std::span<const BYTE> frame, DWORD dataLength) {
    if (frame[0] == REQ_GET_SETTINGS)
        return kSettingsAnswerLength;
    if (frame[0] != REQ_COMPRESSED_BATCH_COMMAND)
        return 0;
    LogFormat(TRACE_DEBUG1, "%s: ****** %s ******", "CheckForLargeReceive", GetRequestName(frame[0]).c_str());
    // The number of commands serves directly as the answer's length, one byte for each.
    return CalcAcksForBatch(frame, dataLength);
}

void awaitBulkReadDone(const PassThroughParams& params, DWORD blockTimeout) {
    const std::time_t start = platform::clock().now();
    while (params.dwCountBytesToReadFromDev.load() > 1 && params.bOnline.load() != 0) {
        if (platform::clock().now() - start > static_cast<std::time_t>(blockTimeout)) {
            LogFormat(TRACE_WARNING, "%s: previous bulk read still waiting for %u bytes after %u s",
                      "CheckForLargeReceive", params.dwCountBytesToReadFromDev.load(), blockTimeout);
            return;
        }
        platform::clock().sleepFor(kBulkReadPoll);
    }
}

} // namespace

DWORD CalcAcksForBatch(std::span<const BYTE> frame, DWORD dataLength) {
    if (frame.size() < kPayloadOffset || !std::all_of(frame.begin(), frame.begin() + 3, [](BYTE b) {
            return b == REQ_COMPRESSED_BATCH_COMMAND;
        }))
        return 0;
    // Limits the block to what the frame holds: a dataLength of 200 with a 105-byte frame gives
    // 100.
    const std::size_t blockSize = std::min<std::size_t>(dataLength, frame.size() - kPayloadOffset);
    const UclDecompressed batch = UclDecompress(frame.subspan(kPayloadOffset, blockSize), kBatchCapacity);
    const DWORD count = countItems(batch.bytes);
    LogFormat(TRACE_DEBUG2, "%s: counted %u commands", "CalcAcksForBatch", count);
    return count;
}

void CheckForLargeReceive(PassThroughParams& params, std::span<const BYTE> frame, DWORD dataLength,
                          DWORD blockTimeout) {
    const DWORD length = announcedAnswerLength(frame, dataLength);
    if (length == 0)
        return;
    awaitBulkReadDone(params, blockTimeout);
    // Taken only after the wait, because the relay may need this lock to finish the read being
    // waited for. A length of 1028 then gives 1026, and 3 or less gives 1, which means single
    // bytes.
    const ServerLockHold lock;
    // The last two bytes come one at a time, so the relay sees the answer end.
    params.dwCountBytesToReadFromDev = length >= 3 ? length - 2 : 1;
}
