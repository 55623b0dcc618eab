/*
 * Gives registry tests a store of their own and a key handle that closes with its scope.
 * Connections are closed at both ends of a test, so that none opened for one folder serves the
 * next.
 */
#pragma once
// Points the registry store at a fresh configuration folder for one test,
// and a key that closes itself.

#include "platform/registry/Registry.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace registry_testing {

class RegistryFixture : public testing::Test {
protected:
    RegistryFixture() {
        setenv("XDG_CONFIG_HOME", m_config.path().c_str(), 1);
        platform::registry::closeAllConnections();
    }
    ~RegistryFixture() override {
        platform::registry::closeAllConnections();
        unsetenv("XDG_CONFIG_HOME");
    }

    [[nodiscard]] std::string storeFolder() const { return m_config.file("Corvantis"); }

private:
    // Destroyed after the destructor's body, so the folder outlasts the connections.
    testing_support::TempFolder m_config;
};

class ScopedKey {
public:
    ScopedKey() = default;
    ~ScopedKey() { (void)platform::registry::closeKey(m_key); }
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;

    [[nodiscard]] platform::registry::HKEY get() const { return m_key; }
    // A key already held is not closed first, so fill each object once.
    platform::registry::HKEY* out() { return &m_key; }

private:
    platform::registry::HKEY m_key = nullptr;
};

} // namespace registry_testing
