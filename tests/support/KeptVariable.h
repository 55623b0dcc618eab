#pragma once
// Keeps one variable of the environment as it was, for a test that changes it.

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

class KeptVariable {
public:
    explicit KeptVariable(const char* name) : m_name(name) {
        if (const char* value = std::getenv(name))
            m_value = value;
    }
    ~KeptVariable() {
        if (m_value)
            setenv(m_name, m_value->c_str(), 1);
        else
            unsetenv(m_name);
    }
    KeptVariable(const KeptVariable&) = delete;
    KeptVariable& operator=(const KeptVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_value;
};

} // namespace testing_support
