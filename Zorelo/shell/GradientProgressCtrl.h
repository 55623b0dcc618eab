#pragma once
// A progress bar whose filled part runs in bands of colour from red to blue.
// Qt's backing store already paints off screen, so the bands are drawn
// straight onto the widget.

#include "Zorelo/shell/GradientBands.h"

#include <QColor>
#include <QPainter>
#include <QProgressBar>

class CGradientProgressCtrl : public QProgressBar {
public:
    explicit CGradientProgressCtrl(QWidget* parent = nullptr);

    // Both forms put the position at the lower end.
    void SetRange(short lower, short upper);
    void SetRange32(int lower, int upper);
    void SetPos(int position);
    void SetStep(int step);
    void StepIt();

    [[nodiscard]] int GetPos() const { return m_nPosition; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawGradient(QPainter& painter, const QRect& client, int extent) const;
    void DrawPercentage(QPainter& painter, const QRect& client) const;
    void ShowMembers();

    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    int m_nPosition = 0;
    BandColour m_clrStart{255, 0, 0};
    BandColour m_clrEnd{0, 0, 255};
    QColor m_clrBackground;
    QColor m_clrText{255, 255, 255};
    bool m_bShowText = false;
};
