/*
 * Turns command-line words, or options filled in by code, into a working DeviceCore. One table
 * ties each option name to its help text and to a setter that writes into the options object;
 * parsing applies the table, then checks the options against each other. Setters and checks share
 * a convention: an empty Problem means success, a text says what is wrong. Building checks again,
 * opens the settings and the frame log, and makes the content. The announcement, silence and
 * pacing options are not passed to the core.
 */
#include "sim/device/DeviceOptions.h"

#include "sim/common/CommandLine.h"

#include <array>
#include <limits>

namespace sim {

namespace {

using Problem = std::optional<std::string>;

// The largest number that fits 24 bits, 16777215; it binds the older type only.
constexpr std::uint32_t kOlderSerialLimit = 0xFFFFFF;
// Shared by the options given in milliseconds. The default silence time-out is exactly this long,
// so a lower limit would refuse that default when it is typed out.
constexpr std::uint64_t kLongestDelayMs = 60'000;
// A log of a few megabytes fits one answer; the device numbers waypoints in a byte.
constexpr std::uint64_t kMostMileagePoints = 500'000;
constexpr std::uint64_t kMostWaypoints = 255;
constexpr int kFirstLogYear = 2000;
constexpr int kLastLogYear = 2060;

// Parses and checks the range before it writes, so a bad value leaves the target as it was. The
// cast does not check again, so max must fit the target's type: with a max of 300 and a
// std::uint8_t target, 300 would be stored as 44.
Problem setNumber(std::string_view value, std::uint64_t max, auto& target) {
    auto number = parseNumber(value, max);
    if (!number)
        return "not a number up to " + std::to_string(max);
    target = static_cast<std::remove_reference_t<decltype(target)>>(*number);
    return std::nullopt;
}

Problem setMilliseconds(std::string_view value, std::chrono::milliseconds& target) {
    std::uint64_t ms = 0;
    if (auto problem = setNumber(value, kLongestDelayMs, ms))
        return problem;
    target = std::chrono::milliseconds(ms);
    return std::nullopt;
}

Problem setCountdown(std::string_view value, Countdown& target) {
    auto countdown = parseCountdown(value);
    if (!countdown)
        return "\"all\" or a count of requests";
    target = *countdown;
    return std::nullopt;
}

// "MAJOR.MINOR", each one hex digit's worth (0 to 15).
Problem setFirmware(std::string_view value, DeviceDetails& details) {
    // "3.4" splits into 3 and 4. The limit of 15 matches detailsBody, which packs each number into
    // four bits.
    const auto dot = value.find('.');
    if (dot == std::string_view::npos)
        return "MAJOR.MINOR";
    if (setNumber(value.substr(0, dot), 15, details.firmwareMajor) ||
        setNumber(value.substr(dot + 1), 15, details.firmwareMinor))
        return "MAJOR.MINOR, each from 0 to 15";
    return std::nullopt;
}

// Refuses an empty list, because the garbage fault would then use up its count without showing
// anything on the line.
Problem setGarbage(std::string_view value, FaultPlan& faults) {
    auto bytes = parseHex(value);
    if (!bytes || bytes->empty())
        return "hex bytes such as \"13 37\"";
    faults.garbageBytes = *bytes;
    return std::nullopt;
}

// The packed dates hold years up to 2063; a long log runs on for a few years.
Problem setYear(std::string_view value, int& year) {
    // Read into a temporary first, so that a year too early is refused before the target changes:
    // 1999 passes setNumber and fails the check after it.
    std::uint64_t number = 0;
    if (auto problem = setNumber(value, kLastLogYear, number))
        return problem;
    if (number < kFirstLogYear)
        return "a year from 2000 to 2060";
    year = static_cast<int>(number);
    return std::nullopt;
}

// Takes any text, the empty one too; for the settings file that means a block kept in memory only.
Problem setText(std::string_view value, std::string& target) {
    target = value;
    return std::nullopt;
}

Problem flag(bool& target) {
    target = true;
    return std::nullopt;
}

// The setters refer to the fields of line, so it must outlive the table. Each setter judges its
// value alone; rules that join several options wait for checkOptions, because the options may come
// in any order. The defaults named in the help texts are typed by hand and must be kept equal to
// the initial values in the option structs.
std::vector<CommandOption> optionTable(TorvaSimCommandLine& line) {
    DeviceOptions& d = line.device;
    FaultPlan& f = d.faults;
    return {
        {"--type", "N", "device type: 0, 2, 3, 5 or 6 (default 0)",
         [&](auto v) { return setNumber(v, 255, d.deviceType); }},
        {"--boot-loader", "", "run the boot loader instead of the application",
         [&](auto) {
             d.mode = DeviceMode::BootLoader;
             return Problem();
         }},
        {"--settings", "FILE", "keep the settings block in FILE (made when missing)",
         [&](auto v) { return setText(v, d.settingsFile); }},
        {"--serial", "N", "unit serial number (default 1234567)",
         [&](auto v) {
             // The older type takes only 24 bits, but --type may follow --serial, so the full 32
             // bits pass here.
             return setNumber(v, std::numeric_limits<std::uint32_t>::max(), d.details.serialNumber);
         }},
        {"--firmware", "MAJOR.MINOR", "firmware version in the details (default 3.4)",
         [&](auto v) { return setFirmware(v, d.details); }},
        {"--pcb-serial", "N", "circuit board serial number, reported by the boot loader (default 7654321)",
         [&](auto v) {
             return setNumber(v, std::numeric_limits<std::uint32_t>::max(), d.details.pcbSerialNumber);
         }},
        {"--no-firmware", "", "report no application firmware in the details",
         [&](auto) { return flag(d.details.noFirmware); }},
        {"--no-announce", "", "never announce (a silent port)",
         [&](auto) {
             // Written out because flag can only set true, and announcing is on by default.
             d.announce = false;
             return Problem();
         }},
        {"--announce-interval", "MS", "pause between announcements (default 1000)",
         [&](auto v) { return setMilliseconds(v, d.announceInterval); }},
        {"--frame-timeout", "MS", "give up a frame unfinished this long (default 3000)",
         [&](auto v) { return setMilliseconds(v, d.frameTimeout); }},
        {"--silence-timeout", "MS",
         "announce again after this long without a byte from the host (default 60000)",
         [&](auto v) { return setMilliseconds(v, d.silenceTimeout); }},
        {"--pace", "", "send no faster than the line rate", [&](auto) { return flag(d.paceOutput); }},
        {"--pace-input", "", "take input no faster than the line rate",
         [&](auto) { return flag(d.paceInput); }},
        {"--line-rate", "BPS", "line rate in bits per second (default 57600)",
         [&](auto v) { return setNumber(v, 4'000'000, d.lineRate); }},
        {"--mileage-points", "N", "points in the mileage log (default 1000)",
         [&](auto v) { return setNumber(v, kMostMileagePoints, d.mileage.points); }},
        {"--mileage-seed", "N", "seed the mileage log and the waypoints are made from (default 1)",
         [&](auto v) { return setNumber(v, std::numeric_limits<std::uint32_t>::max(), d.mileage.seed); }},
        {"--mileage-year", "YEAR", "year of the first journey, 2000 to 2060 (default 2024)",
         [&](auto v) { return setYear(v, d.mileage.firstYear); }},
        {"--waypoints", "N", "user waypoints the device keeps (default 4)",
         [&](auto v) { return setNumber(v, kMostWaypoints, d.waypoints); }},
        {"--frame-log", "FILE", "write each received frame to FILE as a hex line",
         [&](auto v) { return setText(v, d.frameLogFile); }},
        {"--silence", "N|all", "ignore the next N requests",
         [&](auto v) { return setCountdown(v, f.silence); }},
        {"--refuse-fd", "N|all", "answer the next N requests FD FF",
         [&](auto v) { return setCountdown(v, f.refuseResend); }},
        {"--refuse-fe", "N|all", "answer the next N requests FE FF",
         [&](auto v) { return setCountdown(v, f.refuseCorrupt); }},
        {"--bad-checksum", "N|all", "spoil the checksum of the next N checked answers",
         [&](auto v) { return setCountdown(v, f.badChecksum); }},
        {"--garbage", "N|all", "send garbage bytes before the next N answers",
         [&](auto v) { return setCountdown(v, f.garbage); }},
        {"--garbage-bytes", "HEX", "the garbage bytes (default \"13 37 42\")",
         [&](auto v) { return setGarbage(v, f); }},
        {"--leading-fc", "N|all", "send FC before the next N answers",
         [&](auto v) { return setCountdown(v, f.leadingErrorChar); }},
        {"--byte-delay", "MS", "slow line: pause after every byte sent",
         [&](auto v) { return setMilliseconds(v, f.byteDelay); }},
        {"--exit-on-stdin-eof", "", "end when standard input closes (else only on a signal)",
         [&](auto) { return flag(line.exitOnStdinEof); }},
        {"--help", "", "show this text", [&](auto) { return flag(line.showHelp); }},
    };
}

// Reports the first broken rule only. An unknown type must be caught first, because the serial
// number check reads the type's framing. Serial number 20000000, for example, passes for type 0
// and is refused for type 5.
Problem checkOptions(const DeviceOptions& options) {
    const DeviceTypeInfo* type = findDeviceType(options.deviceType);
    if (type == nullptr)
        return "device type " + std::to_string(options.deviceType) + " is not one of 0, 2, 3, 5, 6";
    if (type->framing == Framing::OlderMemory && options.details.serialNumber > kOlderSerialLimit)
        return std::string("the older device's serial number has 24 bits");
    if (options.announceInterval.count() == 0)
        return std::string("the announcement interval must be above 0");
    if (options.silenceTimeout.count() == 0)
        return std::string("the silence time-out must be above 0");
    // A rate of 0 is accepted while nothing is paced. With pacing, a byte takes ten bits over the
    // rate: about 174 microseconds at 57600, and no defined time at 0.
    if ((options.paceOutput || options.paceInput) && options.lineRate == 0)
        return std::string("pacing needs a line rate above 0");
    return std::nullopt;
}

} // namespace

std::variant<TorvaSimCommandLine, std::string>
parseTorvaSimCommandLine(std::span<const std::string_view> args) {
    TorvaSimCommandLine line;
    const auto table = optionTable(line);
    if (auto problem = applyCommandLine(args, table))
        return *problem;
    if (auto problem = checkOptions(line.device))
        return *problem;
    return line;
}

std::string torvaSimUsage() {
    // Gives the setters an object to refer to. The usage text comes from the same table the parser
    // uses, so the list of options cannot differ between them.
    TorvaSimCommandLine scratch;
    return usageText("torva-sim", optionTable(scratch)) +
           "Prints the pseudo-terminal's path on one line, then serves until SIGINT, SIGTERM or SIGHUP,\n"
           "and at the end the number of locations the device holds and of its reboots.\n";
}

std::optional<DeviceCore> buildDeviceCore(const DeviceOptions& options, std::string& error) {
    // Options filled in by code have not been through the parser, so they are checked here too.
    // This also ensures that findDeviceType below does not return nullptr.
    if (auto problem = checkOptions(options)) {
        error = *problem;
        return std::nullopt;
    }
    DeviceProfile profile{findDeviceType(options.deviceType), options.mode, options.details,
                          options.lineRate};
    const BlockLayout& layout = profile.type->block;
    auto settings =
        SettingsStore::open(options.settingsFile, layout.factoryBlock(options.details.serialNumber), error);
    if (!settings)
        return std::nullopt;
    // A block made for another unit takes this unit's serial number.
    Bytes block = settings->block();
    // The stamp goes on a copy, and the stored block is replaced only when the copy differs. A
    // file made for unit 1234567 and opened with --serial 42 is updated here. The comparison must
    // stay ahead of the move, which && guarantees.
    stampSerialNumber(layout, block, options.details.serialNumber);
    if (block != settings->block() && !settings->replace(std::move(block), error))
        return std::nullopt;
    // Opened after the settings, so when this fails the settings file may already hold the new
    // number.
    auto log = FrameLog::open(options.frameLogFile, error);
    if (!log)
        return std::nullopt;
    DeviceContent content;
    content.mileageLog = generateMileageLog(options.mileage);
    content.waypoints = generateWaypoints(options.waypoints, options.mileage.seed);
    DeviceCore core(profile, std::move(*settings), std::move(*log), options.frameTimeout, std::move(content));
    // The constructor takes no faults, so they must be set before the first bytes are received.
    core.faults() = options.faults;
    return core;
}

} // namespace sim
