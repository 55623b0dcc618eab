#pragma once
// Where a driver tool's report lines go: its log file or the console. A
// tool whose log could not be opened still runs, and writes nothing.

#include <cstdio>
#include <string>

class ReportSink {
public:
    // Not owned; null writes nothing.
    explicit ReportSink(std::FILE* out) : m_out(out) {}

    void Write(const std::string& text) const;
    void Flush() const;

private:
    std::FILE* m_out;
};
