/*
 * Takes over the movement keys of a slider so that they follow the direction in which it is drawn.
 * An event filter sees each key press before the slider does, maps the key to a move towards the
 * start (left or top) or the end, finds out which end shows the minimum, and triggers the matching
 * slider action. Keys it does not know pass on to the slider.
 */
#include "platform/ui/SliderKeys.h"

#include <QKeyEvent>
#include <QSlider>

#include <optional>

namespace platform::ui {
namespace {

enum class Towards { Start, End };

struct KeyMove {
    Towards towards;
    // The action that makes the move where it goes towards the minimum, and
    // where it goes towards the maximum.
    QAbstractSlider::SliderAction towardsMinimum;
    QAbstractSlider::SliderAction towardsMaximum;
};

std::optional<KeyMove> moveOf(int key) {
    using A = QAbstractSlider;
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        return KeyMove{Towards::Start, A::SliderSingleStepSub, A::SliderSingleStepAdd};
    case Qt::Key_Right:
    case Qt::Key_Down:
        return KeyMove{Towards::End, A::SliderSingleStepSub, A::SliderSingleStepAdd};
    case Qt::Key_PageUp:
        return KeyMove{Towards::Start, A::SliderPageStepSub, A::SliderPageStepAdd};
    case Qt::Key_PageDown:
        return KeyMove{Towards::End, A::SliderPageStepSub, A::SliderPageStepAdd};
    case Qt::Key_Home:
        return KeyMove{Towards::Start, A::SliderToMinimum, A::SliderToMaximum};
    case Qt::Key_End:
        return KeyMove{Towards::End, A::SliderToMinimum, A::SliderToMaximum};
    default:
        return std::nullopt;
    }
}

// Whether the slider draws its minimum at its left end, or its top end when upright.
bool minimumAtStart(const QSlider& slider) {
    // An upright QSlider has its minimum at the bottom unless its appearance is inverted.
    if (slider.orientation() == Qt::Vertical)
        return slider.invertedAppearance();
    // Right-to-left layout and inversion each mirror the slider: with neither or both the minimum
    // is on the left, with just one it is on the right.
    return slider.invertedAppearance() == slider.isRightToLeft();
}

class KeysAsShown : public QObject {
public:
    // The slider is the filter's parent and deletes it, so the filter needs no other owner.
    explicit KeysAsShown(QSlider& slider) : QObject(&slider), m_slider(slider) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_slider || event->type() != QEvent::KeyPress)
            return false;
        const std::optional<KeyMove> move = moveOf(static_cast<QKeyEvent*>(event)->key());
        if (!move)
            return false;
        const bool startIsMinimum = minimumAtStart(m_slider);
        // Up on an upright, uninverted slider: the move is towards Start, Start is not the
        // minimum, so the result is false and the slider steps up.
        const bool towardsMinimum = (move->towards == Towards::Start) == startIsMinimum;
        m_slider.triggerAction(towardsMinimum ? move->towardsMinimum : move->towardsMaximum);
        // Consumes the key; otherwise the slider would handle it too and move again.
        return true;
    }

private:
    QSlider& m_slider;
};

} // namespace

void moveByKeysAsShown(QSlider& slider) {
    slider.installEventFilter(new KeysAsShown(slider));
}

} // namespace platform::ui
