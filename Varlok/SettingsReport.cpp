/*
 * Formats the rule and the prompt-and-value lines of a report as strings, with the column widths
 * passed as printf arguments.
 */
#include "Varlok/SettingsReport.h"

#include "platform/text/StringFormat.h"

std::string ReportRule(const char* indent) {
    return platform::formatString("\n%s----------------------------------------\n", indent);
}

std::string ReportLine(const char* indent, int promptWidth, const char* prompt, int valueWidth,
                       const char* value) {
    // Widths pad but do not cut: "Port" in 6 and "25" in 4 give "  Port : 25  ", while a longer
    // value makes the line longer.
    return platform::formatString("%s%*s : %-*s\n", indent, promptWidth, prompt, valueWidth, value);
}

std::string ReportLine(const char* indent, int promptWidth, const char* prompt, int valueWidth, long value) {
    return platform::formatString("%s%*s : %-*ld\n", indent, promptWidth, prompt, valueWidth, value);
}
