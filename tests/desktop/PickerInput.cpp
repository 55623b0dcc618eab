#include "tests/desktop/PickerInput.h"

#include "tests/desktop/DesktopChecks.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>

namespace desktop_testing {

PickerLocale::PickerLocale(const QLocale& locale) {
    QLocale::setDefault(locale);
}

PickerLocale::~PickerLocale() {
    QLocale::setDefault(m_before);
}

DayMonthYearPickers::DayMonthYearPickers()
    : PickerLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)) {}

ProcessLocale::ProcessLocale(const char* name)
    : PickerLocale(QLocale(QString::fromLatin1(name))), m_before(std::setlocale(LC_ALL, nullptr)),
      m_installed(std::setlocale(LC_ALL, name) != nullptr) {
    std::setlocale(LC_NUMERIC, "C");
}

ProcessLocale::~ProcessLocale() {
    std::setlocale(LC_ALL, m_before.c_str());
}

void typeFields(QWidget& window, std::initializer_list<const char*> fields) {
    bool first = true;
    for (const char* field : fields) {
        if (!first)
            QTest::keyClick(window.windowHandle(), Qt::Key_Right);
        first = false;
        typeOnScreen(window, QString::fromLatin1(field));
    }
}

void clickIntoText(QWidget& window, QDateTimeEdit& picker, int at) {
    auto* text = picker.findChild<QLineEdit*>();
    ASSERT_TRUE(text);
    const int y = text->height() / 2;
    int x = 0;
    while (x < text->width() && text->cursorPositionAt(QPoint(x, y)) < at)
        ++x;
    ASSERT_EQ(text->cursorPositionAt(QPoint(x, y)), at) << text->text().toStdString();
    clickOnScreen(window, *text, QPoint(x, y));
}

} // namespace desktop_testing
