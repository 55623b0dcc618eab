#include "platform/ui/PickerFormats.h"

#include <QList>

namespace platform::ui {
namespace {

struct Field {
    qsizetype start;
    qsizetype length;
};

// The runs of the letter that stand outside quoted text: that kind's fields.
QList<Field> fieldsOf(const QString& format, QChar letter) {
    QList<Field> fields;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        if (format[i] == u'\'') {
            quoted = !quoted;
            ++i;
        } else if (!quoted && format[i] == letter) {
            const qsizetype start = i;
            while (i < format.size() && format[i] == letter)
                ++i;
            fields.append({start, i - start});
        } else {
            ++i;
        }
    }
    return fields;
}

bool setsZoneApart(QChar c) {
    return QStringView(u" ,()[]").contains(c);
}

// Each field of that letter whose length does not fit becomes the one given.
void replaceFields(QString& format, QChar letter, bool (*fits)(qsizetype), const QString& by) {
    const QList<Field> fields = fieldsOf(format, letter);
    // From the end, so that the earlier fields keep their places.
    for (auto field = fields.crbegin(); field != fields.crend(); ++field)
        if (!fits(field->length))
            format.replace(field->start, field->length, by);
}

} // namespace

QString numericShortDateFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat);
    replaceFields(
        format, u'M', [](qsizetype length) { return length <= 2; }, QStringLiteral("MM"));
    replaceFields(
        format, u'y', [](qsizetype length) { return length == 4; }, QStringLiteral("yyyy"));
    return format;
}

// Only the long form has the seconds everywhere; it also names the zone,
// which a picker of local times neither shows nor takes.
QString timeFormatWithSeconds(const QLocale& locale) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    const QList<Field> zones = fieldsOf(format, u't');
    for (auto zone = zones.crbegin(); zone != zones.crend(); ++zone) {
        qsizetype start = zone->start;
        qsizetype end = zone->start + zone->length;
        while (start > 0 && setsZoneApart(format[start - 1]))
            --start;
        while (end < format.size() && setsZoneApart(format[end]))
            ++end;
        format.remove(start, end - start);
    }
    return format;
}

} // namespace platform::ui
