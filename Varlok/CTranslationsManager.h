#pragma once
// Turns string ids into texts in the user's language. Each language's texts
// are one string table file "KTRES<code>[D].str"; English is always loaded
// and stands in for every text another language lacks.

#include "platform/WinTypes.h"
#include "platform/strings/StringTable.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

class CUtilities;

enum eLang : std::int32_t {
    eLangEnglish = 0,
    eLangDutch = 1,
    eLangFrench = 2,
    eLangGerman = 3,
    eLangItalian = 4,
    eLangNorwegian = 5,
    eLangSpanish = 6,
    eLangSwedish = 7,
    eLangNone = 8,    // no matching language
    eLangAll = 9,     // every language, to load or to report
    eLangCurrent = 10 // the current language, in look-ups
};

class CTranslationsManager {
public:
    static constexpr int kLanguageCount = 8;
    // One entry per language 0 to 7, then the end mark.
    using LanguageTable = std::array<const char*, kLanguageCount + 1>;
    static constexpr LanguageTable szISO639_3Codes = {"eng", "nld", "fra", "deu", "ita",
                                                      "nor", "spa", "swe", "***"};
    static constexpr LanguageTable szWindowsCodes = {"ENG", "NLD", "FRA", "DEU", "ITA",
                                                     "NOR", "ESP", "SVE", "***"};
    static constexpr LanguageTable szDisplayNames = {"English (British)",
                                                     "Dutch",
                                                     "French",
                                                     "German",
                                                     "Italian",
                                                     "Norwegian (Bokmal/Nynorsk?)",
                                                     "Spanish (Modern)",
                                                     "Swedish",
                                                     "*** LANGUAGE SENTINEL ***"};

    // Longest text in characters, counting the terminating zero.
    static constexpr DWORD m_dwMaxLength = 512;
    static constexpr DWORD m_dwMaxIDS = platform::StringTable::kMaxId;
    static constexpr eLang m_langDesign = eLangEnglish;
    // Names for GenerateHeader, ended by an empty name.
    static const std::array<const char*, 51> szExtraSymbols;

    // An empty or null folder means the program's own folder.
    CTranslationsManager(bool markFallback, const char* libraryFolder, bool debugLibraries, CUtilities* log,
                         eLang languagesToLoad);
    virtual ~CTranslationsManager();
    CTranslationsManager(const CTranslationsManager&) = delete;
    CTranslationsManager& operator=(const CTranslationsManager&) = delete;

    [[nodiscard]] bool IsValid() const { return m_bValid; }

    // True only when the text came from the language asked for; the last flag has no effect.
    bool GetTranslation(DWORD id, std::string& text, eLang language, bool quiet, bool unused) const;
    bool SetCurrentLanguage(const char* caller, eLang language);
    bool SetCurrentLanguage(const char* caller, const char* isoCode);
    [[nodiscard]] eLang GetCurrentLanguage() const { return m_langCurrent.load(std::memory_order_relaxed); }
    bool GetDateTimeFormat(std::string& text) const;
    void CheckForMissing(bool enable, const char* caller);
    void ListResources(std::string& text) const;

    static bool Convert2ISO639_3(std::string& code);
    [[nodiscard]] static eLang FindLanguage(const char* isoCode);
    [[nodiscard]] static eLang langISO639_3(DWORD windowsLanguageId);

    [[nodiscard]] DWORD FindTranslation(const char* text, eLang language) const;
    bool SetResourceHandle(const char* isoCode);
    [[nodiscard]] CUtilities* GetUtils() const { return m_pUtils; }

    DWORD ReportMissingTranslations(DWORD firstId, DWORD lastId, eLang language) const;
    void DumpAllModuleDetails(CUtilities* log) const;
    void DumpAllStrings(CUtilities* log) const;
    static void ReportSymbols(const char* caller, CUtilities* log);
    // Writes to an open text file whose name the header quotes; false when a write failed.
    [[nodiscard]] static bool GenerateHeader(const char* caller, std::ostream& file,
                                             const std::string& fileName, DWORD firstValue);
    static void TestConvert2ISO639_3(CUtilities* log);

    [[nodiscard]] static DWORD GetMaxTranslationLength() { return m_dwMaxLength; }
    [[nodiscard]] static eLang getDesignLang() { return m_langDesign; }

private:
    static constexpr int kSlotCount = kLanguageCount + 1;
    using Module = platform::StringTable;

    void LoadLibraries();
    void MakeResourceDLLName(bool debug, std::string& name, eLang language) const;
    // The table slot of a language: its own for 0 to 7, the empty ninth for any other value.
    [[nodiscard]] static std::size_t SlotOf(eLang language);
    [[nodiscard]] const Module* ModuleOf(eLang language) const;
    // A text as a string load gives it: cut to the longest text, absent when empty.
    [[nodiscard]] static std::optional<std::string_view> AsLoaded(const std::string* text);
    [[nodiscard]] std::optional<std::string_view> LoadString(eLang language, DWORD id) const;
    bool ReportMissing(DWORD id, eLang language, bool reportDesign, bool logStyle) const;
    void ReportOneMissing(DWORD id, eLang language, std::string englishText, bool singleLanguage,
                          bool logStyle) const;
    bool DumpModuleDetails(const Module* module, std::string& text) const;
    bool DumpStrings(eLang language, CUtilities* log) const;
    void Log(const std::string& text, bool stamp) const;
    [[nodiscard]] static const char* Text(const char* text);

    bool m_bDebugLibraries;
    bool m_bMarkFallback;
    eLang m_langToLoad;
    bool m_bValid = false;
    // Read by worker threads' look-ups while the user-interface thread changes them.
    std::atomic<bool> m_bCheckForMissing{false};
    std::array<std::optional<Module>, kSlotCount> m_modules;
    std::array<std::string, kSlotCount> m_strLibraryNames;
    std::atomic<eLang> m_langCurrent{eLangEnglish};
    CUtilities* m_pUtils;
    std::string m_strLibraryFolder;
};
