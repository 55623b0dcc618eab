/*
 * Collects a firmware image over several requests and loads locations on the way. startFirmware
 * gives the session an empty record list, batch splits its payload with itemsOf and has
 * acknowledge apply the items in order, and endFirmware joins the records into content.firmware
 * and drops the list. Without that list, firmware records and endFirmware are answered with
 * kErrorChar, while locations and progress are still handled.
 */
#include "sim/device/FirmwareRequests.h"

#include "sim/device/ByteFields.h"
#include "sim/device/RequestCodes.h"

namespace sim {

namespace {

// A record: 4 bytes, a 16-bit length m, m bytes.
constexpr std::size_t kRecordHeader = 6;
constexpr std::size_t kRecordLengthAt = 4;
// A progress item: the percent and its checksum.
constexpr std::size_t kProgressItem = 3;
// A location: a 16-bit count w of the item's words (its own included), a
// record of 2w - 2 bytes that begins with the location's 32-bit id.
constexpr std::size_t kLocationIdSize = 4;
constexpr std::size_t kWordCountSize = 2;

struct Item {
    std::uint8_t code;
    std::span<const std::uint8_t> bytes;
};

// The items of a batch; nothing when one is unknown or cut short.
std::optional<std::vector<Item>> itemsOf(std::span<const std::uint8_t> batch) {
    std::vector<Item> items;
    for (std::size_t at = 0; at < batch.size();) {
        const std::uint8_t code = batch[at++];
        const std::size_t left = batch.size() - at;
        std::size_t size = 0;
        // A size left at 0 refuses the batch. Length fields are read only when enough bytes are
        // left to hold them; a record with m = 16 takes 6 + 16 = 22 bytes.
        if (code == REQ_PRG_FIRMW && left >= kRecordHeader)
            size = kRecordHeader + getLittleEndian(batch, at + kRecordLengthAt, 2);
        else if (code == REQ_SET_PROGRESS)
            size = kProgressItem;
        else if (code == REQ_ADD_LOCATION && left >= kWordCountSize)
            size = 2 * getLittleEndian(batch, at, kWordCountSize);
        // A location needs 6 bytes for its count and id, so a word count below 3 is refused;
        // acknowledge reads the id without checking again.
        if (code == REQ_ADD_LOCATION && size < kWordCountSize + kLocationIdSize)
            size = 0;
        if (size == 0 || size > left)
            return std::nullopt;
        // The item is a view into the batch, so the payload must outlive the list.
        items.push_back({code, batch.subspan(at, size)});
        at += size;
    }
    return items;
}

std::uint8_t acknowledge(DeviceSession& session, const Item& item) {
    const std::uint8_t ack = session.profile.type->answerByte;
    if (item.code == REQ_ADD_LOCATION) {
        const auto record = item.bytes.subspan(kWordCountSize);
        session.content.locations[getLittleEndian(record, 0, kLocationIdSize)] =
            Bytes(record.begin(), record.end());
        return ack;
    }
    if (item.code == REQ_PRG_FIRMW) {
        if (!session.state.firmwareRecords)
            return kErrorChar;
        session.state.firmwareRecords->emplace_back(item.bytes.begin(), item.bytes.end());
        return ack;
    }
    if (getLittleEndian(item.bytes, 1, 2) != sumChecksum(item.bytes.first(1)))
        return kErrorChar;
    session.state.progress = item.bytes[0];
    return ack;
}

} // namespace

Reply startFirmware(DeviceSession& session, const Request&) {
    session.state.firmwareRecords.emplace();
    return session.acknowledgement();
}

Reply batch(DeviceSession& session, const Request& request) {
    // Parsing finishes before the first item is applied, so a refused batch leaves the session
    // unchanged.
    const auto items = itemsOf(request.payload);
    if (!items || items->empty())
        return shortAnswer(kErrorChar);
    Reply reply;
    reply.bytes.push_back(kBatchAnswerStart);
    for (const Item& item : *items)
        reply.bytes.push_back(acknowledge(session, item));
    reply.bytes.push_back(kFiller);
    return reply;
}

Reply endFirmware(DeviceSession& session, const Request&) {
    if (!session.state.firmwareRecords)
        return shortAnswer(kErrorChar);
    // Records are joined with their 6-byte headers, in order of arrival; with no records the image
    // is empty.
    Bytes image;
    for (const Bytes& record : *session.state.firmwareRecords)
        image.insert(image.end(), record.begin(), record.end());
    session.content.firmware = std::move(image);
    session.state.firmwareRecords.reset();
    return session.acknowledgement();
}

} // namespace sim
