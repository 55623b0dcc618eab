/*
 * Writes a registry key and everything below it as .reg lines. ListKey opens one key, adds its
 * header, lets listValues add the values, gathers the subkey names and then calls itself for each
 * of them. All levels append to the same vector, so parents stand before their children. The first
 * error ends the walk and is returned; lines added up to then stay in the vector.
 */
#include "tools/Registry/KeyListing.h"

#include "platform/errors/Win32Errors.h"

#include <cstdio>
#include <string_view>

namespace {

using namespace platform::registry;

constexpr DWORD kLongestName = 16384;

// A text as a .reg file quotes it: backslashes and quotes escaped.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// Gives lower-case pairs parted by commas: the bytes 1 and 255 become "01,ff", and no bytes give
// an empty text.
std::string hexBytes(const std::vector<BYTE>& data) {
    std::string out;
    for (size_t i = 0; i < data.size(); ++i) {
        // Room for the comma, two digits and the ending null.
        char byte[4];
        std::snprintf(byte, sizeof byte, "%s%02x", i == 0 ? "" : ",", data[i]);
        out += byte;
    }
    return out;
}

// Takes the data by value because the text case shortens it.
std::string valueData(DWORD type, std::vector<BYTE> data) {
    if (type == REG_SZ) {
        // The stored terminator is not part of the text and would otherwise land inside the
        // quotes.
        while (!data.empty() && data.back() == 0)
            data.pop_back();
        return quoted(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    }
    // A REG_DWORD of another size falls through to the hex form, so the four reads below stay
    // within the data.
    if (type == REG_DWORD && data.size() == sizeof(DWORD)) {
        char number[16];
        // The lowest byte comes first: 01 02 00 00 prints as dword:00000201. The last byte is cast
        // before its shift to keep it out of the sign bit of an int.
        std::snprintf(number, sizeof number, "dword:%08x",
                      data[0] | data[1] << 8 | data[2] << 16 | static_cast<DWORD>(data[3]) << 24);
        return number;
    }
    if (type == REG_BINARY)
        return "hex:" + hexBytes(data);
    // Holds the longest prefix, eight hex digits and the null, in 15 characters.
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "hex(%x):", type);
    return prefix + hexBytes(data);
}

LONG listValues(HKEY key, std::vector<std::string>& lines) {
    for (DWORD index = 0;; ++index) {
        std::string name(kLongestName, '\0');
        // Set anew each round, since the call replaces it with the length of the name found.
        DWORD nameSize = kLongestName;
        DWORD type = REG_NONE;
        DWORD size = 0;
        // The null data pointer asks for the size only; the data is fetched below once a buffer
        // fits it.
        LONG status = enumValue(key, index, name.data(), &nameSize, &type, nullptr, &size);
        if (status == platform::ERROR_NO_MORE_ITEMS)
            return platform::ERROR_SUCCESS;
        if (status != platform::ERROR_SUCCESS)
            return status;
        name.resize(nameSize);
        std::vector<BYTE> data(size);
        status = queryValue(key, name.c_str(), &type, data.data(), &size);
        if (status != platform::ERROR_SUCCESS)
            return status;
        // Cuts the buffer to the size that the second call reported.
        data.resize(size);
        // The unnamed default value is written as @ without quotes.
        lines.push_back((name.empty() ? std::string("@") : quoted(name)) + "=" + valueData(type, data));
    }
}

} // namespace

LONG ListKey(HKEY root, const std::string& rootName, const std::string& path,
             std::vector<std::string>& lines) {
    HKEY key = nullptr;
    LONG status = openKey(root, path.c_str(), KEY_READ, &key);
    if (status != platform::ERROR_SUCCESS)
        return status;
    lines.push_back("[" + rootName + (path.empty() ? "" : "\\" + path) + "]");
    status = listValues(key, lines);
    // The blank line that parts this key from the next.
    lines.emplace_back();
    // Names are gathered first so that the key can be closed before the descent; only one key is
    // held open, however deep the tree.
    std::vector<std::string> subkeys;
    for (DWORD index = 0; status == platform::ERROR_SUCCESS; ++index) {
        std::string name(kLongestName, '\0');
        DWORD nameSize = kLongestName;
        status = enumKey(key, index, name.data(), &nameSize);
        if (status == platform::ERROR_SUCCESS)
            subkeys.push_back(name.substr(0, nameSize));
    }
    closeKey(key);
    // Running out of subkeys is the normal end of the loop. Any other status is an error from the
    // values or the subkeys, and the key is already closed by then.
    if (status != platform::ERROR_NO_MORE_ITEMS)
        return status;
    for (const std::string& subkey : subkeys)
        if (status = ListKey(root, rootName, path.empty() ? subkey : path + "\\" + subkey, lines);
            status != platform::ERROR_SUCCESS)
            return status;
    return platform::ERROR_SUCCESS;
}
