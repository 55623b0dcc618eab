#include "platform/odbc/OdbcHandle.h"

#include "platform/odbc/DbError.h"

namespace platform::odbc {

template <SQLSMALLINT HandleType> OdbcHandle<HandleType>::OdbcHandle(SQLHANDLE parent) {
    const SQLRETURN result = SQLAllocHandle(HandleType, parent, &m_handle);
    if (!SQL_SUCCEEDED(result)) {
        m_handle = nullptr;
        if (parent == nullptr) {
            throw layerError("HY001", "The ODBC driver manager could not allocate an environment.");
        }
        // The parent holds the reason: an environment for a connection, a connection for a statement.
        throw diagnosticsError(HandleType == SQL_HANDLE_DBC ? SQL_HANDLE_ENV : SQL_HANDLE_DBC, parent,
                               result);
    }
}

template class OdbcHandle<SQL_HANDLE_ENV>;
template class OdbcHandle<SQL_HANDLE_DBC>;
template class OdbcHandle<SQL_HANDLE_STMT>;

} // namespace platform::odbc
