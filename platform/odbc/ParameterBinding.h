#pragma once
// The driver-side buffers of a statement's parameters: inputs are taken
// from their members when bound, outputs go back to theirs once the
// statement has run. Kept alive as long as the driver may use them.

#include "platform/odbc/BoundField.h"

#include <sql.h>

#include <span>
#include <vector>

namespace platform::odbc {

class ParameterBinding {
public:
    ParameterBinding() = default;
    // Copies every input (texts cut to their length) into its buffer and
    // binds parameter n to fields[n-1]. Throws DbError.
    ParameterBinding(SQLHSTMT statement, std::span<const BoundField> fields);
    ParameterBinding(ParameterBinding&&) = default;
    ParameterBinding& operator=(ParameterBinding&&) = default;

    // Copies every output the statement set into its member; a NULL output
    // leaves the member as it was; texts hold at most their length less one.
    void applyOutputs() const;

private:
    struct Slot {
        BoundField field;
        std::vector<char> buffer;
        SQLLEN indicator = 0;
    };
    void bind(SQLHSTMT statement, SQLUSMALLINT number, Slot& slot);

    std::vector<Slot> m_slots;
};

} // namespace platform::odbc
