/*
 * Translates between the device's settings block and the settings record by walking one field
 * table in both directions. The table row gives position, width and kind, and the type of the
 * member it points to selects the decodeValue or encodeValue overload. Decoding keeps the raw
 * block in the record, and encoding starts from that copy, so a record has to be decoded before it
 * can be encoded. Some encoders read the old bytes in the output before deciding whether to
 * replace them.
 */
#include "records/SettingsCodec.h"

#include "platform/text/Cp1252.h"
#include "records/PackedDateTime.h"
#include "records/SettingsFields.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string_view>

namespace {

using FieldBytes = std::span<const BYTE>;
using FieldOutput = std::span<BYTE>;

// Goes from the last byte to the first, so the bytes 34 12 (hex) give 0x1234. More than four bytes
// would push the highest ones out of the result.
DWORD readNumber(FieldBytes bytes) {
    DWORD value = 0;
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte)
        value = (value << 8) | *byte;
    return value;
}

void writeNumber(FieldOutput out, DWORD value) {
    for (BYTE& byte : out) {
        byte = static_cast<BYTE>(value & 0xFF);
        value >>= 8;
    }
}

// The low 32 bits of a whole number of any size: the block keeps only as many
// low bits as its field has. Not a number gives 0.
DWORD lowBitsOf(double whole) {
    if (!std::isfinite(whole))
        return 0;
    // The remainder is smaller than 2^32 in magnitude and keeps its sign, so the 64-bit conversion
    // cannot overflow. Negative numbers then wrap: -1 becomes 0xFFFFFFFF, and a one-byte field
    // stores 0xFF.
    return static_cast<DWORD>(static_cast<std::int64_t>(std::fmod(whole, 4294967296.0)));
}

// A text ends at its first zero byte or at the end of its field.
std::string decodeText(FieldBytes bytes) {
    const auto end = std::find(bytes.begin(), bytes.end(), BYTE{0});
    return platform::cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::size_t>(end - bytes.begin())));
}

void encodeText(FieldOutput out, const std::string& text) {
    const std::string bytes = platform::utf8ToCp1252(text);
    // find gives npos when the text has no zero byte, and the minimum then falls to the text's
    // size or the field's width. A text that fills the field gets no terminator.
    const std::size_t length = std::min({bytes.find('\0'), bytes.size(), out.size()});
    std::fill(out.begin(), out.end(), BYTE{0});
    std::copy_n(bytes.begin(), length, out.begin());
}

template <NumberMember Integer> void decodeValue(const SettingsField&, FieldBytes in, Integer& value) {
    value = static_cast<Integer>(readNumber(in));
}

void decodeValue(const SettingsField& field, FieldBytes in, float& value) {
    const DWORD number = readNumber(in);
    switch (field.kind) {
    // With scale 20, a byte of 30 decodes to 1.5.
    case FieldKind::Scaled:
        value = static_cast<float>(number) / field.scale;
        break;
    case FieldKind::Ieee:
        value = std::bit_cast<float>(number);
        break;
    default:
        value = static_cast<float>(number);
        break;
    }
}

void decodeValue(const SettingsField&, FieldBytes in, std::time_t& value) {
    value = UnpackDateTime(readNumber(in));
}

void decodeValue(const SettingsField&, FieldBytes in, std::string& value) {
    value = decodeText(in);
}

void decodeValue(const SettingsField&, FieldBytes in, std::vector<BYTE>& value) {
    value.assign(in.begin(), in.end());
}

template <class Element, std::size_t N>
void decodeValue(const SettingsField&, FieldBytes in, std::array<Element, N>& value) {
    std::copy(in.begin(), in.end(), value.begin());
}

// Only the low bytes that fit the field are kept. A LONG of -1 in a one-byte field is written as
// 0xFF and decodes as 255, because reading does not extend the sign.
template <NumberMember Integer> void encodeValue(const SettingsField&, Integer value, FieldOutput out) {
    writeNumber(out, static_cast<DWORD>(value));
}

