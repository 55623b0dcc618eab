#pragma once
// A static text whose colours, font and frame change at run time, that can
// blink its text or its background, and that opens its text as a web or
// mail link when clicked. It attaches to a label of a dialog.

#include "platform/WinTypes.h"

#include <QBasicTimer>
#include <QColor>
#include <QCursor>
#include <QLabel>
#include <QObject>
#include <QPointer>

#include <optional>
#include <string>

class CDialog;

using COLORREF = DWORD;
// 0x00BBGGRR, as Windows packs a colour.
[[nodiscard]] constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
    return static_cast<COLORREF>(red) | static_cast<COLORREF>(green) << 8 | static_cast<COLORREF>(blue) << 16;
}

class CLabelCtrl : public QObject {
public:
    static constexpr int kMaxFaceNameLength = 31;

    CLabelCtrl();
    ~CLabelCtrl() override;
    CLabelCtrl(const CLabelCtrl&) = delete;
    CLabelCtrl& operator=(const CLabelCtrl&) = delete;

    // Attaches to the dialog's label of that id; FALSE when it has none.
    BOOL SubclassDlgItem(int id, CDialog* dialog);
    [[nodiscard]] QLabel* Label() const { return m_label; }

    CLabelCtrl& SetText(const std::string& text);
    CLabelCtrl& SetTextColor(COLORREF colour);
    // Shown from the next repaint on.
    CLabelCtrl& SetBkColor(COLORREF colour);
    CLabelCtrl& SetFontBold(BOOL bold);
    CLabelCtrl& SetFontItalic(BOOL italic);
    CLabelCtrl& SetFontUnderline(BOOL underline);
    // A character height in pixels.
    CLabelCtrl& SetFontSize(int size);
    // Longer names are cut to their first 31 characters; empty keeps the desktop's face.
    CLabelCtrl& SetFontName(const std::string& faceName);
    CLabelCtrl& SetSunken(BOOL sunken);
    CLabelCtrl& SetBorder(BOOL border);
    // Without it the label does not receive clicks.
    CLabelCtrl& SetNotify(BOOL notify);
    CLabelCtrl& SuppressOpen(BOOL suppress);
    CLabelCtrl& SetLinkCursor(std::optional<QCursor> cursor);
    CLabelCtrl& BlinkText(BOOL blink);
    CLabelCtrl& BlinkBackground(BOOL blink);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    enum BlinkMode { kNoBlink = 0, kBlinkText = 1, kBlinkBackground = 2 };

    struct FontDescription {
        int height = 0; // negative: a character height in pixels
        int weight = 400;
        bool italic = false;
        bool underline = false;
        std::string faceName;
    };

    void NewFont();
    void Redraw();
    void ApplyFrame();
    void StopBlinking();
    void OnTimer();
    void OnLButtonDown();
    [[nodiscard]] QColor CurrentBackground() const;
    void PaintBackground();

    QPointer<QLabel> m_label;
    QColor m_crText;
    QColor m_crBackground;
    QColor m_crOff;
    FontDescription m_font;
    std::string m_strSavedText;
    BOOL m_bPhase = FALSE;
    BOOL m_bBlinking = FALSE;
    BOOL m_bNotify = TRUE;
    BOOL m_bSuppressOpen = FALSE;
    BOOL m_bSunken = FALSE;
    BOOL m_bBorder = FALSE;
    int m_nBlinkMode = kNoBlink;
    std::optional<QCursor> m_linkCursor;
    QBasicTimer m_blinkTimer;
};
