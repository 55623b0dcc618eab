// torva-sim: the simulated device on a pseudo-terminal.

#include "sim/common/CommandLine.h"
#include "sim/common/TerminationWait.h"
#include "sim/device/PtyDevice.h"

#include <cstdio>

// Exits with 2 for a bad command line, 1 when the device cannot start and 0 otherwise. Problems go
// to stderr, which leaves stdout to the help or to the path and the final counts.
int main(int argc, char** argv) {
    sim::TerminationWait termination;
    const auto args = sim::argumentsOf(argc, argv);
    auto parsed = sim::parseTorvaSimCommandLine(args);
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "torva-sim: %s\n%s", problem->c_str(), sim::torvaSimUsage().c_str());
        return 2;
    }
    const auto& line = std::get<sim::TorvaSimCommandLine>(parsed);
    if (line.showHelp) {
        std::fputs(sim::torvaSimUsage().c_str(), stdout);
        return 0;
    }
    std::string error;
    auto device = sim::PtyDevice::start(line.device, error);
    if (!device) {
        std::fprintf(stderr, "torva-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", device->slavePath().c_str());
    // Stdout into a pipe is fully buffered, so without the flush a program waiting for the path
    // would not get it while this one waits below.
    std::fflush(stdout);
    termination.wait(line.exitOnStdinEof);
    // What the device holds at the end, for whoever started it.
    const sim::DeviceContent content = device->content();
    std::printf("locations: %zu\nreboots: %d\n", content.locations.size(), content.reboots);
    return 0;
}
