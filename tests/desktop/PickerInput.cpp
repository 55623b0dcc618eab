#include "tests/desktop/PickerInput.h"

#include "tests/desktop/DesktopChecks.h"

#include <QTest>

namespace desktop_testing {

PickerLocale::PickerLocale(const QLocale& locale) {
    QLocale::setDefault(locale);
}

PickerLocale::~PickerLocale() {
    QLocale::setDefault(m_before);
}

DayMonthYearPickers::DayMonthYearPickers()
    : PickerLocale(QLocale(QLocale::English, QLocale::UnitedKingdom)) {}

void typeFields(QWidget& window, std::initializer_list<const char*> fields) {
    bool first = true;
    for (const char* field : fields) {
        if (!first)
            QTest::keyClick(window.windowHandle(), Qt::Key_Right);
        first = false;
        typeOnScreen(window, QString::fromLatin1(field));
    }
}

} // namespace desktop_testing
