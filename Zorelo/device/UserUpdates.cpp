/*
 * Asks the device for one user update after another with a single prebuilt frame, hands each
 * answer to the database and reports the outcome through the notice hook. The remaining functions
 * pass on database texts as events and set a unit's delete flag, with a notice only when that
 * fails.
 */
#include "Zorelo/device/UserUpdates.h"

#include "Zorelo/device/CommandEvents.h"
#include "Zorelo/device/NoticeHook.h"
#include "Zorelo/device/RequestExchange.h"
#include "Zorelo/frames/RequestCodes.h"
#include "common/EventReport.h"
#include "common/Utility.h"
#include "platform/text/StringFormat.h"

namespace {

// Shared by both public reports, which differ only in routine name and severity.
void reportDatabase(const char* callerIdent, const char* routine, int severity, const std::string& text) {
    const std::string caller = platform::formatString("%s:%s", callerIdent, routine);
    ReportEventMsg(caller.c_str(), 0, 0, text.c_str(), severity, 0, EVENT_DATABASE_ACTION,
                   CurrentEventLevel(), 0, nullptr, true);
}

} // namespace

bool GetTorvaIIUpdates(ServerDatabaseAccess& database, const SendContext& context, IoWaitRecord* waitRecord) {
    const auto frame = BuildRequestFrame(REQ_GET_NEXT_USER_UPDATE, {}, false);
    // Without a frame nothing is sent and no notice is given.
    if (!frame)
        return false;
    const SendContext exchange = WithIdent(context, "GetTorvaIIUpdates");
    DWORD stored = 0;
    DWORD failed = 0;
    bool readFailed = false;
    while (CanRun(*context.canRun)) {
        std::vector<BYTE> answer;
        if (!scarvld(*frame, exchange, answer, kAnyAnswerType, nullptr)) {
            readFailed = true;
            break;
        }
        // An empty answer is the sign that no update is left.
        if (answer.empty())
            break;
        // A failed store is only counted; the loop goes on to the next update.
        ++(database.StoreUserUpdate(answer) ? stored : failed);
    }
    // After a failed read the notice carries no counts, even if some updates were stored by then.
    NoticeHook(waitRecord,
               readFailed ? std::string("User updates routine failed")
                          : platform::formatString(
                                "Number of user locations: %u \r\nNumber of failed user locations: %u\r\n",
                                stored, failed));
    return !readFailed;
}

void ReportDbAction(const char* callerIdent, const std::string& databaseText) {
    reportDatabase(callerIdent, "ReportDbAction", TRACE_INFO, databaseText);
}

void ReportDbError(const char* callerIdent, const std::string& databaseText) {
    reportDatabase(callerIdent, "ReportDbError", TRACE_ERROR, databaseText);
}

bool SetForceToDeleteDatabase(DWORD unitSerialNumber, ServerDatabaseAccess& database,
                              IoWaitRecord* waitRecord) {
    if (database.SetForceToDeleteDatabase(unitSerialNumber))
        return true;
    NoticeHook(waitRecord, "ForceToDownload flag set error");
    return false;
}
