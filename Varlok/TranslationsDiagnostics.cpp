/*
 * Reports on the language string tables: which are loaded, which ids lack a translation and what
 * each table holds. It also writes a C header that numbers a fixed list of symbols. English is the
 * reference: an id counts as untranslated only where English has text for it and another language
 * does not. The range report passes each id that is not on a skip list to ReportMissing, which
 * hands each gap to ReportOneMissing to word and log.
 */
#include "Varlok/CTranslationsManager.h"

#include "Varlok/CUtilities.h"
#include "platform/clock/Clock.h"
#include "platform/errors/Win32Errors.h"
#include "platform/strings/Utf8Text.h"
#include "platform/text/StringFormat.h"
#include "resource_ids/SyncIds.h"

#include <algorithm>
#include <ctime>
#include <ostream>

using platform::appendFormat;
using platform::formatString;

namespace {

constexpr const char* kReportMissing = "ReportMissing ";
constexpr const char* kDumpModuleDetails = "DumpModuleDetails";
// Characters the module-name buffers hold, counting the terminating zero.
constexpr std::size_t kListNameCapacity = 500;
constexpr std::size_t kDumpNameCapacity = 1000;

// Ids that need no translation, as ranges; expanded below into the ascending
// list the reports walk.
struct IdRange {
    // Both ends belong to the range, so {150, 156} stands for seven ids.
    DWORD first;
    DWORD last;
};
// The ranges must stay in ascending order without overlap, because ReportMissingTranslations goes
// through the expanded list once and never steps back.
constexpr IdRange kUntranslatedRanges[] = {
    {107, 107},     {121, 121},     {123, 123},   {131, 131},   {150, 156},   {173, 194},     {196, 196},
    {198, 198},     {244, 252},     {258, 258},   {267, 273},   {289, 291},   {295, 300},     {312, 312},
    {335, 335},     {350, 350},     {352, 353},   {356, 356},   {358, 358},   {364, 367},     {369, 383},
    {389, 392},     {395, 396},     {398, 398},   {407, 408},   {414, 414},   {424, 454},     {457, 466},
    {490, 490},     {494, 498},     {500, 508},   {511, 516},   {520, 521},   {728, 729},     {735, 744},
    {825, 826},     {830, 830},     {1027, 1029}, {1074, 1074}, {1088, 1088}, {1092, 1092},   {5135, 5137},
    {5151, 5151},   {5160, 5163},   {5165, 5165}, {7002, 7002}, {7009, 7009}, {33688, 33688}, {35200, 35228},
    {36015, 36015}, {37029, 37030},
};
// The number of ids in the ranges above, to be changed together with them. A wrong total does not
// compile: either the array is overrun during constant evaluation or the assertion below fails.
constexpr std::size_t kUntranslatedCount = 226;

// The skip list, ended by 0.
constexpr auto kUntranslatedIds = [] {
    // The array starts zeroed and has one slot more than there are ids, which leaves the closing 0
    // in place.
    std::array<DWORD, kUntranslatedCount + 1> ids{};
    std::size_t next = 0;
    for (const IdRange& range : kUntranslatedRanges)
        for (DWORD id = range.first; id <= range.last; ++id)
            ids[next++] = id;
    return ids;
}();
// The highest id in the last slot and 0 right after it together show that the ranges fill the list
// exactly.
static_assert(kUntranslatedIds[kUntranslatedCount - 1] == 37030 && kUntranslatedIds[kUntranslatedCount] == 0);

// The file a table came from, cut as a buffer of the given capacity would cut it.
std::optional<std::string> ModuleFileName(const platform::StringTable& module, std::size_t capacity) {
    // A table without a path gives nothing, which the callers report as a failed name lookup.
    if (module.filePath().empty())
        return std::nullopt;
    // The capacity includes the terminating zero, so 500 leaves 499 for the name.
    return std::string(platform::utf8Prefix(module.filePath(), capacity - 1));
}

std::string localTimeText() {
    const std::time_t now = platform::clock().now();
    std::tm local{};
    localtime_r(&now, &local);
    char text[64] = {};
    std::strftime(text, sizeof text, CUtilities::szDATETIMEFORMAT(), &local);
    return text;
}

} // namespace

