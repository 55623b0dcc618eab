#include "platform/ui/MultiLineEdit.h"

#include "platform/ui/OwnStyle.h"

#include <QKeyEvent>
#include <QProxyStyle>

namespace platform::ui {
namespace {

// Frames the edit as the style frames a single-line edit, which shows the focus.
class LineEditFrameStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        QProxyStyle::drawPrimitive(element == PE_Frame ? PE_FrameLineEdit : element, option, painter, widget);
    }
};

} // namespace

MultiLineEdit::MultiLineEdit(const QString& text, bool keepsEnter, QWidget* parent)
    : QPlainTextEdit(text, parent), m_keepsEnter(keepsEnter) {
    setTabChangesFocus(true);
    setOwnStyle<LineEditFrameStyle>(*this);
}

void MultiLineEdit::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
    if (enter && !control && !m_keepsEnter) {
        // Left to the dialog, which presses its default button.
        event->ignore();
        return;
    }
    if (enter && control) {
        // The new line that Enter without Ctrl makes in an edit that keeps it.
        QKeyEvent newLine(event->type(), event->key(), event->modifiers() & ~Qt::ControlModifier,
                          event->text(), event->isAutoRepeat(), static_cast<quint16>(event->count()));
        QPlainTextEdit::keyPressEvent(&newLine);
        event->setAccepted(newLine.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace platform::ui
