#pragma once
// The database exception: thrown by the ODBC layer when the driver reports an
// error, with the driver's diagnostic records collected into its texts.

#include "platform/mfc/CException.h"

#include <string>

class DbError : public CException {
public:
    DbError(short returnCode, std::string error, std::string stateNativeOrigin);

    [[nodiscard]] const char* what() const noexcept override { return m_strError.c_str(); }
    BOOL GetErrorMessage(char* buffer, UINT size, UINT* helpContext = nullptr) const override;

    short m_nRetCode;
    // The messages of every diagnostic record, one a line.
    std::string m_strError;
    // "State:%s,Native:%d,Origin:%s" of every record, one a line.
    std::string m_strStateNativeOrigin;
};

namespace platform::odbc {

// The diagnostics of an ODBC handle as a DbError. handleType is an
// SQL_HANDLE_* value.
[[nodiscard]] DbError diagnosticsError(short handleType, void* handle, short returnCode);

// An error the layer finds itself, with an SQLSTATE of its own choosing.
[[nodiscard]] DbError layerError(const char* state, const std::string& message);

// Throws the handle's diagnostics unless the return code is a success.
void checkReturn(short returnCode, short handleType, void* handle);

} // namespace platform::odbc
