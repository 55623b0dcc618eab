#pragma once
// Local time is London's, with its summer hour, while the object lives.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace device_testing {

class LondonTime {
public:
    LondonTime() {
        if (const char* zone = std::getenv("TZ"))
            m_previousZone = zone;
        setenv("TZ", "Europe/London", 1);
        tzset();
    }
    ~LondonTime() {
        if (m_previousZone)
            setenv("TZ", m_previousZone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    LondonTime(const LondonTime&) = delete;
    LondonTime& operator=(const LondonTime&) = delete;

private:
    std::optional<std::string> m_previousZone;
};

} // namespace device_testing
