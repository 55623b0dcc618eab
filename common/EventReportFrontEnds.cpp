/*
 * Turns the source and message ids of a report into text and passes the report on to
 * ReportEventNoSid or ReportEventWithSid. ReportEventTagged marks the caller and goes through
 * ReportEventMsg, which picks between the two by noSid; ReportEventIds also looks up its message
 * and goes straight to ReportEventWithSid. Texts come from the application's translations manager,
 * or from a string table in the program's folder while there is no application or no manager.
 */
#include "Varlok/CTranslationsManager.h"
#include "common/EventReport.h"
#include "common/SuiteApplication.h"
#include "platform/fs/Folders.h"
#include "platform/fs/PathPolicy.h"
#include "platform/strings/StringTable.h"
#include "platform/text/StringFormat.h"

namespace {

constexpr const char* kTaggedCallerMark = "atmlD";
// The program's own texts when it has no translations: the English table beside it.
constexpr const char* kOwnStringTable = "KTRESeng.str";

// The table is loaded again on each call. A table that can't be loaded and an id it lacks both
// give an empty string.
std::string ownString(UINT id) {
    const platform::StringTableResult loaded =
        platform::loadStringTable(platform::joinPath(platform::programFolder(), kOwnStringTable));
    // text points into loaded's table, so the string is copied out before loaded goes away.
    const std::string* text = loaded.table ? loaded.table->find(id) : nullptr;
    return text != nullptr ? *text : std::string();
}

// The manager is looked up only when there is an id to translate.
std::string translatedString(UINT id) {
    SuiteApplication* application = GetSuiteApplication();
    CTranslationsManager* translations =
        application != nullptr ? application->GetTranslationsManager() : nullptr;
    if (translations == nullptr)
        return ownString(id);
    std::string text;
    // Once a manager exists the program's own table is not consulted: if the call leaves text
    // untouched, the result is empty.
    translations->GetTranslation(id, text, eLangCurrent, false, false);
    return text;
}

std::string programName() {
    if (SuiteApplication* application = GetSuiteApplication())
        return application->GetProgramName();
    // Before the program installs its services: the name of its executable.
    const auto path = platform::executablePath();
    return path ? platform::moduleName(*path) : std::string();
}

std::string sourceName(UINT sourceId) {
    return sourceId != 0 ? translatedString(sourceId) : programName();
}

} // namespace

std::string ReportEventMsg(const char* caller, UINT sourceId, DWORD errorCode, const char* message, int level,
                           WORD category, DWORD eventId, int eventLevel, DWORD rawSize, const void* rawData,
                           bool noSid) {
    const std::string source = sourceName(sourceId);
    return noSid ? ReportEventNoSid(caller, source.c_str(), errorCode, message, level, category, eventId,
                                    eventLevel, rawSize, rawData)
                 : ReportEventWithSid(caller, source.c_str(), errorCode, message, level, category, eventId,
                                      eventLevel, rawSize, rawData);
}

std::string ReportEventTagged(const char* caller, UINT sourceId, DWORD errorCode, const char* message,
                              int level, WORD category, DWORD eventId, int eventLevel, DWORD rawSize,
                              const void* rawData, bool noSid) {
    // A null caller becomes an empty prefix, as a null pointer must not reach %s; caller "Main"
    // gives "Main:atmlD".
    const std::string tagged =
        platform::formatString("%s:%s", caller != nullptr ? caller : "", kTaggedCallerMark);
    return ReportEventMsg(tagged.c_str(), sourceId, errorCode, message, level, category, eventId, eventLevel,
                          rawSize, rawData, noSid);
}

std::string ReportEventIds(const char* caller, UINT sourceId, DWORD errorCode, UINT messageId, int level,
                           WORD category, DWORD eventId, int eventLevel, DWORD rawSize, const void* rawData) {
    const std::string source = sourceName(sourceId);
    // Only a source id of 0 has a special meaning; a messageId of 0 is looked up like any other.
    const std::string message = translatedString(messageId);
    return ReportEventWithSid(caller, source.c_str(), errorCode, message.c_str(), level, category, eventId,
                              eventLevel, rawSize, rawData);
}
