/*
 * Keeps numbered copies of INF files, matching them by content and not by number. Adding and
 * removing both begin by finding the copies whose bytes equal the given text, so adding twice
 * leaves one copy and removal needs no record of the number. A .pnf beside the copy stores the
 * media location.
 */
#include "platform/driverstore/InfStore.h"

#include "platform/driverstore/StoreFiles.h"
#include "platform/errors/Win32Errors.h"
#include "platform/fs/FileAttributes.h"
#include "platform/fs/FindFiles.h"
#include "platform/fs/PathPolicy.h"
#include "platform/text/StringFormat.h"

#include <optional>

namespace platform::driverstore {
namespace {

// Far more than Windows ever numbers.
constexpr int kMaxOemNumber = 9999;

// Swaps the four-character extension, so oem12.inf gives oem12.pnf; the name must end in one.
std::string pnfNameOf(const std::string& infName) {
    return infName.substr(0, infName.size() - 4) + ".pnf";
}

std::string pnfText(const std::string& mediaLocation) {
    return formatString("SourceMediaLocation=%s\n", mediaLocation.c_str());
}

// The names of the copies in the store whose bytes equal the INF's.
std::vector<std::string> copiesOf(const std::string& infFolder, const std::string& infText) {
    std::vector<std::string> names;
    const FindResult found = findFiles(joinPath(infFolder, "oem*.inf"), {NameCase::ignored, false});
    for (const FoundFile& file : found.matches) {
        std::string bytes;
        // The size from the listing is compared first, so files of another length are not read.
        // One that cannot be read counts as no copy.
        if (!file.isFolder && !file.isLink && file.size == infText.size() &&
            readWholeFile(joinPath(infFolder, file.name), bytes) == ERROR_SUCCESS && bytes == infText)
            names.push_back(file.name);
    }
    return names;
}

} // namespace

DWORD copyIntoInfStore(const std::string& infFolder, const std::string& infText,
                       const std::string& mediaLocation) {
    if (const DWORD error = makeStoreFolder(infFolder); error != ERROR_SUCCESS)
        return error;
    if (!copiesOf(infFolder, infText).empty())
        return ERROR_SUCCESS;
    for (int number = 0; number <= kMaxOemNumber; ++number) {
        const std::string name = formatString("oem%d.inf", number);
        // Creation fails if the name exists, so two processes cannot take one number. With oem0
        // and oem2 present, the new copy becomes oem1.
        const DWORD error = writeNewFile(joinPath(infFolder, name), infText);
        if (error == ERROR_FILE_EXISTS)
            continue;
        if (error != ERROR_SUCCESS)
            return error;
        // A .pnf left without its INF is stale: the new copy replaces it.
        const std::string pnf = joinPath(infFolder, pnfNameOf(name));
        (void)deleteFile(pnf);
        return writeNewFile(pnf, pnfText(mediaLocation));
    }
    // Numbers 0 to 9999 are all taken.
    return ERROR_FILE_EXISTS;
}

DWORD removeFromInfStore(const std::string& infFolder, const std::string& infText) {
    for (const std::string& name : copiesOf(infFolder, infText)) {
        if (const DWORD error = deleteFile(joinPath(infFolder, name)); error != ERROR_SUCCESS)
            return error;
        // A copy may lack its .pnf, so a missing one does not stop the removal.
        const DWORD pnfError = deleteFile(joinPath(infFolder, pnfNameOf(name)));
        if (pnfError != ERROR_SUCCESS && pnfError != ERROR_FILE_NOT_FOUND)
            return pnfError;
    }
    return ERROR_SUCCESS;
}

} // namespace platform::driverstore
