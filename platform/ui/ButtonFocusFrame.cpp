/*
 * Lets a push button be drawn as its style draws it, then adds that style's focus frame on top
 * while the button holds the focus. showFocusInside gives a single button the proxy style that
 * does this.
 */
#include "platform/ui/ButtonFocusFrame.h"

#include "platform/ui/OwnStyle.h"

#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionButton>

namespace platform::ui {
namespace {

class FocusFrameStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_PushButton || !button || (button->state & State_HasFocus) == 0)
            return;
        QStyleOptionFocusRect frame;
        // Copies the state, palette and other base fields; the copied rectangle is the whole
        // button's, so the next line narrows it.
        frame.QStyleOption::operator=(*button);
        frame.rect = subElementRect(SE_PushButtonFocusRect, button, widget);
        drawPrimitive(PE_FrameFocusRect, &frame, painter, widget);
    }
};

} // namespace

void showFocusInside(QPushButton& button) {
    setOwnStyle<FocusFrameStyle>(button);
}

} // namespace platform::ui
