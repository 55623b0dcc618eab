/*
 * Turns an event id into readable text: the message file is loaded as a string table, the id's low
 * half picks a text, and insertStrings fills in its numbered marks. Rendering chains the loading
 * and formatting steps, which can also be called apart to reuse a loaded table. Environment
 * expansion stands alone and shares only the percent mark.
 */
#include "platform/eventlog/MessageFile.h"

#include "platform/errors/Win32Errors.h"
#include "platform/version/PeVersionResource.h"

#include <cctype>
#include <cstdlib>

namespace platform::eventlog {
namespace {

constexpr char kInsertMark = '%';

bool isDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::optional<std::string> insertStrings(const std::string& text, const std::vector<std::string>& inserts) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const bool marked = text[pos] == kInsertMark && pos + 1 < text.size();
        if (!marked) {
            out += text[pos];
        } else if (text[pos + 1] == kInsertMark) {
            out += kInsertMark;
            ++pos;
        } else if (isDigit(text[pos + 1])) {
            // Digits in a row form one number, so %12 is the twelfth string, not the first
            // followed by a 2. Numbering starts at 1: with two strings, %0 and %3 both make the
            // whole call return nothing.
            std::size_t number = 0;
            while (pos + 1 < text.size() && isDigit(text[pos + 1]))
                number = number * 10 + static_cast<std::size_t>(text[++pos] - '0');
            if (number == 0 || number > inserts.size())
                return std::nullopt;
            out += inserts[number - 1];
        } else {
            // A mark before another character stays; the next pass copies that character.
            out += text[pos];
        }
    }
    return out;
}

std::optional<std::string> expandEnvironmentStrings(const std::string& text, std::size_t maxLength) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find(kInsertMark, pos);
        const std::size_t close =
            open == std::string::npos ? std::string::npos : text.find(kInsertMark, open + 1);
        // Without a second mark the rest is copied as it is.
        if (close == std::string::npos) {
            out.append(text, pos, std::string::npos);
            break;
        }
        out.append(text, pos, open - pos);
        const std::string name = text.substr(open + 1, close - open - 1);
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (value != nullptr)
            out += value;
        else
            out.append(text, open, close - open + 1);
        // The search resumes behind the closing mark, so a value that holds percent signs is not
        // expanded again.
        pos = close + 1;
    }
    if (out.size() > maxLength)
        return std::nullopt;
    return out;
}

std::optional<StringTable> loadMessageModule(const std::string& messageFile) {
    return loadStringTable(messageFile).table;
}

std::optional<std::string> formatEventMessage(const StringTable& module, DWORD eventId,
                                              const std::vector<std::string>& inserts) {
    DWORD error = ERROR_SUCCESS;
    std::optional<std::string> text;
    // The lookup uses the low 16 bits: 0xC0000102 finds the text with id 258.
    if (module.entries().empty())
        error = ERROR_RESOURCE_DATA_NOT_FOUND;
    else if (const std::string* found = module.find(eventId & 0xFFFF); found == nullptr)
        error = ERROR_MR_MID_NOT_FOUND;
    else if (text = insertStrings(*found, inserts); !text)
        error = ERROR_INVALID_PARAMETER;
    if (text && !text->empty())
        return text;
    setLastError(error);
    return std::nullopt;
}

std::optional<std::string> renderEventMessage(const std::string& messageFile, DWORD eventId,
                                              const std::vector<std::string>& inserts) {
    const std::optional<StringTable> module = loadMessageModule(messageFile);
    return module ? formatEventMessage(*module, eventId, inserts) : std::nullopt;
}

} // namespace platform::eventlog
