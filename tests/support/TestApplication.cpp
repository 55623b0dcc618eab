#include "tests/support/TestApplication.h"

namespace testing_support {

TestApplication::TestApplication(std::string programName)
    : m_logPath(m_folder.file("test_log.txt")), m_programName(std::move(programName)),
      m_log(std::make_unique<CUtilities>("Main log", m_logPath.c_str(), nullptr)) {
    SetSuiteApplication(this);
}

TestApplication::~TestApplication() {
    SetSuiteApplication(nullptr);
}

} // namespace testing_support
