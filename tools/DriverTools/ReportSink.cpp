#include "tools/DriverTools/ReportSink.h"

void ReportSink::Write(const std::string& text) const {
    if (m_out)
        std::fwrite(text.data(), 1, text.size(), m_out);
}

void ReportSink::Flush() const {
    if (m_out)
        std::fflush(m_out);
}
