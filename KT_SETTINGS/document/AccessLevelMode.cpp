/*
 * Maps the fetched access level to database mode 1 or 2 by its parity.
 */
#include "KT_SETTINGS/document/AccessLevelMode.h"

namespace {

constexpr LONG kLowerDatabaseMode = 1;
constexpr LONG kHigherDatabaseMode = 2;

} // namespace

LONG ModeFromAccessLevel(const std::optional<FetchedAccessLevel>& fetched) {
    // Comparing the remainder with 0 also handles negative levels: -3 % 2 is -1, still odd.
    if (!fetched || fetched->returnValue != 0 || fetched->accessLevel % 2 == 0) {
        return kLowerDatabaseMode;
    }
    return kHigherDatabaseMode;
}
