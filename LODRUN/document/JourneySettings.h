#pragma once
// The journey program's settings: per device under the device's serial key,
// for the program under its own key.

#include "platform/WinTypes.h"

#include <array>
#include <ctime>
#include <string>

inline constexpr std::size_t kJourneyColumnCount = 14;
inline constexpr std::size_t kPointColumnCount = 6;

// The list's default widths, in pixels of the smaller font they were made for.
inline constexpr DWORD kDefaultTypesWidth = 125;
inline constexpr std::array<DWORD, kJourneyColumnCount> kDefaultJourneyWidths = {
    125, 115, 75, 75, 75, 80, 80, 80, 80, 55, 55, 80, 80, 80};
inline constexpr std::array<DWORD, kPointColumnCount> kDefaultPointWidths = {125, 115, 115, 115, 115, 115};

class JourneySettings {
public:
    // Per device.
    float OdoOffset = 0; // metres
    DWORD Units = 0;     // 0 miles, 1 kilometres
    DWORD B = 1, C = 1, P = 1, U = 1;
    DWORD F = 0, T = 0;
    std::time_t TF = 0, TT = 0;
    DWORD LSI = 0;
    // For the program.
    DWORD RW = kDefaultTypesWidth;
    std::array<DWORD, kJourneyColumnCount> JC{}, JCW{}, JCE{};
    std::array<DWORD, kPointColumnCount> PC{}, PCW{}, PCE{};
    std::string S;
    std::string Lang;
    std::string strTraceLevel = "TRACE_DEBUG4";
    std::string DecimalSeparator = ".";

    // Every field but Lang to its default; the bounds to the present time.
    void SetDefaults();
    // "Lang" from the program key, normalised and written back; FALSE only when that write failed.
    BOOL LoadLanguage();
    // Always TRUE. A device without its own key, or a serial in no serial
    // form, gets every default, the program's columns included.
    BOOL Load(const std::string& serial);
    // Stops at the first value that cannot be written; nothing for an empty
    // or malformed serial. S becomes the serial.
    BOOL Save(const std::string& serial);
    // A text value of the program key, or the default.
    [[nodiscard]] static std::string ReadProgramString(const char* name, const std::string& defaultValue);
    // Every '.' becomes the first character of DecimalSeparator (see DecimalText.h).
    void LocaliseDecimal(std::string& text) const;

    // All four types shown and neither date bound on.
    [[nodiscard]] bool ShowsEverything() const { return B && C && P && U && !F && !T; }
};
