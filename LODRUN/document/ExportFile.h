#pragma once
// A text file written line by line for other programs to read: each line
// ends in CR LF and its columns are separated by one TAB, nothing quoted.
// A failure is kept as the file-error cause of its errno.

#include <cstdio>
#include <memory>
#include <span>
#include <string>

// The cause numbers a file error is reported with.
enum class FileErrorCause : int {
    Generic = 1,
    BadPath = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    HardIO = 10,
    DiskFull = 13,
};
[[nodiscard]] FileErrorCause FileErrorCauseOf(int err);

class ExportFile {
public:
    // Created anew: an existing file is truncated.
    explicit ExportFile(const std::string& path);
    ~ExportFile();
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    // Nothing more is written after the first failure.
    void WriteLine(std::span<const std::string> columns);
    // Flushes and closes; true when every line reached the file.
    [[nodiscard]] bool Close();

    [[nodiscard]] bool Failed() const { return m_error != 0; }
    [[nodiscard]] FileErrorCause Cause() const { return FileErrorCauseOf(m_error); }

private:
    void Put(const std::string& text);
    void KeepError();

    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> m_file;
    std::string m_line;
    int m_error = 0;
};
