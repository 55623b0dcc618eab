/*
 * Gives an existing QLabel colours, font changes, a frame, blinking and a clickable link without
 * replacing the widget. SubclassDlgItem attaches to the label and installs this object as its
 * event filter; painting and clicks then pass through eventFilter. The setters return the object
 * so that calls can be chained, and they keep their value even when no label is attached, but only
 * SubclassDlgItem starts from the label's own look, so it should come first. Blinking runs on one
 * timer, so text and background cannot blink together.
 */
#include "common/ui/CLabelCtrl.h"

#include "platform/ui/CDialog.h"
#include "platform/ui/ControlIdentity.h"
#include "platform/ui/ShellOpen.h"
#include "platform/ui/StringViewText.h"

#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

namespace {

constexpr int kBlinkMilliseconds = 500;
constexpr int kNormalWeight = 400;
constexpr int kBoldWeight = 700;

QColor toColor(COLORREF colour) {
    // A COLORREF holds red in its lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

} // namespace

CLabelCtrl::CLabelCtrl() = default;

CLabelCtrl::~CLabelCtrl() {
    // The label belongs to its dialog and is only released here, not deleted.
    if (m_label)
        m_label->removeEventFilter(this);
}

BOOL CLabelCtrl::SubclassDlgItem(int id, CDialog* dialog) {
    // With a null dialog, or an id that is not a QLabel, the call returns FALSE and changes
    // nothing.
    QLabel* label = dialog ? dialog->GetDlgItemAs<QLabel>(id) : nullptr;
    if (!label)
        return FALSE;
    m_label = label;
    const QPalette palette = label->palette();
    m_crText = palette.color(QPalette::WindowText);
    m_crBackground = palette.color(QPalette::Window);
    // The original background is kept as the second blink colour; SetBkColor changes only
    // m_crBackground, so the two can differ.
    m_crOff = m_crBackground;
    const QFont font = label->font();
    // The height is stored negative, the Windows convention for character height: a 12 pixel font
    // becomes -12. The weight is reduced to 400 or 700.
    m_font = {-QFontInfo(font).pixelSize(), font.bold() ? kBoldWeight : kNormalWeight, font.italic(),
              font.underline(), font.family().toStdString()};
    label->installEventFilter(this);
    return TRUE;
}

CLabelCtrl& CLabelCtrl::SetText(const std::string& text) {
    if (m_label)
        m_label->setText(platform::ui::textOf(text));
    return *this;
}

CLabelCtrl& CLabelCtrl::SetTextColor(COLORREF colour) {
    m_crText = toColor(colour);
    if (m_label) {
        // Changing a copy of the label's palette keeps its other colour roles.
        QPalette palette = m_label->palette();
        palette.setColor(QPalette::WindowText, m_crText);
        m_label->setPalette(palette);
    }
    Redraw();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetBkColor(COLORREF colour) {
    // No repaint is forced here; the colour shows at the label's next paint.
    m_crBackground = toColor(colour);
    return *this;
}

CLabelCtrl& CLabelCtrl::SetFontBold(BOOL bold) {
    m_font.weight = bold ? kBoldWeight : kNormalWeight;
    NewFont();
    Redraw();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetFontItalic(BOOL italic) {
    m_font.italic = italic != FALSE;
    NewFont();
    Redraw();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetFontUnderline(BOOL underline) {
    m_font.underline = underline != FALSE;
    NewFont();
    Redraw();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetFontSize(int size) {
    // Size 14 is stored as -14, which NewFont turns back into 14 pixels. Size 0 leaves the label's
    // present size.
    m_font.height = -size;
    NewFont();
    Redraw();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetFontName(const std::string& faceName) {
    m_font.faceName = faceName.substr(0, kMaxFaceNameLength);
    NewFont();
    Redraw();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetSunken(BOOL sunken) {
    m_bSunken = sunken;
    ApplyFrame();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetBorder(BOOL border) {
    m_bBorder = border;
    ApplyFrame();
    return *this;
}

CLabelCtrl& CLabelCtrl::SetNotify(BOOL notify) {
    m_bNotify = notify;
    // The style is set on the label itself, and eventFilter asks the label, not m_bNotify, whether
    // a click counts.
    if (m_label)
        platform::ui::setNotifyStyle(m_label, notify != FALSE);
    return *this;
}

CLabelCtrl& CLabelCtrl::SuppressOpen(BOOL suppress) {
    m_bSuppressOpen = suppress;
    return *this;
}

// An empty optional removes the label's own cursor, so it shows its parent's again.
CLabelCtrl& CLabelCtrl::SetLinkCursor(std::optional<QCursor> cursor) {
    m_linkCursor = std::move(cursor);
    if (m_label) {
        if (m_linkCursor)
            m_label->setCursor(*m_linkCursor);
        else
            m_label->unsetCursor();
    }
    return *this;
}

CLabelCtrl& CLabelCtrl::BlinkText(BOOL blink) {
    // Stopping first restores the full text. If a text blink were restarted in its blank phase
    // without this, the empty string would be saved as the text to return to.
    StopBlinking();
    if (blink && m_label) {
        m_strSavedText = m_label->text().toStdString();
        m_bPhase = FALSE;
        m_bBlinking = TRUE;
        m_blinkTimer.start(kBlinkMilliseconds, this);
        m_nBlinkMode = kBlinkText;
    }
    return *this;
}

CLabelCtrl& CLabelCtrl::BlinkBackground(BOOL blink) {
    // Ends a text blink as well, putting its text back before the background starts to blink.
    StopBlinking();
    if (blink && m_label) {
        m_bPhase = FALSE;
        m_bBlinking = TRUE;
        m_blinkTimer.start(kBlinkMilliseconds, this);
        m_nBlinkMode = kBlinkBackground;
    }
    return *this;
}

void CLabelCtrl::StopBlinking() {
    if (!m_bBlinking)
        return;
    m_blinkTimer.stop();
    // The mode is copied and cleared before the redraw, because CurrentBackground would otherwise
    // still choose m_crOff in the off phase and leave the label in that colour.
    const int mode = m_nBlinkMode;
    m_bBlinking = FALSE;
    m_nBlinkMode = kNoBlink;
    if (mode == kBlinkText)
        SetText(m_strSavedText);
    else if (mode == kBlinkBackground)
        Redraw();
}

void CLabelCtrl::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_blinkTimer.timerId())
        OnTimer();
    else
        QObject::timerEvent(event);
}

void CLabelCtrl::OnTimer() {
    // The phase starts FALSE, so a text blink goes blank at the first tick, 500 ms after the
    // start, and returns at the second.
    m_bPhase = !m_bPhase;
    if (m_nBlinkMode == kBlinkText)
        SetText(m_bPhase ? std::string() : m_strSavedText);
    else if (m_nBlinkMode == kBlinkBackground && m_label)
        m_label->repaint();
}

void CLabelCtrl::OnLButtonDown() {
    // Only web and mail links: a label's text must never start a program.
    if (!m_bSuppressOpen && m_label)
        static_cast<void>(platform::ui::openLink(m_label->text().toStdString()));
}

QColor CLabelCtrl::CurrentBackground() const {
    // m_crOff is used only in the FALSE phase of a background blink; in every other state the
    // normal background applies.
    return m_nBlinkMode == kBlinkBackground && !m_bPhase ? m_crOff : m_crBackground;
}

void CLabelCtrl::PaintBackground() {
    // Qt allows painting on a widget only during its paint event, so this must be called from the
    // Paint case alone. The painter ends with this function, before the label opens its own on the
    // same widget.
    QPainter painter(m_label);
    painter.fillRect(m_label->rect(), CurrentBackground());
}

bool CLabelCtrl::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_label)
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        PaintBackground();
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            platform::ui::hasNotifyStyle(m_label))
            OnLButtonDown();
        break;
    default:
        break;
    }
    // False lets the label handle the event as well, so its text is drawn over the background just
    // filled.
    return false;
}

void CLabelCtrl::NewFont() {
    if (!m_label)
        return;
    // Starts from the label's current font, so an empty face name or a zero height keeps what is
    // there.
    QFont font = m_label->font();
    if (!m_font.faceName.empty())
        font.setFamily(platform::ui::textOf(m_font.faceName));
    if (m_font.height != 0)
        font.setPixelSize(m_font.height < 0 ? -m_font.height : m_font.height);
    font.setWeight(static_cast<QFont::Weight>(m_font.weight));
    font.setItalic(m_font.italic);
    font.setUnderline(m_font.underline);
    m_label->setFont(font);
}

void CLabelCtrl::Redraw() {
    if (m_label)
        m_label->repaint();
}

void CLabelCtrl::ApplyFrame() {
    if (!m_label)
        return;
    // Sunken wins over border. Both flags are kept, so turning sunken off brings back a border set
    // earlier.
    if (m_bSunken)
        m_label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    else if (m_bBorder)
        m_label->setFrameStyle(QFrame::Box | QFrame::Plain);
    else
        m_label->setFrameStyle(QFrame::NoFrame);
}
