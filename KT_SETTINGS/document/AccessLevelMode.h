#pragma once
// The database mode that a user's access level gives.

#include "platform/WinTypes.h"

#include <optional>

// What the access-level procedure brought back.
struct FetchedAccessLevel {
    LONG returnValue = 0;
    LONG accessLevel = 0;
};

// 2 for an odd level that came with return value 0; 1 for anything else: an
// even level, a non-zero return value (an unknown user) or nothing fetched
// (a database error). The registry's mode never carries over.
[[nodiscard]] LONG ModeFromAccessLevel(const std::optional<FetchedAccessLevel>& fetched);
