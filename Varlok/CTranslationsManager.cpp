/*
 * Loads string tables into fixed slots and answers id look-ups from them, with English as the
 * fallback. The constructor loads the tables through LoadLibraries, and the manager is valid only
 * if English arrived. Look-ups pass from GetTranslation through LoadString, ModuleOf and SlotOf to
 * a table. SetCurrentLanguage and SetResourceHandle change the current language only to one whose
 * table is loaded. Messages go to the CUtilities object given by the caller, or nowhere when it is
 * null.
 */
#include "Varlok/CTranslationsManager.h"

#include "Varlok/CUtilities.h"
#include "platform/fs/Folders.h"
#include "platform/fs/PathPolicy.h"
#include "platform/strings/Utf8Text.h"
#include "platform/text/StringFormat.h"

using platform::formatString;

namespace {

constexpr const char* kCtor = "CTranslationsManager ctor";
constexpr const char* kSetCurrentLanguage = "CTranslationsManager::SetCurrentLanguage";
constexpr const char* kNoText = "*** NO TEXT ***";
// The not sign marks a text that fell back to English.
constexpr const char* kFallbackMark = "\xC2\xAC";

} // namespace

CTranslationsManager::CTranslationsManager(bool markFallback, const char* libraryFolder, bool debugLibraries,
                                           CUtilities* log, eLang languagesToLoad)
    : m_bDebugLibraries(debugLibraries), m_bMarkFallback(markFallback), m_langToLoad(languagesToLoad),
      m_pUtils(log), m_strLibraryFolder(Text(libraryFolder)) {
    if (!m_strLibraryFolder.empty() && m_strLibraryFolder.back() == platform::kPathSeparator) {
        Log(formatString("%s: ResDLLFolder must not have trailing backslash: <%s>", kCtor,
                         m_strLibraryFolder.c_str()),
            true);
        // No table is loaded and the manager stays invalid.
        return;
    }
    LoadLibraries();
    m_bValid = m_modules[eLangEnglish].has_value();
    if (!m_bValid)
        Log(formatString("%s: missing DLL for design language (%s)", kCtor, szDisplayNames[eLangEnglish]),
            true);
}

CTranslationsManager::~CTranslationsManager() = default;

void CTranslationsManager::LoadLibraries() {
    for (int index = 0; index < kLanguageCount; ++index) {
        const auto language = static_cast<eLang>(index);
        // A request for French loads slots 0 and 2, English being the fallback. A failed load is
        // logged and the loop goes on.
        if (m_langToLoad != eLangAll && language != eLangEnglish && language != m_langToLoad)
            continue;
        std::string& name = m_strLibraryNames[index];
        MakeResourceDLLName(m_bDebugLibraries, name, language);
        // With a library folder the name already is the whole path; only a bare name is put below
        // the program folder.
        const std::string path =
            m_strLibraryFolder.empty() ? platform::joinPath(platform::programFolder(), name) : name;
        auto result = platform::loadStringTable(path);
        if (result.table) {
            m_modules[index] = std::move(*result.table);
            continue;
        }
        Log(formatString("%s: failed to load <%s> DLL <%s>\n\t%s: %s", kCtor, szISO639_3Codes[index],
                         name.c_str(), path.c_str(), result.reason.c_str()),
            true);
    }
}

void CTranslationsManager::MakeResourceDLLName(bool debug, std::string& name, eLang language) const {
    // French in a debug set gives KTRESfraD.str, otherwise KTRESfra.str.
    name = formatString("KTRES%s%s.str", szISO639_3Codes[SlotOf(language)], debug ? "D" : "");
    if (!m_strLibraryFolder.empty())
        name = platform::joinPath(m_strLibraryFolder, name);
}

std::size_t CTranslationsManager::SlotOf(eLang language) {
    return language >= eLangEnglish && language < kLanguageCount ? static_cast<std::size_t>(language)
                                                                 : static_cast<std::size_t>(eLangNone);
}

const CTranslationsManager::Module* CTranslationsManager::ModuleOf(eLang language) const {
    const auto& module = m_modules[SlotOf(language)];
    // The pointer leads into m_modules, so it and the texts viewed through it must not outlive the
    // manager.
    return module ? &*module : nullptr;
}

std::optional<std::string_view> CTranslationsManager::AsLoaded(const std::string* text) {
    if (!text || text->empty())
        return std::nullopt;
    // One less than the limit leaves room for the terminating zero: 511 of 512.
    return platform::utf8Prefix(*text, m_dwMaxLength - 1);
}

