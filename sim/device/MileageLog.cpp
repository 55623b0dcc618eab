/*
 * Makes up a mileage log from a seed and encodes the part of it that a request asks for.
 * generateMileageLog carries a running clock and position through journeys and parking breaks
 * until the wanted number of points is reached. mileageAnswer uses packedTime both to filter the
 * points and as the time field it sends.
 */
#include "sim/device/MileageLog.h"

#include "sim/device/ByteFields.h"
#include "sim/device/Checksums.h"
#include "sim/device/DeviceClock.h"
#include "sim/device/RequestCodes.h"

#include <random>

namespace sim {

namespace {

// Two 4-byte floats, the 4-byte packed time and the flags byte.
constexpr std::size_t kPointSize = 13;
constexpr std::size_t kLengthFieldSize = 4;
// Masking with bits 2 to 5 keeps the noise out of the journey type and the two flags.
constexpr std::uint8_t kNoiseBits = 0x3C;

// Raw draws of the standard engine, whose sequence every library shares.
class Draws {
public:
    explicit Draws(std::uint32_t seed) : m_engine(seed) {}
    // From low to high, both included.
    std::int64_t between(std::int64_t low, std::int64_t high) {
        // The remainder brings a raw draw into range: between(1, 10) with a draw of 25 gives 1 +
        // 25 % 10 = 6.
        return low + static_cast<std::int64_t>(m_engine() % static_cast<std::uint32_t>(high - low + 1));
    }
    float step(float range) { return static_cast<float>(between(-1000, 1000)) * range / 1000.0f; }

private:
    std::mt19937 m_engine;
};

std::int64_t secondsSince2000(int year) {
    std::int64_t days = 0;
    // Adds up the whole years before the given one: 2024 gives 24 * 365 + 6 leap days = 8766 days.
    for (int y = 2000; y < year; ++y)
        days += (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 366 : 365;
    return days * 86400;
}

} // namespace

std::uint32_t packedTime(const DeviceClockTime& time) {
    // Larger units sit in higher bits, so comparing packed values compares times, as mileageAnswer
    // relies on. The year has 6 bits, enough up to 2063.
    return static_cast<std::uint32_t>(time.year - 2000) << 26 | static_cast<std::uint32_t>(time.month) << 22 |
           static_cast<std::uint32_t>(time.day) << 17 | static_cast<std::uint32_t>(time.hour) << 12 |
           static_cast<std::uint32_t>(time.minute) << 6 | static_cast<std::uint32_t>(time.second);
}

std::vector<MileageFix> generateMileageLog(const MileageLogOptions& options) {
    // Every draw advances this one engine, so adding, removing or moving a draw changes the log
    // from there on.
    Draws draws(options.seed);
    std::vector<MileageFix> log;
    log.reserve(options.points);
    // The first journey starts some morning of the first year.
    std::int64_t clock = secondsSince2000(options.firstYear) + draws.between(0, 200) * 86400 + 7 * 3600;
    float latitude = 51.0f + static_cast<float>(draws.between(0, 2500)) / 1000.0f;
    float longitude = -3.0f + static_cast<float>(draws.between(0, 3500)) / 1000.0f;
    while (log.size() < options.points) {
        const std::int64_t length = draws.between(20, 300);
        const std::int64_t interval = draws.between(1, 10);
        const auto journeyType = static_cast<std::uint8_t>(draws.between(0, 3));
        // The second condition cuts the last journey short once the wanted count is reached.
        for (std::int64_t i = 0; i < length && log.size() < options.points; ++i) {
            MileageFix fix;
            latitude += draws.step(0.0005f);
            longitude += draws.step(0.0008f);
            fix.latitude = latitude;
            fix.longitude = longitude;
            fix.time = clockTimeAt(clock);
            fix.flags = static_cast<std::uint8_t>(journeyType | (draws.between(0, 7) == 0 ? kTrackFlag : 0) |
                                                  (draws.between(0, 255) & kNoiseBits) |
                                                  (i == 0 ? kJourneyStartFlag : 0));
            log.push_back(fix);
            clock += interval;
        }
        // Parked for ten minutes to a day and a half.
        clock += draws.between(600, 36 * 3600);
    }
    return log;
}

Reply mileageAnswer(const std::vector<MileageFix>& log, std::uint32_t startDate) {
    // Four bytes are held for the length, known only after the loop. With two points the body
    // grows to 4 + 2 * 13 = 30 bytes, to which the checksum size is added.
    Bytes body(kLengthFieldSize, 0);
    body.reserve(kLengthFieldSize + log.size() * kPointSize);
    std::size_t points = 0;
    for (const MileageFix& fix : log) {
        const std::uint32_t time = packedTime(fix.time);
        if (time < startDate)
            continue;
        const std::size_t at = body.size();
        body.resize(at + kPointSize);
        putFloat(body, at, fix.latitude);
        putFloat(body, at + 4, fix.longitude);
        putLittleEndian(body, at + 8, time, 4);
        body[at + 12] = fix.flags;
        ++points;
    }
    if (points == 0)
        return {{kMileageAnswerType, 0, 0, 0, 0, kFiller}, std::nullopt};
    // The length counts everything between the type byte and the end marker.
    putLittleEndian(body, 0, static_cast<std::uint32_t>(body.size() + kSumChecksumSize), 4);
    return checkedAnswer(kMileageAnswerType, body);
}

} // namespace sim
