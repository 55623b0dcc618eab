#include "platform/ui/ButtonFocusFrame.h"

#include <QApplication>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>

namespace platform::ui {
namespace {

class FocusFrameStyle : public QProxyStyle {
public:
    // The application's kind of style, owned by this one.
    FocusFrameStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element != CE_PushButton || !button || (button->state & State_HasFocus) == 0)
            return;
        QStyleOptionFocusRect frame;
        frame.QStyleOption::operator=(*button);
        frame.rect = subElementRect(SE_PushButtonFocusRect, button, widget);
        drawPrimitive(PE_FrameFocusRect, &frame, painter, widget);
    }
};

} // namespace

void showFocusInside(QPushButton& button) {
    auto* style = new FocusFrameStyle;
    style->setParent(&button);
    button.setStyle(style);
}

} // namespace platform::ui
