/*
 * Reads the serial port names from the registry's SERIALCOMM key and finds the position of one
 * particular device among them. readEntries opens the key level by level and collects its values;
 * GetSerialCommPorts then keeps the port names in that order and compares the value names with the
 * device's.
 */
#include "common/SerialCommPorts.h"

#include "platform/errors/Win32Errors.h"
#include "platform/registry/Registry.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string_view>

using platform::registry::HKEY;

namespace {

constexpr DWORD kNameSize = 260;
constexpr DWORD kDataSize = 32;
constexpr std::string_view kVendorPortName = "\\Device\\VCPO";

struct SerialCommEntry {
    std::string valueName;
    std::string portName;
};

bool equalInAnyCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The casts are needed because tolower is undefined for negative char values.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// Opens each level in turn, closing the parent once its child is open.
LONG openSerialComm(HKEY& key) {
    key = platform::registry::HKEY_LOCAL_MACHINE;
    for (const char* level : {"HARDWARE", "DEVICEMAP", "SERIALCOMM"}) {
        HKEY child = nullptr;
        const LONG result = platform::registry::openKey(key, level, platform::registry::KEY_READ, &child);
        // The predefined root is never closed. The parent is closed before the result is checked,
        // so a failed level leaves no handle open; key is then stale and must not be used.
        if (key != platform::registry::HKEY_LOCAL_MACHINE)
            (void)platform::registry::closeKey(key);
        if (result != platform::ERROR_SUCCESS)
            return result;
        key = child;
    }
    return platform::ERROR_SUCCESS;
}

LONG readEntries(std::vector<SerialCommEntry>& entries) {
    HKEY key = nullptr;
    if (const LONG opened = openSerialComm(key); opened != platform::ERROR_SUCCESS)
        return opened;
    for (DWORD index = 0;; ++index) {
        std::array<char, kNameSize> name{};
        std::array<BYTE, kDataSize> data{};
        DWORD nameSize = kNameSize;
        DWORD dataSize = kDataSize;
        DWORD type = 0;
        const LONG result =
            platform::registry::enumValue(key, index, name.data(), &nameSize, &type, data.data(), &dataSize);
        // A name or data too long for its buffer skips only that value; the loop still advances
        // the index.
        if (result == platform::ERROR_MORE_DATA)
            continue;
        // The end of the values and any other error stop the loop alike, keeping the entries read
        // so far.
        if (result != platform::ERROR_SUCCESS)
            break;
        const auto* text = reinterpret_cast<const char*>(data.data());
        // strnlen stops at the terminator or at dataSize, so unterminated data is not overrun:
        // "COM3" stored in five bytes gives four characters.
        entries.push_back({std::string(name.data(), nameSize), std::string(text, strnlen(text, dataSize))});
    }
    return platform::registry::closeKey(key);
}

} // namespace

LONG GetSerialCommPorts(std::vector<std::string>& names) {
    int index = -1;
    return GetSerialCommPorts(names, index);
}

LONG GetSerialCommPorts(std::vector<std::string>& names, int& index) {
    names.clear();
    index = -1;
    std::vector<SerialCommEntry> entries;
    const LONG result = readEntries(entries);
    for (const SerialCommEntry& entry : entries) {
        // Taken before the push, the size is the position this port is about to get: 2 after two
        // others. Without a match index stays -1; with several, the last wins.
        if (equalInAnyCase(entry.valueName, kVendorPortName))
            index = static_cast<int>(names.size());
        names.push_back(entry.portName);
    }
    return result;
}
