/*
 * Sets up real folder trees and the environment variables that lead the tools to them, and shapes
 * report text for comparison. WindowsTree and ToolFolders export windir and XDG_CONFIG_HOME only
 * once the folders exist, and give them up in the destructor body, before their members are
 * destroyed.
 */
#include "tests/tools/ToolTestSupport.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <regex>
#include <sys/stat.h>

namespace testing_support {

TemporaryBase::TemporaryBase(const char* base) {
    if (base)
        setenv("TMPDIR", base, 1);
}

// m_base is declared first in the class, so TMPDIR is set before m_environment makes its root;
// another member order would ignore the requested base. The windir found here is kept for the
// destructor.
WindowsTree::WindowsTree(const char* base) : m_base(base), m_windir(m_environment.root().file("Windows")) {
    if (const char* previous = std::getenv("windir"))
        m_previousWindir = previous;
    for (const char* folder : {"system32/Drivers", "system32/DriverStore/FileRepository", "inf"})
        std::filesystem::create_directories(path(folder));
    setenv("windir", m_windir.c_str(), 1);
}

WindowsTree::~WindowsTree() {
    if (m_previousWindir)
        setenv("windir", m_previousWindir->c_str(), 1);
    else
        unsetenv("windir");
}

std::string WindowsTree::path(const std::string& relative) const {
    return m_windir + "/" + relative;
}

bool WindowsTree::exists(const std::string& relative) const {
    struct stat info {};
    // lstat counts a link whose target is gone as existing.
    return lstat(path(relative).c_str(), &info) == 0;
}

void WindowsTree::write(const std::string& relative, const std::string& bytes, std::time_t writeTime) const {
    std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
    writeFile(path(relative), bytes);
    // Set after the bytes, since writing them would renew the write time.
    const timespec times[2] = {{kAccessTime, 0}, {writeTime, 0}};
    utimensat(AT_FDCWD, path(relative).c_str(), times, 0);
}

void WindowsTree::makeFolder(const std::string& relative) const {
    std::filesystem::create_directories(path(relative));
}

std::string WindowsTree::outside(const std::string& relative) const {
    const std::string folder = m_environment.root().file("outside");
    std::filesystem::create_directories(folder);
    return folder + "/" + relative;
}

InstallFolder::InstallFolder() {
    std::filesystem::create_directories(drivers());
    for (const char* name : {"ftdiport", "ftdibus"}) {
        writeFile(drivers() + "/" + name + ".inf", infText(name));
        writeFile(drivers() + "/" + name + ".cat", std::string("catalogue of ") + name);
    }
}

// The VID_0403 line holds the text by which the scan of the inf folder recognises a file.
std::string InstallFolder::infText(const std::string& name) {
    return "; " + name + "\r\n[Version]\r\nSignature=\"$Windows NT$\"\r\nCatalogFile=" + name +
           ".cat\r\n\r\n[Devices]\r\n%USB\\VID_0403&PID_6001%\r\n";
}

ToolFolders::ToolFolders() {
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    std::filesystem::permissions(config.path(), std::filesystem::perms::owner_all);
}

ToolFolders::~ToolFolders() {
    unsetenv("XDG_CONFIG_HOME");
}

// The stream keeps the addresses of m_buffer and m_size, so both are declared before m_file:
// initialised after it, they would wipe what the call stored.
MemoryOutput::MemoryOutput() : m_file(open_memstream(&m_buffer, &m_size)) {}

MemoryOutput::~MemoryOutput() {
    std::fclose(m_file);
    std::free(m_buffer);
}

std::string MemoryOutput::text() const {
    // Until a flush, m_buffer and m_size may lag behind what was written.
    std::fflush(m_file);
    return std::string(m_buffer, m_size);
}

std::string withoutVaryingTimes(const std::string& report) {
    static const std::regex header(R"(^\d{4}/\d\d/\d\d \d\d:\d\d:\d\d (FTFiles|manualUninstall))",
                                   std::regex::multiline);
    // The closing bracket singles out the creation time; times followed by anything else stay in
    // the report.
    static const std::regex creation(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\])");
    return std::regex_replace(std::regex_replace(report, header, "<now> $1"), creation, "<created>]");
}

std::string scanLine(const std::string& status, const std::string& rest) {
    std::string padded = status;
    // The max keeps a longer status whole; "ignoring" gets 22 spaces.
    padded.resize(std::max<std::size_t>(padded.size(), 30), ' ');
    return "FindAndRemoveFiles: " + padded + " " + rest;
}

} // namespace testing_support
