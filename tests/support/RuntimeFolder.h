#pragma once
// Points XDG_RUNTIME_DIR at a fresh folder for the lifetime of the object, so
// that the named objects of one test (and of the helpers it starts) meet
// nobody else's.

#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

class RuntimeFolder {
public:
    RuntimeFolder() {
        if (const char* previous = std::getenv("XDG_RUNTIME_DIR"))
            m_previous = previous;
        setenv("XDG_RUNTIME_DIR", m_folder.path().c_str(), 1);
    }
    ~RuntimeFolder() {
        if (m_previous)
            setenv("XDG_RUNTIME_DIR", m_previous->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }
    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

    [[nodiscard]] const std::string& path() const { return m_folder.path(); }
    // Where the named objects themselves live.
    [[nodiscard]] std::string objectFolder() const { return m_folder.path() + "/corvantis"; }

private:
    TempFolder m_folder;
    std::optional<std::string> m_previous;
};

} // namespace testing_support
