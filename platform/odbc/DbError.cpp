/*
 * Turns ODBC failures into DbError exceptions. checkReturn lets successes pass and otherwise has
 * diagnosticsError gather the handle's records into two parallel texts, one line a record in each.
 * This has to happen before the handle is used again, because the next ODBC call on it discards
 * its diagnostics.
 */
#include "platform/odbc/DbError.h"

#include "platform/text/StringFormat.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstring>

DbError::DbError(short returnCode, std::string error, std::string stateNativeOrigin)
    : m_nRetCode(returnCode), m_strError(std::move(error)),
      m_strStateNativeOrigin(std::move(stateNativeOrigin)) {}

BOOL DbError::GetErrorMessage(char* buffer, UINT size, UINT* helpContext) const {
    if (helpContext != nullptr) {
        *helpContext = 0;
    }
    if (buffer == nullptr || size == 0 || m_strError.empty()) {
        return FALSE;
    }
    // A size of 0 was turned away above, so size - 1 cannot wrap. With size 8 and a longer
    // message, 7 bytes and the terminator are written.
    const std::size_t count = std::min<std::size_t>(m_strError.size(), size - 1);
    std::memcpy(buffer, m_strError.data(), count);
    buffer[count] = '\0';
    return TRUE;
}

namespace platform::odbc {

namespace {

// The driver's own message starts with the components it passed through, in brackets.
std::string originOf(const std::string& message) {
    // end moves past one closed bracket pair at a time: "[A][B]text" gives "[A][B]". A bracket
    // that is never closed ends the scan and is left out.
    std::size_t end = 0;
    while (end < message.size() && message[end] == '[') {
        const std::size_t close = message.find(']', end);
        if (close == std::string::npos) {
            break;
        }
        end = close + 1;
    }
    return message.substr(0, end);
}

} // namespace

DbError diagnosticsError(short handleType, void* handle, short returnCode) {
    std::string error;
    std::string stateNativeOrigin;
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1];
    SQLINTEGER native = 0;
    SQLCHAR message[SQL_MAX_MESSAGE_LENGTH];
    SQLSMALLINT length = 0;
    // Records count from 1, and the loop stops at the first number for which the driver has no
    // record.
    for (SQLSMALLINT record = 1; SQL_SUCCEEDED(
             SQLGetDiagRec(handleType, handle, record, state, &native, message, sizeof message, &length));
         ++record) {
        // For a message that did not fit, length is its full length, not what was stored, so it is
        // limited to what the buffer holds.
        const std::string text(reinterpret_cast<const char*>(message),
                               std::min<std::size_t>(std::max<SQLSMALLINT>(length, 0), sizeof message - 1));
        error += text;
        error += '\n';
        appendFormat(stateNativeOrigin, "State:%s,Native:%ld,Origin:%s\n",
                     reinterpret_cast<const char*>(state), static_cast<long>(native), originOf(text).c_str());
    }
    // Keeps the error text from being empty, for which GetErrorMessage would return FALSE.
    if (error.empty()) {
        error = formatString("The driver reported failure %d without diagnostics.\n", returnCode);
    }
    return DbError(returnCode, std::move(error), std::move(stateNativeOrigin));
}

DbError layerError(const char* state, const std::string& message) {
    return DbError(SQL_ERROR, message + "\n", formatString("State:%s,Native:0,Origin:\n", state));
}

void checkReturn(short returnCode, short handleType, void* handle) {
    // SQL_NO_DATA is not a success here and throws as well, so a caller that expects it must test
    // for it first.
    if (!SQL_SUCCEEDED(returnCode)) {
        throw diagnosticsError(handleType, handle, returnCode);
    }
}

} // namespace platform::odbc
