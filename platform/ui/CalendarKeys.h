#pragma once
// A date picker's calendar from the keyboard: Alt+Down and F4 open it, the
// arrows move its day, Enter takes the day, and Escape closes it with the
// date the picker had when it opened.

#include <QDate>
#include <QDateTimeEdit>
#include <QObject>

namespace platform::ui {

class CalendarKeys final : public QObject {
public:
    // The picker shows its calendar; this lives as its child.
    explicit CalendarKeys(QDateTimeEdit& picker);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open();

    QDateTimeEdit& m_picker;
    QWidget& m_popup;
    QDate m_opened;
};

} // namespace platform::ui
