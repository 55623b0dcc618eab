#pragma once
// A program a test starts and that is gone when the test ends.

#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

class SpawnedChild {
public:
    // Started with posix_spawn; pid() is 0 when that failed.
    SpawnedChild(const std::string& path, const std::vector<std::string>& arguments);
    // A child that ends at once and stays a zombie until reaped.
    static SpawnedChild zombie();
    ~SpawnedChild();
    SpawnedChild(SpawnedChild&& other) noexcept;
    SpawnedChild(const SpawnedChild&) = delete;
    SpawnedChild& operator=(const SpawnedChild&) = delete;

    [[nodiscard]] pid_t pid() const { return m_pid; }
    // Has not ended yet.
    [[nodiscard]] bool isRunning() const;
    // Waits for its end; the signal that ended it, or 0.
    int reap();

private:
    pid_t m_pid = 0;
};

// The process has ended, is a zombie, within two seconds.
[[nodiscard]] bool waitUntilZombie(pid_t pid);

} // namespace testing_support
