/*
 * Finds the login name of the user running the process and, as a separate step, asks the database
 * for a named user's access level, turning a database error into an empty result.
 */
#include "KT_SETTINGS/database/DatabaseAccessLevel.h"

#include "common/Utility.h"
#include "database/AccessLevelCall.h"

#include <pwd.h>
#include <unistd.h>

std::string LoginName() {
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    // getpwuid_r can return 0 and still find no entry, so both are tested. The name points into
    // buffer and is copied into the returned string.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr) {
        return {};
    }
    return found->pw_name;
}

std::optional<FetchedAccessLevel> FetchAccessLevel(platform::odbc::OdbcConnection& database,
                                                   const std::string& userName) {
    try {
        CCallGetAccessLevel call(&database);
        call.m_UserName = userName;
        call.Execute();
        return FetchedAccessLevel{call.m_RETURN_VALUE, call.m_AccessLevel};
    } catch (const DbError& error) {
        LogMessage("FetchAccessLevel: failed for <" + userName + ">: " + error.m_strError, TRACE_ERROR);
        return std::nullopt;
    }
}
