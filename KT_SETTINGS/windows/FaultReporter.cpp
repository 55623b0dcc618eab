/*
 * Shows a fault's text in a process started for that purpose. The arguments are the switch, the
 * fault's code and its address; RunFaultReporter rebuilds a CSeException from the last two and has
 * it show its own message.
 */
#include "KT_SETTINGS/windows/FaultReporter.h"

#include "KT_SETTINGS/document/CSeException.h"
#include "KT_SETTINGS/document/SeTranslator.h"
#include "platform/ui/MessageBoxes.h"

#include <charconv>
#include <cstdio>
#include <optional>

namespace {

// "0x" and hexadecimal digits, nothing else.
template <class Number> std::optional<Number> hexNumber(const std::string& text) {
    // The prefix is checked and skipped by hand because from_chars does not accept it in base 16.
    // "0x1F" gives 31; "0x" alone, "0x1G" and a number too large for the type give nothing.
    if (!text.starts_with("0x") || text.size() == 2)
        return std::nullopt;
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data() + 2, end, value, 16);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace

int CSeException::ReportError(UINT type, UINT) const {
    std::string text;
    (void)GetErrorMessage(text);
    return platform::ui::messageBox(text, type);
}

bool IsFaultReportRequest(std::span<const std::string> arguments) {
    return !arguments.empty() && arguments.front() == kFaultReportSwitch;
}

int RunFaultReporter(std::span<const std::string> arguments) {
    // The count is tested before either argument is indexed, so a short list ends in the usage
    // line.
    const auto code = arguments.size() == 3 ? hexNumber<std::uint32_t>(arguments[1]) : std::nullopt;
    const auto address = arguments.size() == 3 ? hexNumber<std::uintptr_t>(arguments[2]) : std::nullopt;
    if (!code || !address) {
        std::fprintf(stderr, "%s: expects the fault's code and address, each as 0x and hexadecimal digits\n",
                     kFaultReportSwitch);
        return 2;
    }
    (void)CSeException(*code, *address).ReportError(MB_ICONSTOP);
    return 0;
}
