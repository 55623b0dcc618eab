#pragma once
// A slider (trackbar) of a dialog, by the class library's names. A vertical
// slider has its minimum at the top, as the system's trackbars have: the
// arrow keys move the thumb the way they point. Does not own the control.

class QSlider;
class QWidget;

class CSliderCtrl {
public:
    // Null when the window is no slider: every call then does nothing.
    explicit CSliderCtrl(QWidget* control);

    [[nodiscard]] bool IsValid() const { return m_slider != nullptr; }
    void SetRange(int minimum, int maximum);
    // A tick every frequency positions from the minimum.
    void SetTicFreq(int frequency);
    void SetPos(int position);
    [[nodiscard]] int GetPos() const;
    [[nodiscard]] int GetRangeMin() const;
    [[nodiscard]] int GetRangeMax() const;

private:
    QSlider* m_slider = nullptr;
};
