/*
 * Cuts UTF-8 text by counting the bytes that begin a character: the 128th ends the copy just
 * before itself, and shorter text comes back whole.
 */
#include "Zorelo/shell/TrayTip.h"

namespace {

// A UTF-8 continuation byte: 10xxxxxx.
bool continuesCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

std::string TrayTip(std::string_view translation) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < translation.size(); ++at)
        if (!continuesCharacter(translation[at]) && characters++ == kTrayTipCharacters)
            return std::string(translation.substr(0, at));
    return std::string(translation);
}