// The order matters: GenerateHeader numbers the names by position, so a name put in the middle
// shifts the value of those after it.
const std::array<const char*, 51> CTranslationsManager::szExtraSymbols = {
    "IDC_GROUP0",
    "IDC_STATIC_RECT",
    "IDS_DO_YOU_ACCEPT_LICENCE",
    "IDS_DECLINE_MUST_STOP",
    "IDC_GRPSELECT",
    "IDC_STATIC_PLEASE_COMPLETE",
    "IDC_STATIC_MUST_REGISTER",
    "IDC_STATIC_WILL_NOT_PASS",
    "IDC_STATIC_DATAPROT",
    "IDR_MAINFRAME_ZORELO",
    "IDR_MAINFRAME_QUORLAN",
    "IDS_KEEP_INFORMED",
    "IDS_INETOFFLINE_QUERYCONNECT",
    "IDC_STATIC_CITY",
    "IDC_STATIC_POSTCODE",
    "IDC_STATIC_COUNTY",
    "IDC_STATIC_COUNTRY",
    "IDC_STATIC_EMAIL_CONFIRM",
    "IDC_STATIC_MANUF_PRIMARY",
    "IDC_STATIC_VEHS_AT_HOUSE",
    "IDC_STATIC_ABOUT_YOU",
    "IDC_STATIC_OCCUP",
    "IDC_STATIC_AGE",
    "IDC_STATIC_MARITAL",
    "IDC_STATIC_MANUF_SECONDARY",
    "IDC_STATIC_NONMANDATORY",
    "IDC_STATIC_BE_ASSURED",
    "IDC_STATIC_MANY_NEW_FIXED",
    "IDC_GROUP_VOLUME",
    "IDC_GROUP_CONTRAST",
    "IDC_GROUP_DATETIME",
    "IDC_TIMEZONE",
    "IDC_GROUP_OTHER",
    "IDC_UNITS",
    "IDC_ST_LANG",
    "IDC_ST_POSITIONFMT",
    "IDC_GRP_COUNTRY",
    "IDC_ST_HOME_COUNTRY",
    "IDC_ST_CURRENT_COUNTRY",
    "IDC_GRP_ODO",
    "IDC_GRP_RANGE",
    "IDC_GRP_DISTANCE",
    "IDC_GRP_SPEED",
    "IDC_LBL_DBDATE",
    "IDC_LBL_COUNTRIES",
    "IDC_LBL_LOCATIONS",
    "IDS_APPTITLE_LODRUN",
    "IDS_VERSION",
    "IDS_IMPERIAL",
    "IDS_METRIC",
    "",
};

void CTranslationsManager::ListResources(std::string& text) const {
    // Replaces whatever the caller's string held; the lines after it are appended.
    text = formatString("%s: loaded ResourceDLLs:", "CTranslationsManager::ListResources");
    for (int index = 0; index < kLanguageCount; ++index) {
        const char* iso = szISO639_3Codes[index];
        const char* tried = m_strLibraryNames[index].c_str();
        const Module* module = ModuleOf(static_cast<eLang>(index));
        // Each language gets one of three entries: no table, a table with its file, or a table
        // whose file is unknown. The first and last show the library name that was tried, since
        // there is no path to show.
        if (!module)
            appendFormat(text, "\n\t%s %-20s<%s> ", iso, "unavailable", tried);
        else if (const auto path = ModuleFileName(*module, kListNameCapacity))
            appendFormat(text, "\n\t%s %-20s<%s>", iso, "loaded", path->c_str());
        else
            appendFormat(text, "\n\n\t*** %s GetModuleFileName failed <%s> ***\n", iso, tried);
    }
    text += "\n";
}

