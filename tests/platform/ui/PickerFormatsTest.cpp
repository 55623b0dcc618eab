#include "platform/ui/PickerFormats.h"

#include <gtest/gtest.h>

namespace {

using platform::ui::numericShortDateFormat;
using platform::ui::timeFormatWithSeconds;

struct LocaleFormats {
    const char* locale;
    const char* date;
    const char* time;
};

// The toolkit's own formats of these locales, as shown beside each case:
// quoted text stays, a named month becomes its number, a year of two digits
// gets its four, the zone and what sets it apart go.
constexpr LocaleFormats kLocaleFormats[] = {
    {"C", "d MM yyyy", "HH:mm:ss"},                    // d MMM yyyy; HH:mm:ss t
    {"de_DE", "dd.MM.yyyy", "HH:mm:ss"},               // dd.MM.yy; HH:mm:ss t, short HH:mm
    {"en_US", "M/d/yyyy", "h:mm:ss AP"},               // M/d/yy; h:mm:ss AP t
    {"bg_BG", "d.MM.yyyy 'г'.", "H:mm:ss 'ч'."},       // d.MM.yy 'г'.; H:mm:ss 'ч'. t
    {"ca_ES", "d/M/yyyy", "H:mm:ss"},                  // d/M/yy; H:mm:ss (t)
    {"be_BY", "d.MM.yyyy", "HH:mm:ss"},                // d.MM.yy; HH:mm:ss, t
    {"my_MM", "dd-MM-yyyy", "HH:mm:ss"},               // dd-MM-yy; t HH:mm:ss
    {"fr_CA", "yyyy-MM-dd", "HH 'h' mm 'min' ss 's'"}, // HH 'h' mm 'min' ss 's' t
    {"zh_TW", "yyyy/M/d", "Bh:mm:ss"},                 // Bh:mm:ss [t]
};

TEST(PickerFormats, ShowEveryFieldInDigitsInTheLocalesOrderWithTheSecondsAndNoZone) {
    for (const auto& [name, date, time] : kLocaleFormats) {
        const QLocale locale(QString::fromLatin1(name));
        EXPECT_EQ(numericShortDateFormat(locale), QString::fromUtf8(date)) << name;
        EXPECT_EQ(timeFormatWithSeconds(locale), QString::fromUtf8(time)) << name;
    }
}

} // namespace
