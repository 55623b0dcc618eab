/*
 * Decodes UTF-8 strictly, one sequence at a time, and re-encodes each code point as UTF-16. The
 * lead byte picks a SequenceForm, which gives the length and the smallest code point allowed; the
 * first violation discards the whole result.
 */
#include "common/Utf8ToUtf16.h"

#include <cstdint>

namespace {

struct SequenceForm {
    unsigned char leadMask; // the lead byte's payload bits
    std::size_t length;
    char32_t lowest; // below this the form is overlong
};

// The form a lead byte starts, or none for a byte that cannot lead.
std::optional<SequenceForm> formOf(unsigned char lead) {
    if (lead < 0x80)
        return SequenceForm{0x7F, 1, 0};
    if ((lead & 0xE0) == 0xC0)
        return SequenceForm{0x1F, 2, 0x80};
    if ((lead & 0xF0) == 0xE0)
        return SequenceForm{0x0F, 3, 0x800};
    if ((lead & 0xF8) == 0xF0)
        return SequenceForm{0x07, 4, 0x10000};
    return std::nullopt;
}

bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// U+1F600 less 0x10000 is 0xF600; its upper bits 0x3D give 0xD83D, its lower ten bits 0x200 give
// 0xDE00.
void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
        return;
    }
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

} // namespace

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input, as no sequence yields more units than it has bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto form = formOf(static_cast<unsigned char>(text[i]));
        // The length is checked here so that the loop below cannot read past the end.
        if (!form || text.size() - i < form->length)
            return std::nullopt;
        char32_t c = static_cast<unsigned char>(text[i]) & form->leadMask;
        for (std::size_t k = 1; k < form->length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // The bytes C0 80 decode to 0, below the 0x80 of a two-byte form, and are refused.
        if (c < form->lowest || c > 0x10FFFF || isSurrogate(c))
            return std::nullopt;
        appendUtf16(out, c);
        i += form->length;
    }
    return out;
}
