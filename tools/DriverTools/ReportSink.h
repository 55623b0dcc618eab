#pragma once
// Where a driver tool's report lines go: its log file or the console. A
// tool whose log could not be opened still runs, and writes nothing. The
// first write, flush or close that fails is kept with its cause for the
// tool's end, and nothing is written after it, so that the report never
// has a hole.

#include <cstdio>
#include <string>

class ReportSink {
public:
    enum class Ownership { Borrowed, Owned };

    // what: the name the user is told, such as "the log /x/installLog.txt".
    // An owned stream is closed by the sink; null writes nothing.
    ReportSink(std::FILE* out, std::string what, Ownership ownership = Ownership::Borrowed);
    ~ReportSink();
    ReportSink(const ReportSink&) = delete;
    ReportSink& operator=(const ReportSink&) = delete;

    [[nodiscard]] bool IsOpen() const { return m_out != nullptr; }
    void Write(const std::string& text);
    void Flush();
    // Flushes; an owned stream is closed as well, and written to no more.
    void Finish();
    // The errno of the first write, flush or close that failed; 0 while all worked.
    [[nodiscard]] int FirstFailure() const { return m_failure; }
    [[nodiscard]] const std::string& What() const { return m_what; }

private:
    void Fail(int error);

    std::FILE* m_out;
    std::string m_what;
    Ownership m_ownership;
    int m_failure = 0;
};

// The exit code of a driver tool whose report or log could not be written whole.
inline constexpr int kWriteFailedExitCode = 29; // ERROR_WRITE_FAULT

// Tells the sink's failure on the error output as "<tool>: <what> cannot be
// written: <cause>"; whether there was one to tell.
bool TellWriteFailure(const ReportSink& sink, const char* tool, std::FILE* err);
