// Writes a log as another program of the user does, and reports on standard
// output:
//   write <path> <tag> <entries> <bytes>
//       opens the log, "ready", waits until input closes, then writes the
//       entries "[<tag> <n>]" padded with x to the bytes, stamped, and ends
//       with "written <count> of <entries>", the count of true WriteToLog calls
//   fill <path> <tag> <entries> <bytes>
//       the same at once, without "ready" and the wait
//   start <path>
//       opens the log: "started", or the failure's text

#include "Varlok/CUtilities.h"
#include "Varlok/CUtilitiesException.h"
#include "tests/support/ChildCommands.h"

#include <algorithm>
#include <string>

namespace {

using namespace testing_support;

int writeEntries(CUtilities& log, const std::string& tag, int entries, std::size_t bytes) {
    int written = 0;
    for (int n = 0; n < entries; ++n) {
        std::string entry = "[" + tag + " " + std::to_string(n) + "]";
        entry.resize(std::max(bytes, entry.size()), 'x');
        written += log.WriteToLog(entry, true) ? 1 : 0;
    }
    report("written " + std::to_string(written) + " of " + std::to_string(entries));
    return 0;
}

int write(const std::string& path, const std::string& tag, int entries, std::size_t bytes) {
    CUtilities log("Main log", path.c_str(), nullptr);
    report("ready");
    holdUntilInputCloses();
    return writeEntries(log, tag, entries, bytes);
}

int fill(const std::string& path, const std::string& tag, int entries, std::size_t bytes) {
    CUtilities log("Main log", path.c_str(), nullptr);
    return writeEntries(log, tag, entries, bytes);
}

int start(const std::string& path) {
    try {
        CUtilities log("Main log", path.c_str(), nullptr);
        report("started");
    } catch (const CUtilitiesException& error) {
        report(error.what());
    }
    return 0;
}

const ChildCommand kCommands[] = {
    {"write", 4, [](const Arguments& a) { return write(a[1], a[2], std::stoi(a[3]), std::stoul(a[4])); }},
    {"fill", 4, [](const Arguments& a) { return fill(a[1], a[2], std::stoi(a[3]), std::stoul(a[4])); }},
    {"start", 1, [](const Arguments& a) { return start(a[1]); }},
};

} // namespace

int main(int argc, char** argv) {
    return runChildCommand(argc, argv, kCommands);
}
