/*
 * Forwards trackbar calls to a QSlider that the constructor finds by casting the control; readers
 * give 0 when the cast failed.
 */
#include "platform/ui/CSliderCtrl.h"

#include <QSlider>

CSliderCtrl::CSliderCtrl(QWidget* control) : m_slider(qobject_cast<QSlider*>(control)) {
    if (m_slider && m_slider->orientation() == Qt::Vertical) {
        // Qt puts a vertical slider's minimum at the bottom. Flipping the appearance alone would
        // leave Down lowering the value, and so moving the thumb up.
        m_slider->setInvertedAppearance(true);
        m_slider->setInvertedControls(true);
    }
}

void CSliderCtrl::SetRange(int minimum, int maximum) {
    if (m_slider)
        m_slider->setRange(minimum, maximum);
}

void CSliderCtrl::SetTicFreq(int frequency) {
    if (!m_slider)
        return;
    m_slider->setTickInterval(frequency);
    if (m_slider->tickPosition() == QSlider::NoTicks)
        m_slider->setTickPosition(QSlider::TicksBothSides);
}

void CSliderCtrl::SetPos(int position) {
    // QSlider clamps to its range, so set the range first: with 0 to 10, position 15 becomes 10.
    if (m_slider)
        m_slider->setValue(position);
}

int CSliderCtrl::GetPos() const {
    return m_slider ? m_slider->value() : 0;
}

int CSliderCtrl::GetRangeMin() const {
    return m_slider ? m_slider->minimum() : 0;
}

int CSliderCtrl::GetRangeMax() const {
    return m_slider ? m_slider->maximum() : 0;
}
