#include "platform/eventlog/MessageFile.h"

#include "platform/strings/StringTable.h"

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
            std::size_t number = 0;
            while (pos + 1 < text.size() && isDigit(text[pos + 1]))
                number = number * 10 + static_cast<std::size_t>(text[++pos] - '0');
            if (number == 0 || number > inserts.size())
                return std::nullopt;
            out += inserts[number - 1];
        } else {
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
        pos = close + 1;
    }
    if (out.size() > maxLength)
        return std::nullopt;
    return out;
}

std::optional<std::string> renderEventMessage(const std::string& messageFile, DWORD eventId,
                                              const std::vector<std::string>& inserts) {
    const StringTableResult loaded = loadStringTable(messageFile);
    if (!loaded.table)
        return std::nullopt;
    const std::string* text = loaded.table->find(eventId & 0xFFFF);
    if (text == nullptr)
        return std::nullopt;
    return insertStrings(*text, inserts);
}

} // namespace platform::eventlog
