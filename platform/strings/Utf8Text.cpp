/*
 * Checks, counts and cuts UTF-8 by looking at lead and continuation bytes, without decoding code
 * points. Validation picks a rule by the lead byte and tests the bytes after it. Counting and
 * cutting only ask whether a byte continues a sequence, so they accept malformed text too.
 */
#include "platform/strings/Utf8Text.h"

#include <array>

namespace platform {
namespace {

// Continuation bytes have the top bits 10, that is 0x80 to 0xBF.
bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The lead bytes of well-formed sequences, with the range the second byte
// must lie in so that overlongs, surrogates and code points above U+10FFFF
// are refused.
struct SequenceRule {
    unsigned char leadMin;
    unsigned char leadMax;
    std::size_t length;
    unsigned char secondMin;
    unsigned char secondMax;
};

// Lead bytes 0x80 to 0xC1 and 0xF5 to 0xFF match no row and are refused. ED A0 80, which would be
// the surrogate U+D800, fails because A0 is above 9F.
constexpr std::array<SequenceRule, 9> kSequenceRules = {{
    {0x00, 0x7F, 1, 0x00, 0x00},
    {0xC2, 0xDF, 2, 0x80, 0xBF},
    {0xE0, 0xE0, 3, 0xA0, 0xBF},
    {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x80, 0x8F},
}};

const SequenceRule* ruleFor(unsigned char lead) {
    for (const SequenceRule& rule : kSequenceRules)
        if (lead >= rule.leadMin && lead <= rule.leadMax)
            return &rule;
    return nullptr;
}

} // namespace

bool isValidUtf8(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const SequenceRule* rule = ruleFor(static_cast<unsigned char>(text[pos]));
        // The length is checked before any later byte is read: E2 82 at the end of the text needs
        // three bytes and has two.
        if (!rule || pos + rule->length > text.size())
            return false;
        if (rule->length > 1) {
            const auto second = static_cast<unsigned char>(text[pos + 1]);
            if (second < rule->secondMin || second > rule->secondMax)
                return false;
            // Only the second byte has a range that depends on the lead; the rest need just be
            // continuation bytes.
            for (std::size_t i = 2; i < rule->length; ++i)
                if (!isContinuation(static_cast<unsigned char>(text[pos + i])))
                    return false;
        }
        pos += rule->length;
    }
    return true;
}

std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (char c : text)
        count += isContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    return count;
}

std::string_view utf8Prefix(std::string_view text, std::size_t maxCharacters) {
    std::size_t started = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (isContinuation(static_cast<unsigned char>(text[pos])))
            continue;
        // Cuts where the next character starts, so the last one kept has all its bytes. For 61 C3
        // A9 62 and a maximum of 2, the cut falls at offset 3. A maximum of 0 gives an empty view
        // for text that begins with a character.
        if (started == maxCharacters)
            return text.substr(0, pos);
        ++started;
    }
    return text;
}

} // namespace platform
