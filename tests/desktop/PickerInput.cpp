/*
 * Puts dates into Qt pickers through real clicks and key presses, under a locale that lasts as
 * long as a guard object. The guard must exist before the picker is made, as a widget takes the
 * default locale at construction. typeDate then checks the starting state, places the cursor if
 * the row asks for it, and types the fields.
 */
#include "tests/desktop/PickerInput.h"

#include "tests/desktop/DesktopChecks.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>

namespace desktop_testing {

// m_before is default-constructed ahead of the body, so it holds the default locale from before
// the change.
PickerLocale::PickerLocale(const QLocale& locale) {
    QLocale::setDefault(locale);
}

PickerLocale::~PickerLocale() {
    QLocale::setDefault(m_before);
}

DayMonthYearPickers::DayMonthYearPickers()
    : PickerLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)) {}

// The old C locale is copied before the next setlocale call, which may overwrite the returned
// string; m_before must therefore stay declared ahead of m_installed.
ProcessLocale::ProcessLocale(const char* name)
    : PickerLocale(QLocale(QString::fromLatin1(name))), m_before(std::setlocale(LC_ALL, nullptr)),
      m_installed(std::setlocale(LC_ALL, name) != nullptr) {
    // Must follow the LC_ALL call, which would otherwise bring in the German decimal comma.
    std::setlocale(LC_NUMERIC, "C");
}

ProcessLocale::~ProcessLocale() {
    std::setlocale(LC_ALL, m_before.c_str());
}

void typeFields(QWidget& window, const std::vector<const char*>& fields) {
    bool first = true;
    for (const char* field : fields) {
        if (!first)
            QTest::keyClick(window.windowHandle(), Qt::Key_Right);
        first = false;
        typeOnScreen(window, QString::fromLatin1(field));
    }
}

const std::vector<DateTypedByField>& datesTypedByField() {
    // Several rows keep a day until the final year is known: 31 March 2025 with "02" and "2024"
    // typed gives 29 February, not 28.
    static const std::vector<DateTypedByField> rows = {
        {"de_DE.UTF-8", QDate(2024, 11, 30), std::nullopt, {"31", "12", "2024"}, QDate(2024, 12, 31)},
        {"de_DE.UTF-8", QDate(2024, 2, 10), std::nullopt, {"31", "12", "2026"}, QDate(2026, 12, 31)},
        {"de_DE.UTF-8", QDate(2026, 12, 17), std::nullopt, {"29", "02", "2024"}, QDate(2024, 2, 29)},
        {"en_US.UTF-8", QDate(2026, 12, 17), std::nullopt, {"02", "29", "2024"}, QDate(2024, 2, 29)},
        {"en_US.UTF-8", QDate(2026, 2, 10), 3, {"31", "2024"}, QDate(2024, 2, 29)},
        {"C.UTF-8", QDate(2025, 3, 31), 4, {"02", "2024"}, QDate(2024, 2, 29)},
        {"C.UTF-8", QDate(2026, 12, 17), std::nullopt, {"31", "02", "2026"}, QDate(2026, 2, 28)},
        {"C.UTF-8", QDate(2026, 4, 30), std::nullopt, {"31", "05", "2026"}, QDate(2026, 5, 31)},
        // Past the last and the first second.
        {"en_US.UTF-8", QDate(2026, 12, 31), 8, {"2106"}, QDate(2106, 2, 7)},
        {"de_DE.UTF-8", QDate(2026, 12, 31), 8, {"2106"}, QDate(2106, 2, 7)},
        {"C.UTF-8", QDate(2026, 3, 15), 8, {"1920"}, QDate(1970, 1, 1)},
        {"de_DE.UTF-8", QDate(2106, 2, 7), std::nullopt, {"31", "01"}, QDate(2106, 1, 31)},
    };
    return rows;
}

void typeDate(QWidget& window, QDateTimeEdit& picker, const DateTypedByField& row) {
    ASSERT_EQ(picker.date(), row.shown);
    if (row.clickAt) {
        clickIntoText(window, picker, *row.clickAt);
    } else {
        // Without a click the digits go wherever the focus is, so it must be the picker's first
        // field.
        ASSERT_EQ(QApplication::focusWidget(), &picker);
        ASSERT_EQ(picker.currentSectionIndex(), 0);
    }
    typeFields(window, row.fields);
}

void clickIntoText(QWidget& window, QDateTimeEdit& picker, int at) {
    auto* text = picker.findChild<QLineEdit*>();
    ASSERT_TRUE(text);
    const int y = text->height() / 2;
    int x = 0;
    // Scans pixel by pixel for the first x whose cursor position reaches at; a position beyond the
    // text fails below.
    while (x < text->width() && text->cursorPositionAt(QPoint(x, y)) < at)
        ++x;
    ASSERT_EQ(text->cursorPositionAt(QPoint(x, y)), at) << text->text().toStdString();
    clickOnScreen(window, *text, QPoint(x, y));
}

std::ostream& operator<<(std::ostream& out, const DateTypedByField& row) {
    out << row.locale << ", " << row.shown.toString(Qt::ISODate).toStdString() << ", ";
    if (row.clickAt)
        out << "a click before character " << *row.clickAt << ", ";
    for (const char* field : row.fields)
        out << '"' << field << "\" ";
    return out << "typed";
}

} // namespace desktop_testing
