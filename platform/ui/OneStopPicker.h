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

#include <utility>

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

    // Keys reach the picker that holds its window's focus also while the
    // window waits to be active, as just after a box closed: the first enters
    // it as Tab does, and the focus-in that follows keeps the field they left.
    void focusInEvent(QFocusEvent* event) override {
        if (std::exchange(m_enteredByKeys, false) && event->reason() == Qt::ActiveWindowFocusReason) {
            QFocusEvent back(QEvent::FocusIn, Qt::PopupFocusReason);
            Picker::focusInEvent(&back);
            return;
        }
        m_typing.restart();
        Picker::focusInEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override {
        m_typing.restartField();
        Picker::mousePressEvent(event);
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (!this->hasFocus() && !m_enteredByKeys) {
            m_enteredByKeys = true;
            m_typing.restart();
            this->setCurrentSectionIndex(0);
            this->setSelectedSection(this->currentSection());
        }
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
    bool m_enteredByKeys = false;
};

} // namespace platform::ui
