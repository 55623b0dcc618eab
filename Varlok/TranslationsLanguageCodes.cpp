/*
 * Turns language identification from outside into the program's own: a Windows letter code becomes
 * an ISO 639-3 code, and that code or a numeric Windows language id becomes an eLang value. The
 * tables szWindowsCodes and szISO639_3Codes run in parallel: one index names the same language in
 * both and, cast, in eLang, so reordering one means reordering all three. FindLanguage compares
 * exactly, so text in another spelling needs Convert2ISO639_3 first. Numeric ids take a separate
 * path through kWindowsLanguages and touch neither table.
 */
#include "Varlok/CTranslationsManager.h"

#include "Varlok/CUtilities.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <cstring>

namespace {

struct WindowsLanguage {
    // The low ten bits hold the language and the bits above them the sublanguage: 1043 is 1 * 1024
    // + 19 and 2067 is 2 * 1024 + 19, so both are Dutch. The whole id is matched, so each
    // sublanguage needs its own row.
    DWORD id; // primary language with sublanguage
    eLang language;
};

// English counts only as United States English; other English ids give none.
constexpr WindowsLanguage kWindowsLanguages[] = {
    {1033, eLangEnglish},   {1043, eLangDutch},    {2067, eLangDutch},    {1036, eLangFrench},
    {2060, eLangFrench},    {3084, eLangFrench},   {4108, eLangFrench},   {5132, eLangFrench},
    {1031, eLangGerman},    {2055, eLangGerman},   {3079, eLangGerman},   {4103, eLangGerman},
    {5127, eLangGerman},    {1040, eLangItalian},  {2064, eLangItalian},  {1044, eLangNorwegian},
    {2068, eLangNorwegian}, {1034, eLangSpanish},  {2058, eLangSpanish},  {3082, eLangSpanish},
    {4106, eLangSpanish},   {5130, eLangSpanish},  {6154, eLangSpanish},  {7178, eLangSpanish},
    {8202, eLangSpanish},   {9226, eLangSpanish},  {10250, eLangSpanish}, {11274, eLangSpanish},
    {12298, eLangSpanish},  {13322, eLangSpanish}, {14346, eLangSpanish}, {15370, eLangSpanish},
    {16394, eLangSpanish},  {17418, eLangSpanish}, {18442, eLangSpanish}, {19466, eLangSpanish},
    {20490, eLangSpanish},  {1053, eLangSwedish},  {2077, eLangSwedish},
};

// Language codes are ASCII; the locale must not change how they compare.
std::string asciiLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

std::string asciiUpper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return text;
}

std::string asSpelled(std::string text) {
    return text;
}

} // namespace

using platform::formatString;

bool CTranslationsManager::Convert2ISO639_3(std::string& code) {
    const std::string lower = asciiLower(code);
    const std::string upper = asciiUpper(code);
    for (int index = 0; index < kLanguageCount; ++index) {
        const char* iso = szISO639_3Codes[index];
        const char* windows = szWindowsCodes[index];
        // A code already spelled as in the ISO table is left alone and answers false, so false
        // does not tell a finished code from an unknown one.
        if (code == iso)
            return false;
        // The exact Windows spelling is tried besides the folded ones, because upper can only
        // equal a table entry without lower-case letters. The first row that fits wins.
        if (code == windows || lower == iso || upper == windows) {
            code = iso;
            return true;
        }
    }
    return false;
}

eLang CTranslationsManager::FindLanguage(const char* isoCode) {
    // A null code fails the loop condition at once and gives eLangNone.
    for (int index = 0; isoCode && index < kLanguageCount; ++index)
        if (std::strcmp(isoCode, szISO639_3Codes[index]) == 0)
            return static_cast<eLang>(index);
    return eLangNone;
}

eLang CTranslationsManager::langISO639_3(DWORD windowsLanguageId) {
    const auto found =
        std::find_if(std::begin(kWindowsLanguages), std::end(kWindowsLanguages),
                     [&](const WindowsLanguage& entry) { return entry.id == windowsLanguageId; });
    return found == std::end(kWindowsLanguages) ? eLangNone : found->language;
}

void CTranslationsManager::TestConvert2ISO639_3(CUtilities* log) {
    constexpr const char* kTest = "TestConvert2ISO639_3";
    struct CodeSet {
        const char* heading;
        const LanguageTable& codes;
        std::string (*spelling)(std::string);
    };
    const CodeSet sets[] = {
        {"raw MS code", szWindowsCodes, asSpelled},
        {"lower case MS code", szWindowsCodes, asciiLower},
        {"upper case ISO639-3 code", szISO639_3Codes, asciiUpper},
        {"raw ISO639-3 code", szISO639_3Codes, asSpelled},
    };
    if (!log)
        return;
    log->WriteToLog(formatString("%s: testing...", kTest), true);
    for (const CodeSet& set : sets) {
        log->WriteToLog(set.heading, true);
        for (int index = 0; index < kLanguageCount; ++index) {
            const std::string input = set.spelling(set.codes[index]);
            std::string code = input;
            const bool converted = Convert2ISO639_3(code);
            // The outcome is written, not judged; the reader of the log decides whether it is
            // right. The entry has no stamp, so its own leading line feed starts the line.
            log->WriteToLog(formatString("\n\t%s %s %s", input.c_str(), code.c_str(),
                                         converted ? "converted" : "unchanged"),
                            false);
        }
    }
    log->WriteToLog(formatString("\n%s: testing completed", kTest), true);
}
