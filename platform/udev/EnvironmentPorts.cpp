/*
 * Turns the text of the environment variable into presented ports and serves them as a source
 * whose list stays fixed. Parsing cuts the text into entries, checks each against a table of rules
 * and against the ports accepted so far, and returns ports and refusals side by side. The source
 * raises its signal once, on construction, and the first taking of changes hands out one arrival
 * per port.
 */
#include "platform/udev/EnvironmentPorts.h"

#include "platform/errors/Win32Errors.h"
#include "platform/text/StringFormat.h"

#include <algorithm>
#include <utility>

namespace platform::udev {
namespace {

constexpr char kEntrySeparator = ';';
constexpr char kPathSeparator = '=';
// A named port stands for the device's own USB serial converter, so that the
// program treats it as it treats the real one.
constexpr const char* kPresentedVendorId = "0403";
constexpr const char* kPresentedProductId = "6001";

// The views point into the parsed text, so an entry must not outlive it.
struct Entry {
    bool hasSeparator = false;
    std::string_view path;
    std::string_view description;
};

struct EntryRule {
    const char* refusal;
    bool (*refuses)(const Entry& entry);
};

// Order matters: the first rule that refuses gives the message, and the check for an absolute path
// calls front(), which needs the non-empty path the rule before it ensures.
constexpr EntryRule kEntryRules[] = {
    {"no '=' between device path and description", [](const Entry& entry) { return !entry.hasSeparator; }},
    {"no device path", [](const Entry& entry) { return entry.path.empty(); }},
    {"the device path is not absolute", [](const Entry& entry) { return entry.path.front() != '/'; }},
    {"no description", [](const Entry& entry) { return entry.description.empty(); }},
};

// Splits at the first '=' alone, so "/dev/pts/7=A=B" gives the path "/dev/pts/7" and the
// description "A=B".
Entry splitEntry(std::string_view text) {
    const size_t separator = text.find(kPathSeparator);
    if (separator == std::string_view::npos)
        return {false, text, {}};
    return {true, text.substr(0, separator), text.substr(separator + 1)};
}

// Null means accepted. A path counts as repeated only against accepted ports, so a refused entry
// does not reserve its path.
const char* refusalOf(const Entry& entry, const std::vector<PortInfo>& accepted) {
    for (const EntryRule& rule : kEntryRules) {
        if (rule.refuses(entry))
            return rule.refusal;
    }
    const bool repeated = std::any_of(accepted.begin(), accepted.end(),
                                      [&](const PortInfo& port) { return port.path == entry.path; });
    return repeated ? "the device path is named a second time" : nullptr;
}

PortInfo presentedPort(const Entry& entry) {
    PortInfo port;
    port.path = entry.path;
    port.vendorId = kPresentedVendorId;
    port.productId = kPresentedProductId;
    port.description = entry.description;
    return port;
}

} // namespace

EnvironmentPorts parseEnvironmentPorts(std::string_view text) {
    EnvironmentPorts parsed;
    size_t entryNumber = 0;
    while (!text.empty()) {
        const size_t end = std::min(text.find(kEntrySeparator), text.size());
        const std::string_view entryText = text.substr(0, end);
        // Drops the entry and its separator: "a;b" loses two characters, then the last entry, "b",
        // just one, as min keeps the prefix within the text.
        text.remove_prefix(std::min(end + 1, text.size()));
        // Counted before empty entries are skipped, so in ";x" the refused entry is number 2.
        ++entryNumber;
        if (entryText.empty())
            continue;
        const Entry entry = splitEntry(entryText);
        if (const char* refusal = refusalOf(entry, parsed.ports)) {
            parsed.refusals.push_back(formatString("%s entry %zu \"%.*s\" refused: %s", kPortsVariable,
                                                   entryNumber, static_cast<int>(entryText.size()),
                                                   entryText.data(), refusal));
            continue;
        }
        parsed.ports.push_back(presentedPort(entry));
    }
    return parsed;
}

EnvironmentPortSource::EnvironmentPortSource(std::vector<PortInfo> ports) : m_ports(std::move(ports)) {
    if (!m_ports.empty())
        m_signal.raise();
}

DWORD EnvironmentPortSource::listPorts(std::vector<PortInfo>& ports) {
    ports.insert(ports.end(), m_ports.begin(), m_ports.end());
    return ERROR_SUCCESS;
}

std::vector<PortChange> EnvironmentPortSource::takeChanges() {
    std::vector<PortChange> changes;
    m_signal.clear();
    // The exchange yields the old flag: false on the first call, which goes on to report, and true
    // on later ones.
    if (std::exchange(m_arrivalsTaken, true))
        return changes;
    for (const PortInfo& port : m_ports)
        changes.push_back({DBT_DEVICEARRIVAL, port});
    return changes;
}

} // namespace platform::udev
