#pragma once
// A program with a log of its own, so that device routines log into a file
// the test can read instead of reporting a missing log.

#include "Varlok/CUtilities.h"
#include "common/SuiteApplication.h"
#include "common/Utility.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace device_testing {

class TestProgram final : public SuiteApplication {
public:
    explicit TestProgram(const std::string& logPath) : m_log("Device link tests", logPath.c_str(), nullptr) {
        SetSuiteApplication(this);
    }
    ~TestProgram() override { SetSuiteApplication(nullptr); }
    TestProgram(const TestProgram&) = delete;
    TestProgram& operator=(const TestProgram&) = delete;

    CUtilities* GetUtilities() override { return &m_log; }
    CTranslationsManager* GetTranslationsManager() override { return nullptr; }
    [[nodiscard]] std::string GetProgramName() const override { return "Zorelo"; }
    void GetAppVersion(std::string& version) const override { version = "1.0.0.0"; }

private:
    CUtilities m_log;
};

// Every level written, the previous level restored afterwards.
class ProgramLogFixture : public testing::Test {
protected:
    ProgramLogFixture() { StoreTraceLevel(TRACE_DEBUG4); }
    ~ProgramLogFixture() override { StoreTraceLevel(m_previousLevel); }

    // What was logged since the last call.
    std::string takeLog() {
        const std::string whole = testing_support::readFile(m_logPath);
        std::string fresh = whole.substr(m_logRead);
        m_logRead = whole.size();
        return fresh;
    }

private:
    int m_previousLevel = CurrentTraceLevel();
    testing_support::TempFolder m_folder;
    std::string m_logPath = m_folder.file("device_log.txt");
    TestProgram m_program{m_logPath};
    size_t m_logRead = testing_support::readFile(m_logPath).size();
};

} // namespace device_testing
