/*
 * Splits a moment into calendar fields by chrono arithmetic and writes them digit by digit into
 * the caller's buffer, without allocating. FormatLogStamp sends each field through StampText,
 * which cuts the text to the room. The zone offset comes in as an argument because UtcOffsetAt
 * gets it from localtime_r, which a signal handler may not call: it has to be looked up
 * beforehand.
 */
#include "Varlok/LogStamp.h"

#include <chrono>

namespace {

class StampText {
public:
    StampText(char* buffer, std::size_t room) : m_buffer(buffer), m_room(room) {}

    void put(char c) {
        // One byte is held back for the terminator, so a room of 4 takes three characters and
        // drops the rest. A room of 0 takes nothing.
        if (m_length + 1 < m_room)
            m_buffer[m_length++] = c;
    }
    // At least the width, filled on the left, as printf's "%4ld" and "%02d" do.
    void number(long long value, int width, char fill) {
        char digits[24];
        int count = 0;
        // Negating as unsigned also gives the right magnitude for the lowest long long, which has
        // no positive counterpart.
        unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                 : static_cast<unsigned long long>(value);
        // Digits come out lowest first and are put in reverse below. The loop runs at least once,
        // so that 0 still gives a digit.
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0)
            digits[count++] = '-';
        for (int pad = count; pad < width; ++pad)
            put(fill);
        while (count > 0)
            put(digits[--count]);
    }
    std::size_t end() {
        if (m_room > 0)
            m_buffer[m_length] = '\0';
        return m_length;
    }

private:
    char* m_buffer;
    std::size_t m_room;
    std::size_t m_length = 0;
};

} // namespace

long UtcOffsetAt(std::time_t when) {
    std::tm local{};
    return localtime_r(&when, &local) ? local.tm_gmtoff : 0;
}

std::size_t FormatLogStamp(std::time_t when, long utcOffset, long seconds, char* buffer, std::size_t room) {
    const std::chrono::sys_seconds local{std::chrono::seconds{when} + std::chrono::seconds{utcOffset}};
    // floor goes to the earlier day even before 1970, so the time of day stays non-negative: -1
    // second is 23:59:59 on 31 December 1969.
    const std::chrono::sys_days day = std::chrono::floor<std::chrono::days>(local);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss time{local - day};
    StampText text(buffer, room);
    text.put('\n');
    text.number(static_cast<int>(date.year()), 1, '0');
    text.put('/');
    text.number(static_cast<unsigned>(date.month()), 2, '0');
    text.put('/');
    text.number(static_cast<unsigned>(date.day()), 2, '0');
    text.put(' ');
    text.number(time.hours().count(), 2, '0');
    text.put(':');
    text.number(time.minutes().count(), 2, '0');
    text.put(':');
    text.number(time.seconds().count(), 2, '0');
    text.put(' ');
    text.put('(');
    text.number(seconds, 4, ' ');
    text.put(')');
    text.put(' ');
    return text.end();
}
