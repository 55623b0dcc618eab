#pragma once
// What the tests of the console tools share: a Windows folder tree named by
// "windir", an installation folder with its two driver packages, the
// folders of a tool run as a process, and output captured in memory.

#include "tests/support/RuntimeFolder.h"
#include "tests/support/TempFolder.h"

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>

namespace testing_support {

// The times every file of a tree gets unless a test says otherwise.
inline constexpr std::time_t kWriteTime = 1614834367;  // 2021/03/04 05:06:07 UTC
inline constexpr std::time_t kAccessTime = 1641092645; // 2022/01/02 03:04:05 UTC

// Picks the filesystem the next temporary folders go on.
struct TemporaryBase {
    explicit TemporaryBase(const char* base);
};

// A Windows folder with system32, its Drivers and DriverStore folders and
// inf, named by "windir" for the object's lifetime; local time is UTC.
class WindowsTree {
public:
    // base: where the tree is made; null for the usual temporary folder.
    explicit WindowsTree(const char* base = nullptr);
    ~WindowsTree();
    WindowsTree(const WindowsTree&) = delete;
    WindowsTree& operator=(const WindowsTree&) = delete;

    [[nodiscard]] const std::string& windir() const { return m_windir; }
    // A path below the Windows folder.
    [[nodiscard]] std::string path(const std::string& relative) const;
    [[nodiscard]] bool exists(const std::string& relative) const;
    void write(const std::string& relative, const std::string& bytes,
               std::time_t writeTime = kWriteTime) const;
    void makeFolder(const std::string& relative) const;
    // A folder of the test's own, outside the Windows folder.
    [[nodiscard]] std::string outside(const std::string& relative) const;

private:
    TemporaryBase m_base;
    IsolatedEnvironment m_environment;
    std::string m_windir;
    std::optional<std::string> m_previousWindir;
};

// An installation folder (ending in '/') whose Drivers folder holds both
// driver packages: ftdiport.inf and ftdibus.inf, each with its catalogue.
class InstallFolder {
public:
    InstallFolder();
    [[nodiscard]] std::string folder() const { return m_folder.path() + "/"; }
    [[nodiscard]] std::string drivers() const { return m_folder.path() + "/Drivers"; }
    [[nodiscard]] std::string argument() const { return "#" + folder() + "#"; }
    [[nodiscard]] std::string log() const { return readFile(folder() + "installLog.txt"); }
    [[nodiscard]] static std::string infText(const std::string& name);

private:
    TempFolder m_folder;
};

// What a tool run as a process finds: a Windows folder, an installation
// folder, its own runtime and configuration folders, and a folder for the
// files a test gives it.
class ToolFolders {
public:
    ToolFolders();
    ~ToolFolders();
    ToolFolders(const ToolFolders&) = delete;
    ToolFolders& operator=(const ToolFolders&) = delete;

    [[nodiscard]] std::string log() const { return install.folder() + "installLog.txt"; }
    [[nodiscard]] std::string regFile() const { return work.file("test.reg"); }
    [[nodiscard]] std::string output() const { return work.file("output.txt"); }
    [[nodiscard]] std::string settingsBlock() const { return work.file("settings.bin"); }

    WindowsTree tree;
    InstallFolder install;
    RuntimeFolder runtime;
    TempFolder config;
    TempFolder work;
};

// A stream whose text can be read back.
class MemoryOutput {
public:
    MemoryOutput();
    ~MemoryOutput();
    MemoryOutput(const MemoryOutput&) = delete;
    MemoryOutput& operator=(const MemoryOutput&) = delete;

    [[nodiscard]] std::FILE* file() const { return m_file; }
    [[nodiscard]] std::string text() const;

private:
    char* m_buffer = nullptr;
    std::size_t m_size = 0;
    std::FILE* m_file = nullptr;
};

// The report with the times that change from run to run replaced: the
// header's current time by "<now>", each file's creation time by "<created>".
[[nodiscard]] std::string withoutVaryingTimes(const std::string& report);

// "FindAndRemoveFiles: " with the status in its column of 30, then the rest.
[[nodiscard]] std::string scanLine(const std::string& status, const std::string& rest);

} // namespace testing_support
