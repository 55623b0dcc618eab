#pragma once
// OK in database mode: the pending note, reset and re-serialise requests,
// or else the unit's settings record, written to the server database.

#include "KT_SETTINGS/document/QuorlanConfig.h"
#include "platform/odbc/OdbcConnection.h"

#include <string>

struct DatabaseApplyResult {
    enum Outcome {
        Written,     // the record is in the database
        RequestsRan, // a reset or re-serialise ran in place of the record write
        WriteFailed, // the record write failed twice
    } outcome = Written;
    // What failed, for a failed write.
    std::string errorText;
};

// Each request is cleared once it ran. The record is marked to win over the
// unit's own settings. Throws DbError from the requests, which are not retried.
[[nodiscard]] DatabaseApplyResult ApplyToDatabase(platform::odbc::OdbcConnection& database,
                                                  CQuorlanConfig& config);