std::optional<std::string_view> CTranslationsManager::LoadString(eLang language, DWORD id) const {
    const Module* module = ModuleOf(language);
    return AsLoaded(module && id <= m_dwMaxIDS ? module->find(id) : nullptr);
}

// Tries the language, then English, then the placeholder. If French lacks a text that English has
// as Open, text becomes Open, with the mark in front when m_bMarkFallback is set, and the result
// is still false. When English itself was asked for and lacks the id, text is left unchanged.
bool CTranslationsManager::GetTranslation(DWORD id, std::string& text, eLang language, bool quiet,
                                          bool) const {
    // Read once, so a switch by another thread cannot change the language midway through the
    // look-up.
    if (language == eLangCurrent)
        language = GetCurrentLanguage();
    bool found = false;
    if (id <= m_dwMaxIDS && ModuleOf(language)) {
        if (const auto loaded = LoadString(language, id)) {
            text = *loaded;
            found = true;
        } else if (!quiet) {
            Log(formatString("%s: not found: %u 0x%x", "CTranslationsManager::GetTranslation", id, id), true);
        }
    }
    if (m_bCheckForMissing.load(std::memory_order_relaxed) && !quiet)
        ReportMissing(id, language, true, true);
    if (found || language == eLangEnglish)
        return found;
    // The English call is quiet, so the missing text is not logged or reported twice. English
    // returns above, so the recursion is one level deep.
    if (!GetTranslation(id, text, eLangEnglish, true, false))
        text = kNoText;
    else if (m_bMarkFallback)
        text.insert(0, kFallbackMark);
    return false;
}

bool CTranslationsManager::SetCurrentLanguage(const char* caller, eLang language) {
    const std::size_t slot = SlotOf(language);
    if (!ModuleOf(language)) {
        Log(formatString("%s:%s: request for unimplemented translation <%s>", Text(caller),
                         kSetCurrentLanguage, szISO639_3Codes[slot]),
            true);
        return false;
    }
    m_langCurrent.store(language, std::memory_order_relaxed);
    Log(formatString("%s:%s: set language to %s", Text(caller), kSetCurrentLanguage, szDisplayNames[slot]),
        true);
    return true;
}

bool CTranslationsManager::SetCurrentLanguage(const char* caller, const char* isoCode) {
    const eLang language = FindLanguage(isoCode);
    // Checked here so the log shows the code as given, which the other overload could not name.
    if (language == eLangNone) {
        Log(formatString("%s:%s: unknown language: <%s>", Text(caller), kSetCurrentLanguage, Text(isoCode)),
            true);
        return false;
    }
    return SetCurrentLanguage(caller, language);
}

bool CTranslationsManager::GetDateTimeFormat(std::string& text) const {
    constexpr DWORD kDateTimeFormatId = 34212;
    return GetTranslation(kDateTimeFormatId, text, eLangCurrent, false, false);
}

void CTranslationsManager::CheckForMissing(bool enable, const char* caller) {
    m_bCheckForMissing.store(enable, std::memory_order_relaxed);
    Log(formatString("%s: check for missing translations %s", Text(caller), enable ? "enabled" : "disabled"),
        true);
}

// Scans the entries in order and returns the first id whose text matches. Entries are cut as in
// look-ups, so an overlong one matches its cut form and not its full text.
DWORD CTranslationsManager::FindTranslation(const char* text, eLang language) const {
    constexpr DWORD kNotFound = 0xFFFFFFFF;
    const Module* module = ModuleOf(language);
    if (!module || !text)
        return kNotFound;
    for (const platform::StringEntry& entry : module->entries())
        if (const auto loaded = AsLoaded(&entry.text); loaded && *loaded == text)
            return entry.id;
    return kNotFound;
}

// Switches the current language like SetCurrentLanguage but logs nothing; a language without a
// loaded table is refused.
bool CTranslationsManager::SetResourceHandle(const char* isoCode) {
    const eLang language = FindLanguage(isoCode);
    if (!ModuleOf(language))
        return false;
    m_langCurrent.store(language, std::memory_order_relaxed);
    return true;
}

const char* CTranslationsManager::Text(const char* text) {
    return text ? text : "";
}

void CTranslationsManager::Log(const std::string& text, bool stamp) const {
    if (m_pUtils)
        m_pUtils->WriteToLog(text, stamp);
}