void encodeValue(const SettingsField& field, float value, FieldOutput out) {
    switch (field.kind) {
    case FieldKind::Scaled:
        // Rounding is needed for a clean round trip: 19 at scale 10 decodes to a float just under
        // 1.9, and truncating its product would write 18.
        writeNumber(out, lowBitsOf(std::round(static_cast<double>(value) * field.scale)));
        break;
    case FieldKind::Ieee:
        writeNumber(out, std::bit_cast<DWORD>(value));
        break;
    default:
        writeNumber(out, lowBitsOf(std::trunc(value)));
        break;
    }
}

// A date or text that still says what the block says keeps the block's bytes:
// the block may spell it in a way the record cannot (bytes after a text's end,
// a local time skipped by a clock change).
void encodeValue(const SettingsField&, std::time_t value, FieldOutput out) {
    if (UnpackDateTime(readNumber(out)) != value)
        writeNumber(out, PackDateTime(value));
}

void encodeValue(const SettingsField& field, const std::string& value, FieldOutput out) {
    // Emptying such a member therefore does not erase the text on the device; only a different,
    // non-empty text replaces it.
    if (field.kind == FieldKind::OwnerText && value.empty())
        return;
    if (decodeText(out) != value)
        encodeText(out, value);
}

// Missing elements are written as zeros.
void encodeValue(const SettingsField&, const std::vector<BYTE>& value, FieldOutput out) {
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = i < value.size() ? value[i] : BYTE{0};
}

template <class Element, std::size_t N>
void encodeValue(const SettingsField&, const std::array<Element, N>& value, FieldOutput out) {
    std::transform(value.begin(), value.end(), out.begin(),
                   [](Element element) { return static_cast<BYTE>(element); });
}

void decodeField(const SettingsField& field, FieldBytes block, TorvaIISettings& settings) {
    const FieldBytes in = block.subspan(field.offset, field.width);
    // The variant holds a pointer to member, so the visitor reaches the right member of this
    // record and overload resolution picks the matching decoder.
    std::visit([&](auto member) { decodeValue(field, in, settings.*member); }, field.member);
}

void encodeField(const SettingsField& field, const TorvaIISettings& settings, LONG protocolTimeout,
                 FieldOutput block) {
    const FieldOutput out = block.subspan(field.offset, field.width);
    // The record's own ProtocolTimeout is ignored here; the caller's argument decides what the
    // device receives.
    if (field.kind == FieldKind::ProtocolTimeout) {
        writeNumber(out, static_cast<DWORD>(protocolTimeout));
        return;
    }
    std::visit([&](auto member) { encodeValue(field, settings.*member, out); }, field.member);
}

void lookUpCountry(TorvaIISettings& settings, CountryIdSource* database) {
    // ForceToDeleteDatabase is cleared only on this path; with a database it keeps the value it
    // had.
    if (database == nullptr) {
        settings.ID_Country = 0;
        settings.ForceToDeleteDatabase = 0;
        return;
    }
    // A database error never fails the decoding; the country stays unknown.
    try {
        settings.ID_Country = database->CountryIdOfCode(static_cast<DWORD>(settings.CountryCode)).value_or(0);
    } catch (const std::exception&) {
        settings.ID_Country = 0;
    }
}

} // namespace

bool ConvertMessageToSettings(std::span<const BYTE> answer, TorvaIISettings& settings,
                              CountryIdSource* database) {
    if (!IsSettingsAnswer(answer))
        return false;
    const auto block = answer.subspan(kSettingsAnswerBlockOffset, kSettingsMessageSize);
    std::copy(block.begin(), block.end(), settings.RawMessage.begin());
    for (const SettingsField& field : kSettingsFields)
        decodeField(field, settings.RawMessage, settings);
    // Must follow the field loop, since it searches by the CountryCode just decoded.
    lookUpCountry(settings, database);
    settings.RawMessageValid = true;
    return true;
}

bool ConvertSettingsToMessage(const TorvaIISettings& settings, std::span<BYTE, kSettingsMessageSize> message,
                              LONG protocolTimeout) {
    if (!settings.RawMessageValid)
        return false;
    // Working on a copy leaves the record's block unchanged and gives the comparing encoders the
    // device's old bytes. The caller's buffer is filled only once every field is done.
    SettingsMessage encoded = settings.RawMessage;
    for (const SettingsField& field : kSettingsFields)
        encodeField(field, settings, protocolTimeout, encoded);
    std::copy(encoded.begin(), encoded.end(), message.begin());
    return true;
}
