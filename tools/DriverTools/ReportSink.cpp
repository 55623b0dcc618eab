/*
 * Writes report text to a C stream and keeps the errno of the first operation that failed, after
 * which Write and Flush do nothing. Finish has to come before the failure is asked for, since
 * buffered text may fail only then.
 */
#include "tools/DriverTools/ReportSink.h"

#include "platform/console/UnwrittenOutput.h"

#include <cerrno>
#include <utility>

ReportSink::ReportSink(std::FILE* out, std::string what, Ownership ownership)
    : m_out(out), m_what(std::move(what)), m_ownership(ownership) {}

ReportSink::~ReportSink() {
    // Only where the run never came to its end: nobody is left to tell.
    if (m_out && m_ownership == Ownership::Owned)
        (void)std::fclose(m_out);
}

// A failure that left errno at 0 is kept as EIO, because 0 stands for no failure.
void ReportSink::Fail(int error) {
    if (m_failure == 0)
        m_failure = error != 0 ? error : EIO;
}

void ReportSink::Write(const std::string& text) {
    if (!m_out || m_failure != 0)
        return;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), m_out) != text.size())
        Fail(errno);
}

void ReportSink::Flush() {
    if (!m_out || m_failure != 0)
        return;
    errno = 0;
    if (std::fflush(m_out) != 0)
        Fail(errno);
}

void ReportSink::Finish() {
    Flush();
    if (!m_out || m_ownership != Ownership::Owned)
        return;
    // Cleared before the close, so that the destructor cannot close the stream again.
    std::FILE* closing = std::exchange(m_out, nullptr);
    errno = 0;
    if (std::fclose(closing) != 0)
        Fail(errno);
}

bool TellWriteFailure(const ReportSink& sink, const char* tool, std::FILE* err) {
    if (sink.FirstFailure() == 0)
        return false;
    platform::console::tellUnwritten(tool, sink.What(), sink.FirstFailure(), err);
    return true;
}
