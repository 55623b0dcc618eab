#pragma once
// Types a text key by key as a keyboard does, letters beyond ASCII included
// (a path below a folder named so): the test library's own keyClicks takes
// ASCII only.

#include <QString>
#include <QtTest/QTest>

namespace testing_support {

// Into a widget, or into a window as the display sends its keys.
template <class Target> void typeText(Target* target, const QString& text) {
    for (const QChar letter : text) {
        if (letter.unicode() < 0x80)
            QTest::keyClick(target, letter.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    }
}

} // namespace testing_support
