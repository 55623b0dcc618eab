#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testing_support {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvantis-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    // By its real path, which is what the kernel names back (/proc, getcwd)
    // where TMPDIR is reached through a link.
    m_path = std::filesystem::canonical(pattern).string();
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Read-only leftovers must not stop the clean-up.
    for (auto& entry : std::filesystem::recursive_directory_iterator(m_path, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

IsolatedEnvironment::IsolatedEnvironment() {
    setenv("TMPDIR", m_root.path().c_str(), 1);
    setenv("TZ", "UTC", 1);
    tzset();
}

IsolatedEnvironment::~IsolatedEnvironment() {
    unsetenv("TMPDIR");
}

} // namespace testing_support
