/*
 * Walks the decoded lines once and turns key and value lines into a flat list of edits, stopping
 * at the first fault. A key line sets the current key, and the value lines below it copy root and
 * path from it. parseValue picks the reader of the data by its prefix, and a hex value may take in
 * further lines by advancing the shared line index. Faults are recorded through fail, whose false
 * result travels up to run. After a failure the list may hold the entries read so far and must not
 * be applied.
 */
#include "platform/registry/RegFileParser.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>

namespace platform::registry {
namespace {

constexpr std::string_view kBlanks = " \t";

struct RootName {
    std::string_view name;
    HKEY root;
};

const RootName kRootNames[] = {
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {"HKLM", HKEY_LOCAL_MACHINE},
    {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKCU", HKEY_CURRENT_USER},
};

constexpr DWORD kTextTypes[] = {REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ};

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    // Without this return an all-blank text would call substr with npos, which throws.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool sameNoCase(std::string_view a, std::string_view b) {
    // Folds ASCII letters only, whatever the locale; the bytes of other UTF-8 characters must
    // match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Hex digits only, all of them used, the value within 32 bits.
bool parseHexNumber(std::string_view digits, size_t maxDigits, DWORD& number) {
    if (digits.empty() || digits.size() > maxDigits)
        return false;
    // from_chars takes no sign or 0x prefix here: "0x1" stops at the x after reading 0, so end
    // falls short and the text is refused.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
    return error == std::errc() && end == digits.data() + digits.size();
}

bool parseByteList(std::string_view list, std::vector<BYTE>& bytes) {
    // An empty list is a value of zero bytes, but an empty item is a fault: "01," leaves "" after
    // the comma, which parseHexNumber refuses.
    if (trimmed(list).empty())
        return true;
    while (true) {
        const size_t comma = std::min(list.find(','), list.size());
        DWORD byte = 0;
        if (!parseHexNumber(trimmed(list.substr(0, comma)), 2, byte))
            return false;
        bytes.push_back(static_cast<BYTE>(byte));
        if (comma == list.size())
            return true;
        list.remove_prefix(comma + 1);
    }
}

void appendLittleEndian(std::vector<BYTE>& data, DWORD number) {
    // Lowest byte first: 0x12345678 is stored as 78 56 34 12.
    for (int shift = 0; shift < 32; shift += 8)
        data.push_back(static_cast<BYTE>(number >> shift));
}

class Parser {
public:
    Parser(const RegFileLines& text, std::vector<RegFileEdit>& edits) : m_text(text), m_edits(edits) {}

    bool run(RegFileProblem& problem) {
        for (m_index = 1; m_index < m_text.lines.size(); ++m_index) {
            m_entryLine = static_cast<int>(m_index) + 1;
            if (!parseLine(trimmed(m_text.lines[m_index]))) {
                problem = m_problem;
                return false;
            }
        }
        return true;
    }

private:
    bool fail(std::string message) {
        m_problem = {m_entryLine, std::move(message)};
        return false;
    }

    bool parseLine(std::string_view line) {
        if (line.empty() || line.front() == ';')
            return true;
        if (line.front() == '[')
            return parseSection(line.substr(1));
        if (line.front() == '"' || line.front() == '@')
            return parseValue(line);
        return fail("unexpected text \"" + std::string(line) + "\"");
    }

    bool parseSection(std::string_view line) {
        // The last ']' closes the line, so a key name may hold one: HKLM\a]b] gives the path
        // HKLM\a]b. Only blanks may follow it.
        const size_t close = line.rfind(']');
        if (close == std::string_view::npos || !trimmed(line.substr(close + 1)).empty())
            return fail("a key line must end with ']'");
        std::string_view path = line.substr(0, close);
        const bool deletion = path.starts_with('-');
        if (deletion)
            path.remove_prefix(1);
        // For HKLM\Software split is 4 and the key path starts at 5. For a bare HKLM split is the
        // length, 4, and the min further down keeps the start at 4, which gives an empty path
        // where substr(5) would throw.
        const size_t split = std::min(path.find('\\'), path.size());
        const std::string_view rootName = path.substr(0, split);
        const HKEY root = rootKeyNamed(rootName);
        if (!root)
            return fail("unknown root key \"" + std::string(rootName) + "\"");
        RegFileEdit edit;
        edit.kind = deletion ? RegFileEdit::Kind::DeleteKeyTree : RegFileEdit::Kind::CreateKey;
        edit.line = m_entryLine;
        edit.root = root;
        edit.keyPath = path.substr(std::min(split + 1, path.size()));
        if (deletion && edit.keyPath.empty())
            return fail("a root key cannot be deleted");
        // Copied before the move below empties edit. A deletion leaves no current key, so value
        // lines are refused until the next key line.
        m_currentKey = deletion ? std::nullopt : std::optional(edit);
        m_edits.push_back(std::move(edit));
        return true;
    }

    bool parseValue(std::string_view line) {
        if (!m_currentKey)
            return fail("a value must follow the line of its key");
        RegFileEdit edit = *m_currentKey;
        edit.kind = RegFileEdit::Kind::SetValue;
        edit.line = m_entryLine;
        std::string_view rest = line.substr(1);
        // The '@' form leaves valueName empty, which names the key's default value.
        if (line.front() == '"' && !quoted(rest, edit.valueName))
            return false;
        rest = trimmed(rest);
        if (!rest.starts_with('='))
            return fail("'=' must follow the value name");
        rest = trimmed(rest.substr(1));
        struct DataForm {
            std::string_view prefix;
            bool (Parser::*parse)(std::string_view, RegFileEdit&);
        };
        static constexpr DataForm kDataForms[] = {
            {"\"", &Parser::stringData},     {"dword:", &Parser::dwordData}, {"hex:", &Parser::binaryData},
            {"hex(", &Parser::typedHexData}, {"-", &Parser::deletion},
        };
        // A rest shorter than a prefix fails the size check in sameNoCase. No prefix begins
        // another one, so the order of the table does not matter.
        const auto* form =
            std::find_if(std::begin(kDataForms), std::end(kDataForms), [rest](const DataForm& f) {
                return sameNoCase(rest.substr(0, f.prefix.size()), f.prefix);
            });
        if (form == std::end(kDataForms))
            return fail("unknown value data \"" + std::string(rest) + "\"");
        if (!(this->*form->parse)(rest.substr(form->prefix.size()), edit))
            return false;
        m_edits.push_back(std::move(edit));
        return true;
    }

    // Reads up to the closing quote (the opening one already read); the
    // file's only escapes are \\ and \".
    bool quoted(std::string_view& rest, std::string& text) {
        // For a\"b"=1 the text becomes a"b and rest is left as =1. The ++pos steps over the
        // backslash, so the quote behind it is appended below and not taken as the end.
        for (size_t pos = 0; pos < rest.size(); ++pos) {
            const char c = rest[pos];
            if (c == '"') {
                rest.remove_prefix(pos + 1);
                return true;
            }
            if (c == '\\') {
                if (++pos == rest.size() || (rest[pos] != '\\' && rest[pos] != '"'))
                    return fail("unknown escape in a quoted text; only \\\\ and \\\" are allowed");
            }
            text += rest[pos];
        }
        return fail("a quoted text lacks its closing quote");
    }

    bool endsHere(std::string_view rest) {
        return trimmed(rest).empty() || fail("unexpected text after the value");
    }

    bool stringData(std::string_view rest, RegFileEdit& edit) {
        std::string text;
        if (!quoted(rest, text) || !endsHere(rest))
            return false;
        edit.type = REG_SZ;
        edit.data.assign(text.begin(), text.end());
        // The terminating zero is part of the stored data: "ab" becomes the three bytes 61 62 00.
        edit.data.push_back(0);
        return true;
    }

    bool dwordData(std::string_view rest, RegFileEdit& edit) {
        DWORD number = 0;
        if (!parseHexNumber(trimmed(rest), 8, number))
            return fail("dword: needs 1 to 8 hex digits");
        edit.type = REG_DWORD;
        appendLittleEndian(edit.data, number);
        return true;
    }

    bool binaryData(std::string_view rest, RegFileEdit& edit) { return hexData(rest, REG_BINARY, edit); }

    bool typedHexData(std::string_view rest, RegFileEdit& edit) {
        // For "2):41,00" the type is 2 and the list starts behind the two characters of the
        // bracket and colon. The digits are not trimmed, so a blank inside the brackets is
        // refused.
        const size_t close = rest.find("):");
        DWORD type = 0;
        if (close == std::string_view::npos || !parseHexNumber(rest.substr(0, close), 8, type))
            return fail("hex( needs a hex type number, then \"):\"");
        return hexData(rest.substr(close + 2), type, edit);
    }

    bool deletion(std::string_view rest, RegFileEdit& edit) {
        edit.kind = RegFileEdit::Kind::DeleteValue;
        return endsHere(rest);
    }

    // A comma-separated byte list; a backslash at the end of a line carries
    // it on to the next.
    bool hexData(std::string_view first, DWORD type, RegFileEdit& edit) {
        std::string list(trimmed(first));
        // "01,\" followed by "  02" joins to "01,02", because the indent of the next line is
        // trimmed away.
        while (list.ends_with('\\')) {
            list.pop_back();
            if (++m_index == m_text.lines.size())
                return fail("the file ends inside a continued value");
            list += trimmed(m_text.lines[m_index]);
        }
        std::vector<BYTE> bytes;
        if (!parseByteList(list, bytes))
            return fail("hex data must be bytes of 1 or 2 hex digits separated by commas");
        edit.type = type;
        // Bytes of other types are kept as they are, while text is stored as UTF-8: hex(2):e9,00
        // in a version 5 file becomes c3 a9.
        if (std::find(std::begin(kTextTypes), std::end(kTextTypes), type) == std::end(kTextTypes)) {
            edit.data = std::move(bytes);
            return true;
        }
        std::string text;
        if (!hexTextToUtf8(m_text.format, bytes, text))
            return fail("the text bytes are not valid UTF-16");
        edit.data.assign(text.begin(), text.end());
        return true;
    }

    const RegFileLines& m_text;
    std::vector<RegFileEdit>& m_edits;
    size_t m_index = 0;
    int m_entryLine = 0;
    RegFileProblem m_problem;
    // The key that the values being read belong to.
    std::optional<RegFileEdit> m_currentKey;
};

} // namespace

HKEY rootKeyNamed(std::string_view name) {
    const auto* root = std::find_if(std::begin(kRootNames), std::end(kRootNames),
                                    [name](const RootName& r) { return sameNoCase(r.name, name); });
    return root == std::end(kRootNames) ? nullptr : root->root;
}

bool parseRegFile(const RegFileLines& text, std::vector<RegFileEdit>& edits, RegFileProblem& problem) {
    edits.clear();
    return Parser(text, edits).run(problem);
}

} // namespace platform::registry
