#pragma once
// A date or time picker that is one Tab stop of its dialog: Tab and Shift+Tab
// leave it, Left and Right move between its fields, Up and Down change the
// field, and typed digits fill it. Typing never moves on to the next field:
// the field just filled stays selected, so the next digit starts it again,
// and a date typed field by field is the date typed (FieldTyping). A click
// selects the field it lands on, so that what is typed next replaces it.
// Enter and Escape go on to the dialog's buttons.

#include "platform/ui/FieldTyping.h"

#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace platform::ui {

template <class Picker> class OneStopPicker final : public Picker {
public:
    explicit OneStopPicker(QWidget* parent) : Picker(parent) { this->lineEdit()->installEventFilter(this); }

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }

    // The text's clicks reach its edit, which has put the cursor where the
    // click landed by the time the button is let go.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == this->lineEdit() && event->type() == QEvent::MouseButtonRelease) {
            m_typing.restartField();
            this->setSelectedSection(this->currentSection());
        }
        return Picker::eventFilter(watched, event);
    }

    void focusInEvent(QFocusEvent* event) override {
        m_typing.restart();
        Picker::focusInEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override {
        m_typing.restartField();
        Picker::mousePressEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (m_typing.take(*this, *event)) {
            event->accept();
            return;
        }
        if (const int step = fieldStep(*event)) {
            const int target = this->currentSectionIndex() + step;
            // The picker's own move selects the field; past either end it would leave.
            if (target >= 0 && target < this->sectionCount())
                Picker::focusNextPrevChild(step > 0);
            event->accept();
            return;
        }
        Picker::keyPressEvent(event);
    }

private:
    static int fieldStep(const QKeyEvent& event) {
        if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return 0;
        switch (event.key()) {
        case Qt::Key_Left:
            return -1;
        case Qt::Key_Right:
            return 1;
        default:
            return 0;
        }
    }

    FieldTyping m_typing;
};

} // namespace platform::ui
