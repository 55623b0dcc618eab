/*
 * Turns pictures and texts into acknowledged requests to the device's display. A stored picture is
 * fetched from the database and passed to DisplayMessage, which has its layout checked before the
 * first byte goes out and then sends it chunk by chunk, stopping at the first failure. A text
 * skips all of that: it is recoded and sent in one request. Nothing is kept between calls.
 */
#include "Zorelo/device/DisplayCommands.h"

#include "Zorelo/device/RequestExchange.h"
#include "Zorelo/frames/RequestCodes.h"
#include "common/Utility.h"
#include "platform/LittleEndian.h"
#include "platform/text/Cp1252.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr const char* kPictureIdent = "DisplayMessage";
constexpr std::size_t kPictureHeaderSize = 8;
// The frame around a chunk and the chunk's own four bytes.
constexpr DWORD kChunkOverhead = 11;
// One byte of room beyond the overhead. The later row check still refuses a picture with rows at
// this size, as (1 - 1) / rowBytes is 0.
constexpr DWORD kSmallestPacket = kChunkOverhead + 1;
constexpr DWORD kTextFrameBufferSize = 512;

struct PictureLayout {
    DWORD width = 0;
    DWORD height = 0;
    std::size_t rowBytes = 0;
    std::size_t rowsPerChunk = 0;
};

// The picture's rows and how many fit one chunk; nothing (logged) when the
// picture cannot be sent whole.
std::optional<PictureLayout> layoutOf(std::span<const BYTE> picture, DWORD packetSize) {
    // Besides refusing short input, this keeps the two subtractions below, of the overhead and of
    // the header size, from wrapping around.
    if (picture.size() < kPictureHeaderSize || packetSize < kSmallestPacket) {
        LogFormat(TRACE_ERROR, "%s: refused: picture of %u bytes, packet size %u", kPictureIdent,
                  static_cast<unsigned>(picture.size()), packetSize);
        return std::nullopt;
    }
    PictureLayout layout;
    layout.width = ReadLe32(picture, 0);
    layout.height = ReadLe32(picture, 4);
    // Rounds up to whole bytes: a width of 10 takes 17 / 8 = 2 bytes. The width is widened first
    // so that adding 7 does not overflow 32 bits.
    layout.rowBytes = (std::size_t{layout.width} + 7) / 8;
    // With a packet size of 64 the room is 53, so 16-byte rows go 52 / 16 = 3 to a chunk.
    const std::size_t room = packetSize - kChunkOverhead;
    // Whole rows while the rows plus one more stay below the room.
    layout.rowsPerChunk = layout.rowBytes == 0 ? 0 : (room - 1) / layout.rowBytes;
    // The product is taken in 64 bits, since width and height come from the picture and could
    // overflow 32.
    const unsigned long long rowsSize = static_cast<unsigned long long>(layout.rowBytes) * layout.height;
    // Bytes after the last row are tolerated, missing ones are not. A picture with rows but none
    // per chunk must stop here, or the sending loop would never advance; a width of 0 ends up here
    // too.
    if (rowsSize > picture.size() - kPictureHeaderSize || (layout.height > 0 && layout.rowsPerChunk == 0)) {
        LogFormat(TRACE_ERROR, "%s: refused: %ux%u picture of %u bytes, packet size %u", kPictureIdent,
                  layout.width, layout.height, static_cast<unsigned>(picture.size()), packetSize);
        return std::nullopt;
    }
    return layout;
}

// Messages 3 and 4 have pictures of their own for some selectors.
struct SelectorPictures {
    int selector;
    DWORD message3;
    DWORD message4;
};
constexpr SelectorPictures kSelectorPictures[] = {
    {0, 8, 9},
    {kDefaultMessageSelector, 8, 9},
    {3, 10, 11},
};

// A stored entry of a single byte counts as no picture. False covers both a missing picture and a
// failed display.
bool showPicture(std::optional<std::vector<BYTE>> picture, DWORD deviceType, const DevDetails& details,
                 const SendContext& context) {
    return picture && picture->size() > 1 && DisplayMessage(deviceType, details, *picture, context);
}

} // namespace

// Selector 3 turns message 4 into 11 and the default selector turns message 3 into 8. Other
// messages, and selectors without a row, keep the message's own number.
DWORD StoredMessageShown(DWORD messageId, int selector) {
    const auto* pictures =
        std::find_if(std::begin(kSelectorPictures), std::end(kSelectorPictures),
                     [selector](const SelectorPictures& p) { return p.selector == selector; });
    if (pictures == std::end(kSelectorPictures))
        return messageId;
    return messageId == 3 ? pictures->message3 : messageId == 4 ? pictures->message4 : messageId;
}

bool DisplayMessage(DWORD deviceType, const DevDetails& details, std::span<const BYTE> picture,
                    const SendContext& context) {
    const auto layout = layoutOf(picture, details.dwPacketSize);
    if (!layout)
        return false;
    // Centres the picture on column 128 and row 100: one of 100 by 60 starts at column 78, row 70.
    const BYTE column = static_cast<BYTE>(128 - layout->width / 2);
    BYTE row = static_cast<BYTE>(100 - layout->height / 2);
    // Ten rows at three per chunk go out as 3, 3, 3 and 1. Each chunk carries its own position and
    // size, so the row moves down by what was sent.
    for (DWORD sent = 0; sent < layout->height;) {
        const std::size_t rows = std::min<std::size_t>(layout->rowsPerChunk, layout->height - sent);
        std::vector<BYTE> chunk = {column, row, static_cast<BYTE>(layout->width), static_cast<BYTE>(rows)};
        const auto first =
            picture.begin() + static_cast<std::ptrdiff_t>(kPictureHeaderSize + sent * layout->rowBytes);
        chunk.insert(chunk.end(), first, first + static_cast<std::ptrdiff_t>(rows * layout->rowBytes));
        // Chunks already acknowledged are not taken back when a later one fails.
        if (!SendAcknowledgedRequest(deviceType, REQ_DISPLAY_MESSAGE, chunk, kPictureIdent, context, true,
                                     details.dwPacketSize))
            return false;
        sent += static_cast<DWORD>(rows);
        row = static_cast<BYTE>(row + rows);
    }
    return true;
}

bool DisplayTextMessage(DWORD deviceType, const std::string& text, const SendContext& context) {
    // The length sent is that of the recoded text, which can be shorter: an e with an acute accent
    // is two bytes in UTF-8 and one in Windows-1252.
    const std::string bytes = platform::utf8ToCp1252(text);
    return SendAcknowledgedRequest(deviceType, REQ_DISPLAY_TEXT_MESSAGE,
                                   {reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()},
                                   "DisplayTextMessage", context, false, kTextFrameBufferSize);
}

bool DisplayStoredMessage(DWORD deviceType, const DevDetails& details, DWORD messageId, int selector,
                          ServerDatabaseAccess& database, const SendContext& context) {
    return showPicture(database.StoredMessage(StoredMessageShown(messageId, selector)), deviceType, details,
                       context);
}

bool DisplayDeviceMessage(DWORD deviceType, const DevDetails& details, DWORD countryCode,
                          ServerDatabaseAccess& database, const SendContext& context) {
    const auto own = database.DeviceMessage(details.dwSerialNumber);
    if (own && own->size() > 1)
        return true;
    return showPicture(database.CountryMessage(countryCode), deviceType, details, context);
}
