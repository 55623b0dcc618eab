/*
 * Opens a program log in the object's own temporary folder and registers the object with
 * SetSuiteApplication from construction to destruction, answering DWORD lookups from values the
 * test has set.
 */
#include "tests/support/TestApplication.h"

namespace testing_support {

// The folder is declared before the path and the log, so it exists before the log opens and
// outlives it.
TestApplication::TestApplication(std::string programName)
    : m_logPath(m_folder.file("test_log.txt")), m_programName(std::move(programName)),
      m_log(std::make_unique<CUtilities>("Main log", m_logPath.c_str(), nullptr)) {
    SetSuiteApplication(this);
}

TestApplication::~TestApplication() {
    SetSuiteApplication(nullptr);
}

DWORD TestApplication::GetDWordValue(const char* valueName, DWORD defaultValue) const {
    const auto found = m_dwordValues.find(valueName);
    return found == m_dwordValues.end() ? defaultValue : found->second;
}

} // namespace testing_support