// Tells whether a translation is missing. An id without English text returns false even when it is
// logged as a design gap, so callers that count do not include it.
bool CTranslationsManager::ReportMissing(DWORD id, eLang language, bool reportDesign, bool logStyle) const {
    const auto english = LoadString(eLangEnglish, id);
    if (!english) {
        if (reportDesign)
            Log(formatString("%s: missing design translation, IDS: %u 0x%x", kReportMissing, id, id), true);
        return false;
    }
    bool reported = false;
    if (language == eLangAll) {
        for (int index = eLangDutch; index < kLanguageCount; ++index) {
            const auto other = static_cast<eLang>(index);
            // Languages without a loaded table are passed over; otherwise one absent library would
            // be reported for each id.
            if (ModuleOf(other) && !LoadString(other, id)) {
                ReportOneMissing(id, other, std::string(*english), false, logStyle);
                // Set once however many languages lack the text, so a caller counts ids and not
                // gaps.
                reported = true;
            }
        }
    } else if (!LoadString(language, id)) {
        ReportOneMissing(id, language, std::string(*english), true, logStyle);
        reported = true;
    }
    return reported;
}

// Takes the English text by value because it is altered here before it is printed.
void CTranslationsManager::ReportOneMissing(DWORD id, eLang language, std::string englishText,
                                            bool singleLanguage, bool logStyle) const {
    // One report per line: line feeds of the text become '#'.
    std::replace(englishText.begin(), englishText.end(), '\n', '#');
    // '&' marks a shortcut letter in Windows labels. "&Open\nfile" becomes "Open#file" for a
    // single language and stays "&Open#file" when several are checked.
    if (singleLanguage)
        std::erase(englishText, '&');
    if (logStyle)
        Log(formatString("%s: missing %-10s %u 0x%04x design: <%s>", kReportMissing,
                         szDisplayNames[SlotOf(language)], id, id, englishText.c_str()),
            true);
    else
        Log(formatString("%u,0x%04x,\"%s\"\n", id, id, englishText.c_str()), false);
}

DWORD CTranslationsManager::ReportMissingTranslations(DWORD firstId, DWORD lastId, eLang language) const {
    // Ids above the highest have no English text, so they are never reported.
    const DWORD last = std::min(lastId, m_dwMaxIDS);
    // Moves forward along with id, so the skip list is walked once for the whole range and not
    // searched for each id.
    const DWORD* skip = kUntranslatedIds.data();
    DWORD reported = 0;
    for (DWORD id = firstId; id <= last; ++id) {
        // Stops at the first skipped id not below this one: for id 130 it passes 107, 121 and 123
        // and rests on 131. On the closing 0 it stays put, and the ids after that are checked
        // normally.
        while (*skip != 0 && *skip < id)
            ++skip;
        if (*skip == id)
            continue;
        // Design gaps are not logged here, and missing translations come out as comma-separated
        // rows.
        if (ReportMissing(id, language, false, false))
            ++reported;
    }
    return reported;
}

void CTranslationsManager::DumpAllModuleDetails(CUtilities* log) const {
    constexpr const char* kDumpAll = "CTranslationsManager::DumpAllModuleDetails";
    if (!log)
        return;
    log->WriteToLog(formatString("%s: begin", kDumpAll), true);
    for (int index = 0; index < kLanguageCount; ++index) {
        const auto language = static_cast<eLang>(index);
        std::string name;
        // The name is worked out for each language, loaded or not, so the line also shows which
        // library belongs to a language that has no table.
        MakeResourceDLLName(m_bDebugLibraries, name, language);
        std::string line = formatString("\n\t%-12s %s ", szDisplayNames[index], name.c_str());
        // The result can be ignored because the text added to the line already tells success from
        // failure. The line is complete before it is logged in one call.
        DumpModuleDetails(ModuleOf(language), line);
        log->WriteToLog(line, false);
    }
    log->WriteToLog(formatString("%s: completed", kDumpAll), true);
}

// Appends its finding to the text and returns true only where the table's file is known.
bool CTranslationsManager::DumpModuleDetails(const Module* module, std::string& text) const {
    if (!module) {
        appendFormat(text, "%s: null instance data", kDumpModuleDetails);
        return false;
    }
    if (const auto path = ModuleFileName(*module, kDumpNameCapacity)) {
        appendFormat(text, "%s: loaded resource library: <%s>", kDumpModuleDetails, path->c_str());
        return true;
    }
    // The code is fixed, not read from the last error: an empty path is found by looking at the
    // table, not by a system call that failed.
    const DWORD error = platform::ERROR_INVALID_HANDLE;
    appendFormat(text, "%s: failed GetModuleFileName %u 0x%x", kDumpModuleDetails, error, error);
    return false;
}

