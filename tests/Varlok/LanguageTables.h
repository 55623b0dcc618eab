#pragma once
// Translations for tests of the windows: the suite's own English table and
// further languages as the test writes them, in a folder of their own.

#include "Varlok/CTranslationsManager.h"
#include "tests/support/TempFolder.h"

#include <map>
#include <memory>
#include <string>

namespace testing_support {

class LanguageTables {
public:
    // Each table by its language code ("nld"), as "id<TAB>text" lines.
    explicit LanguageTables(const std::map<std::string, std::string>& otherTables = {},
                            CUtilities* log = nullptr);

    [[nodiscard]] CTranslationsManager& manager() { return *m_manager; }

private:
    TempFolder m_folder;
    std::unique_ptr<CTranslationsManager> m_manager;
};

} // namespace testing_support
