/*
 * Follows a registry key to the mileage database: the program path gives the installation root,
 * the root gives the file's path, and the file is created if missing and then tested for writing.
 * Each step that fails ends the search with a result that says what went wrong. Failures of the
 * key or its value fill the message box text; failures of the file fill unusable and leave the box
 * text empty.
 */
#include "Zorelo/mileage/UserMdbPath.h"

#include "Varlok/CRegKey.h"
#include "Varlok/CUtilities.h"
#include "common/ProgramKeyFailure.h"
#include "common/Utility.h"
#include "platform/errors/Win32Errors.h"
#include "platform/fs/PathPolicy.h"
#include "platform/localdb/LocalDatabase.h"
#include "platform/localdb/PrivateFiles.h"
#include "platform/text/StringFormat.h"

#include <optional>
#include <sys/stat.h>
#include <utility>

namespace {

constexpr const char* kUserMdbPathTag = "GetUserMDBPath";
constexpr const char* kFailedOpen = "failed open LODRUN registry";
constexpr const char* kBadPath = "bad path in LODRUN registry";

UserMdbPath refused(const char* reason) {
    LogFormat(TRACE_ERROR, "%s: %s", kUserMdbPathTag, reason);
    return {false, {}, reason, {}, {}, {}};
}

UserMdbPath notWriteable(const std::string& reason) {
    LogFormat(TRACE_ERROR, "%s: mdb doesn't exist or is not writeable: <%s>", kUserMdbPathTag,
              reason.c_str());
    return {false, {}, {}, {}, reason, {}};
}

// The text before the last separator; nothing when there is none.
std::optional<std::string> beforeLastSeparator(const std::optional<std::string>& path) {
    // Applied twice to reach the root: "/opt/x/bin/program" gives "/opt/x/bin", then "/opt/x". An
    // empty optional passes through, so a path with fewer than two separators ends as nothing.
    const auto at = path ? path->rfind(platform::kPathSeparator) : std::string::npos;
    return at == std::string::npos ? std::nullopt : std::optional(path->substr(0, at));
}

bool exists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a link whose target is gone still counts as existing and no
    // database is created in its place.
    return lstat(path.c_str(), &info) == 0;
}

// The folder under a root that exists, then the file with its tables.
platform::localdb::DbStatus createWhenMissing(const std::string& root, const std::string& path) {
    if (exists(path))
        return {};
    // The root is never created here: a missing one is an error, so no new, empty database appears
    // where an installation used to be.
    if (!exists(root))
        return {platform::ERROR_PATH_NOT_FOUND, "no installation folder " + root};
    if (auto folder = platform::localdb::makePrivateFolder(platform::dirPath(path)); !folder.ok())
        return folder;
    auto created = platform::localdb::LocalDatabase::create(path);
    if (created.ok())
        LogFormat(TRACE_INFO, "%s: created mdb: %s", kUserMdbPathTag, path.c_str());
    return created;
}

} // namespace

UserMdbPath GetUserMDBPath(const char* keyPath) {
    CRegKey key;
    if (const LONG opened = key.Open(HKEY_LOCAL_MACHINE, keyPath, KEY_READ);
        opened != platform::ERROR_SUCCESS) {
        // The box keeps its text; the cause is told beside it.
        std::string cause = ProgramKeyFailure(keyPath, opened);
        LogAndTell(platform::formatString("%s: %s: %s", kUserMdbPathTag, kFailedOpen, cause.c_str()),
                   TRACE_ERROR);
        return {false, {}, kFailedOpen, std::move(cause), {}, {}};
    }
    std::string programPath;
    (void)key.QueryValue(programPath, nullptr); // a missing value is the bad path below
    const auto root = beforeLastSeparator(beforeLastSeparator(programPath));
    if (!root)
        return refused(kBadPath);

    const std::string path = platform::formatString("%s/UserData/Data.mdb", root->c_str());
    LogFormat(TRACE_INFO, "%s: attempting to open mdb: %s", kUserMdbPathTag, path.c_str());
    if (auto created = createWhenMissing(*root, path); !created.ok()) {
        UserMdbPath failed = notWriteable(created.text);
        // Creation can fail for other reasons too, so the root is looked at again and named only
        // when it is really absent.
        if (!exists(*root))
            failed.missingRoot = *root;
        return failed;
    }
    std::string reason;
    // Runs for a file that was just created as well as for one that was already there.
    if (!CUtilities::fileIsWriteable(path, reason, true))
        return notWriteable(reason);
    LogFormat(TRACE_INFO, "%s: mdb writeable - OK", kUserMdbPathTag);
    return {true, path, {}, {}, {}, {}};
}
