#include "platform/ui/SliderFill.h"

#include "platform/ui/OwnStyle.h"

#include <QProxyStyle>
#include <QSlider>
#include <QStyleOptionSlider>

namespace platform::ui {
namespace {

class FillFromMaximumStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_Slider || !slider || (slider->subControls & SC_SliderGroove) == 0) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // The groove as for the mirrored slider: its thumb at the same place,
        // its fill on the other side of it.
        QStyleOptionSlider groove(*slider);
        groove.subControls = SC_SliderGroove;
        groove.upsideDown = !slider->upsideDown;
        groove.sliderPosition = slider->minimum + slider->maximum - slider->sliderPosition;
        groove.sliderValue = slider->minimum + slider->maximum - slider->sliderValue;
        QProxyStyle::drawComplexControl(control, &groove, painter, widget);
        // Ticks and thumb where the slider's own position puts them.
        QStyleOptionSlider rest(*slider);
        rest.subControls &= ~SC_SliderGroove;
        QProxyStyle::drawComplexControl(control, &rest, painter, widget);
    }
};

} // namespace

void fillFromMaximumEnd(QSlider& slider) {
    setOwnStyle<FillFromMaximumStyle>(slider);
}

} // namespace platform::ui
