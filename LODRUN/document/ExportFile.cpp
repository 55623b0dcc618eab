/*
 * Writes lines of columns through a buffered stdio stream and keeps the errno of the first
 * failure. The constructor opens the file, WriteLine builds a line in a reused string for Put, and
 * Close flushes the rest. A write error may surface only at that flush, so the result of Close
 * decides whether the file is complete.
 */
#include "LODRUN/document/ExportFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBufferBytes = 1 << 16;

} // namespace

FileErrorCause FileErrorCauseOf(int err) {
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return FileErrorCause::AccessDenied;
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
        return FileErrorCause::BadPath;
    case EMFILE:
    case ENFILE:
        return FileErrorCause::TooManyOpenFiles;
    case ENOSPC:
    case EDQUOT:
        return FileErrorCause::DiskFull;
    case EIO:
        return FileErrorCause::HardIO;
    default:
        return FileErrorCause::Generic;
    }
}

ExportFile::ExportFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        KeepError();
        return;
    }
    m_file.reset(::fdopen(fd, "wb"));
    if (!m_file) {
        // The error is kept before close, which may change errno; fd is still ours to close
        // because fdopen failed.
        KeepError();
        ::close(fd);
        return;
    }
    std::setvbuf(m_file.get(), nullptr, _IOFBF, kBufferBytes);
}

ExportFile::~ExportFile() = default;

void ExportFile::KeepError() {
    // The first failure stays. EIO stands in for errno 0, because m_error 0 means no failure.
    if (m_error == 0)
        m_error = errno != 0 ? errno : EIO;
}

void ExportFile::WriteLine(std::span<const std::string> columns) {
    m_line.clear();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            m_line += '\t';
        m_line += columns[i];
    }
    m_line += "\r\n";
    Put(m_line);
}

void ExportFile::Put(const std::string& text) {
    if (Failed())
        return;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), m_file.get()) != text.size())
        KeepError();
}

bool ExportFile::Close() {
    if (m_file) {
        errno = 0;
        if (std::fflush(m_file.get()) != 0)
            KeepError();
        errno = 0;
        // release gives up the stream first, so the destructor cannot close it twice.
        if (std::fclose(m_file.release()) != 0)
            KeepError();
    }
    return !Failed();
}
