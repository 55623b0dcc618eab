/*
 * Moves one log file path between memory and the user's registry key, and prepares the folder
 * meant to hold the log. The constructor settles m_strDataFolder first, since SetDefaults builds
 * the log path from it. m_bValid gates the rest: while it is false, Read and Write fail without
 * touching the registry.
 */
#include "Varlok/CKTRegistryUser.h"

#include "Varlok/CUtilities.h"

#include "platform/fs/Folders.h"
#include "platform/fs/PathPolicy.h"
#include "platform/text/StringFormat.h"

#include <algorithm>

namespace {

constexpr const char* kAppLogValue = "AppLogFile";

} // namespace

CKTRegistryUser::CKTRegistryUser(bool createIfMissing, const char* leaf, int promptWidth, int valueWidth)
    : CKTRegistry(createIfMissing, HKEY_CURRENT_USER, "HKEY_CURRENT_USER", leaf, promptWidth, valueWidth) {
    // When the base is not valid, no folder is made and m_strDataFolder stays empty.
    if (m_bValid)
        m_bValid = MakeDataFolder();
}

bool CKTRegistryUser::MakeDataFolder() {
    const std::string appData = platform::appDataFolder();
    if (appData.empty())
        return false;
    const std::string suiteFolder = platform::joinPath(appData, "Corvantis");
    // A leaf naming subkeys names subfolders.
    std::string leafFolder = getLeafKey();
    // With the leaf Tools\Editor the data folder is Editor inside Tools inside the suite folder.
    std::replace(leafFolder.begin(), leafFolder.end(), '\\', platform::kPathSeparator);
    m_strDataFolder = platform::joinPath(suiteFolder, leafFolder);

    std::string message;
    // The suite folder comes first because the leaf's folder lies in it; if it fails, the second
    // check is skipped.
    const bool made = CUtilities::DirectoryExists(suiteFolder, message, true) &&
                      CUtilities::DirectoryExists(m_strDataFolder, message, true);
    if (!message.empty())
        AppendStatus(message);
    return made;
}

bool CKTRegistryUser::SetDefaults() {
    CKTRegistry::SetDefaults();
    m_strAppLogFile = platform::formatString("%s/applog.txt", m_strDataFolder.c_str());
    return true;
}

bool CKTRegistryUser::Read() {
    return m_bValid && ReadKey(m_strAppLogFile, kAppLogValue);
}

bool CKTRegistryUser::Write() {
    return m_bValid && WriteKey(m_strAppLogFile, kAppLogValue);
}

bool CKTRegistryUser::Validate() {
    if (!CKTRegistry::Validate())
        return false;
    platform::appendFormat(m_strValidationReport, "\n\n%s : ", "CKTRegistryUser::Validate");
    // A blank path also clears m_bValid, so later Read and Write calls are refused.
    if (m_strAppLogFile.empty()) {
        m_strValidationReport += "\n\nAppLogFile is blank\n\n";
        m_bValid = false;
    }
    m_strValidationReport += m_bValid ? "OK" : "** FAIL **";
    return m_bValid;
}

std::string CKTRegistryUser::DumpString(const char* indent) const {
    return CKTRegistry::DumpString(indent) + DumpStringBegin(indent, "CKTRegistryUser") +
           DumpStringAppend(indent, "Application log filename", m_strAppLogFile.c_str(), false) +
           DumpStringAppend(indent, "Application data folder", m_strDataFolder.c_str(), false) +
           DumpStringEnd(indent);
}
