/*
 * Paints a progress bar as colour bands, from a range and position of its own. Each change to the
 * range or position goes into the members first and then through ShowMembers, which updates the
 * base bar and asks for a repaint. paintEvent turns the members into a filled length and leaves
 * the band arithmetic to LayOutGradient.
 */
#include "Zorelo/shell/GradientProgressCtrl.h"

#include "platform/text/StringFormat.h"

#include <QPaintEvent>

#include <algorithm>

namespace {

QColor faceColour(const QWidget& widget) {
    return widget.palette().color(QPalette::Button);
}

} // namespace

CGradientProgressCtrl::CGradientProgressCtrl(QWidget* parent)
    : QProgressBar(parent), m_clrBackground(faceColour(*this)) {
    // Every pixel is painted, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    ShowMembers();
}

void CGradientProgressCtrl::SetRange(short lower, short upper) {
    SetRange32(lower, upper);
}

void CGradientProgressCtrl::SetRange32(int lower, int upper) {
    m_nLower = lower;
    m_nUpper = upper;
    m_nPosition = lower;
    ShowMembers();
}

void CGradientProgressCtrl::SetPos(int position) {
    m_nPosition = position;
    ShowMembers();
}

void CGradientProgressCtrl::SetStep(int step) {
    m_nStep = step;
}

// The position does not wrap or stop at the upper end: with range 0 to 100, a step of 10 from 100
// gives 110, which paints as an empty bar.
void CGradientProgressCtrl::StepIt() {
    m_nPosition += m_nStep;
    ShowMembers();
}

// The base bar keeps its own range and value in step for accessibility and
// signals; the painting reads only the members.
void CGradientProgressCtrl::ShowMembers() {
    // The range is set first because the clamp below reads it back. Ordering the ends keeps
    // std::clamp valid when lower is above upper.
    setRange(std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
    setValue(std::clamp(m_nPosition, minimum(), maximum()));
    // Needed because the clamped value may be unchanged while the member moved, as from 100 to
    // 110.
    update();
}

void CGradientProgressCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect client = rect();
    const bool vertical = orientation() == Qt::Vertical;
    const std::optional<int> extent =
        FilledExtent(m_nLower, m_nUpper, m_nPosition, vertical ? client.height() : client.width());
    // With no fill, the whole area must still be painted, as the widget is marked opaque.
    if (!extent) {
        painter.fillRect(client, faceColour(*this));
        return;
    }
    DrawGradient(painter, client, *extent);
    if (m_bShowText)
        DrawPercentage(painter, client);
}

void CGradientProgressCtrl::DrawGradient(QPainter& painter, const QRect& client, int extent) const {
    const bool vertical = orientation() == Qt::Vertical;
    const int length = vertical ? client.height() : client.width();
    const GradientLayout layout = LayOutGradient(length, extent, m_clrStart, m_clrEnd);
    // Each band spans the whole other dimension and one pixel more.
    const auto across = [&](int begin, int end) {
        // Offsets count from the top or left edge, so a vertical bar fills downwards.
        return vertical ? QRect(0, begin, client.width() + 1, end - begin)
                        : QRect(begin, 0, end - begin, client.height() + 1);
    };
    for (const GradientBand& band : layout.bands)
        painter.fillRect(across(band.begin, band.end),
                         QColor(band.colour.red, band.colour.green, band.colour.blue));
    if (layout.backgroundFrom < length)
        painter.fillRect(across(layout.backgroundFrom, length), m_clrBackground);
}

void CGradientProgressCtrl::DrawPercentage(QPainter& painter, const QRect& client) const {
    // The divisor is not zero here: paintEvent draws text only when the position is above lower
    // and not above upper. Position 50 in 0 to 200 shows 25 %.
    const double percentage =
        static_cast<double>(m_nPosition - m_nLower) * 100 / static_cast<double>(m_nUpper - m_nLower);
    painter.setPen(m_clrText);
    painter.drawText(client, Qt::AlignCenter | Qt::TextSingleLine,
                     QString::fromStdString(platform::formatString("%3.0f %%", percentage)));
}
