#pragma once
// What the shell's tests share: a registry of the test's own, the running
// program's log at the most detailed level, and typed access to the values
// of one key.

#include "Varlok/CRegKey.h"
#include "common/Utility.h"
#include "platform/registry/Registry.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace shell_testing {

class ShellFixture : public testing::Test {
protected:
    ShellFixture() : m_previousLevel(CurrentTraceLevel()) {
        setenv("XDG_CONFIG_HOME", m_config.path().c_str(), 1);
        platform::registry::closeAllConnections();
        StoreTraceLevel(TRACE_DEBUG4);
    }
    ~ShellFixture() override {
        StoreTraceLevel(m_previousLevel);
        platform::registry::closeAllConnections();
        unsetenv("XDG_CONFIG_HOME");
    }

    static void setString(const char* keyPath, const char* name, const std::string& text) {
        CRegKey key;
        ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, keyPath, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr), 0);
        ASSERT_EQ(key.SetValue(text, name), 0);
    }
    // Stored without its terminator: a later write of the value would add one.
    static void setBareString(const char* keyPath, const char* name, const std::string& text) {
        CRegKey key;
        ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, keyPath, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr), 0);
        ASSERT_EQ(platform::registry::setValue(key, name, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                                               static_cast<DWORD>(text.size())),
                  0);
    }
    static void setDword(const char* keyPath, const char* name, DWORD value) {
        CRegKey key;
        ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, keyPath, nullptr, 0, KEY_ALL_ACCESS, nullptr, nullptr), 0);
        ASSERT_EQ(key.SetValue(value, name), 0);
    }
    [[nodiscard]] static std::optional<std::string> stringOf(const char* keyPath, const char* name) {
        CRegKey key;
        std::string text;
        if (key.Open(HKEY_LOCAL_MACHINE, keyPath, KEY_READ) != 0 || key.QueryValue(text, name) != 0)
            return std::nullopt;
        return text;
    }
    [[nodiscard]] static std::optional<DWORD> dwordOf(const char* keyPath, const char* name) {
        CRegKey key;
        DWORD value = 0;
        if (key.Open(HKEY_LOCAL_MACHINE, keyPath, KEY_READ) != 0 || key.QueryValue(value, name) != 0)
            return std::nullopt;
        return value;
    }
    // Bytes the value holds, terminator included; 0 when it is missing.
    [[nodiscard]] static DWORD storedSize(const char* keyPath, const char* name) {
        CRegKey key;
        DWORD size = 0;
        if (key.Open(HKEY_LOCAL_MACHINE, keyPath, KEY_READ) != 0 ||
            platform::registry::queryValue(key, name, nullptr, nullptr, &size) != 0)
            return 0;
        return size;
    }

    // What was logged since the last call.
    [[nodiscard]] std::string takeLog() {
        const std::string text = program.logText();
        const std::string fresh = text.substr(std::min(m_logRead, text.size()));
        m_logRead = text.size();
        return fresh;
    }

    testing_support::TestApplication program;

private:
    testing_support::TempFolder m_config;
    int m_previousLevel;
    std::size_t m_logRead = 0;
};

} // namespace shell_testing