void CTranslationsManager::DumpAllStrings(CUtilities* log) const {
    constexpr const char* kDumpAll = "CTranslationsManager::DumpAllStrings";
    if (!log)
        return;
    log->WriteToLog(formatString("%s: begin", kDumpAll), true);
    // A language without a table does not end the dump; DumpStrings notes it and the next one
    // follows.
    for (int index = 0; index < kLanguageCount; ++index)
        DumpStrings(static_cast<eLang>(index), log);
    log->WriteToLog(formatString("%s: completed", kDumpAll), true);
}

// The log must not be null here; DumpAllStrings checks it before calling.
bool CTranslationsManager::DumpStrings(eLang language, CUtilities* log) const {
    constexpr const char* kDumpStrings = "CTranslationsManager::DumpStrings";
    const char* name = szDisplayNames[SlotOf(language)];
    log->WriteToLog(formatString("%s: begin <%s> stringtable", kDumpStrings, name), true);
    const Module* module = ModuleOf(language);
    if (!module) {
        log->WriteToLog(": no instance data", false);
        return false;
    }
    DWORD found = 0;
    for (const platform::StringEntry& entry : module->entries()) {
        const auto text = AsLoaded(&entry.text);
        // Entries for which AsLoaded gives nothing are not printed and end up in the "not found"
        // figure.
        if (!text)
            continue;
        ++found;
        log->WriteToLog(formatString("\n\t0x%04x len: %03d %s", unsigned{entry.id},
                                     static_cast<int>(platform::utf8Length(*text)),
                                     std::string(*text).c_str()),
                        false);
    }
    // Ids are counted from 0, so there are m_dwMaxIDS + 1 possible ones: with a highest id of 9
    // and 4 texts found, 6 are not found.
    log->WriteToLog(formatString("%s: completed <%s> stringtable: found: %u, not found: %u", kDumpStrings,
                                 name, found, m_dwMaxIDS + 1 - found),
                    true);
    return true;
}

void CTranslationsManager::ReportSymbols(const char* caller, CUtilities* log) {
    // Both values reported here are compiled in; neither is looked up in a loaded table.
    constexpr DWORD kAutoMaxIdsValue = 37009;
    if (!log)
        return;
    log->WriteToLog(
        formatString("%s: %s:%sIDS_AUTO_MAXIDSVALUE:      %u 0x%x%sIDR_MAINFRAME_ZORELO:      %u 0x%x",
                     "ReportSymbols", Text(caller), "\n\t", kAutoMaxIdsValue, kAutoMaxIdsValue, "\n\t",
                     saplow::ids::IDR_MAINFRAME_ZORELO, saplow::ids::IDR_MAINFRAME_ZORELO),
        true);
}

bool CTranslationsManager::GenerateHeader([[maybe_unused]] const char* caller, std::ostream& file,
                                          const std::string& fileName, DWORD firstValue) {
    // Read once, so the opening and closing lines of the output carry the same time.
    const std::string now = localTimeText();
    // Opens an include guard that the #endif in the closing text ends, so the two texts must be
    // changed together.
    file << formatString("// %s begin generated output, starting: %u 0x%x <%s>\n\n"
                         "#if !defined ( _extra_symbols_h_ )\n"
                         "\t//\t#include <rc2\\extraSymbols_HARDCODED.h\n\n"
                         "\t#define _extra_symbols_h_\n\n",
                         now.c_str(), firstValue, firstValue, fileName.c_str())
         << std::flush;
    // Names get consecutive values: starting at 1000, IDC_GROUP0 becomes 1000 (0x03e8) and
    // IDC_STATIC_RECT 1001.
    DWORD value = firstValue;
    for (const char* name : szExtraSymbols) {
        if (!*name)
            break;
        file << formatString("\t#define %-30s %10u  /* 0x%04x */\n", name, value, value);
        ++value;
    }
    file << std::flush;
    file << formatString("\n\n\t// }\n\n#endif\n\n\n// %s end generated output <%s>\n", now.c_str(),
                         fileName.c_str())
         << std::flush;
    // A stream that has failed stays failed, so this one check covers the writes above as well.
    // The final flush comes before it, so that an error in passing on buffered text shows too.
    return file.good();
}
