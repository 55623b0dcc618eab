/*
 * Copies the English table from the program's folder into a temporary one, adds a file per further
 * language, and builds a translations manager on that folder.
 */
#include "tests/Varlok/LanguageTables.h"

#include "platform/fs/Folders.h"
#include "platform/fs/PathPolicy.h"

namespace testing_support {

LanguageTables::LanguageTables(const std::map<std::string, std::string>& otherTables, CUtilities* log) {
    writeFile(m_folder.file("KTRESeng.str"),
              readFile(platform::joinPath(platform::programFolder(), "KTRESeng.str")));
    // The code "nld" gives "KTRESnld.str".
    for (const auto& [code, table] : otherTables)
        writeFile(m_folder.file("KTRES" + code + ".str"), table);
    m_manager = std::make_unique<CTranslationsManager>(true, m_folder.path().c_str(), false, log, eLangAll);
}

} // namespace testing_support
