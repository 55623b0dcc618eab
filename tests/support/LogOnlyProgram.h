#pragma once
// A program's services with a log alone, so that its lines go the
// framework's way (LogMessage and its lock) into the file given.

#include "Varlok/CUtilities.h"
#include "common/SuiteApplication.h"

#include <string>

namespace testing_support {

class LogOnlyProgram final : public SuiteApplication {
public:
    LogOnlyProgram(const char* title, const std::string& logPath) : m_log(title, logPath.c_str(), nullptr) {
        SetSuiteApplication(this);
    }
    ~LogOnlyProgram() override { SetSuiteApplication(nullptr); }
    LogOnlyProgram(const LogOnlyProgram&) = delete;
    LogOnlyProgram& operator=(const LogOnlyProgram&) = delete;

    CUtilities* GetUtilities() override { return &m_log; }
    CTranslationsManager* GetTranslationsManager() override { return nullptr; }
    [[nodiscard]] std::string GetProgramName() const override { return "Zorelo"; }
    void GetAppVersion(std::string& version) const override { version = "1.0.0.0"; }

private:
    CUtilities m_log;
};

} // namespace testing_support
