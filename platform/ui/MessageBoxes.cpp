#include "platform/ui/MessageBoxes.h"

#include "platform/ui/ApplicationObject.h"
#include "platform/ui/FrameButtons.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/ShownFocus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace platform::ui {
namespace {

constexpr const char* kHandlerName = "platform.ui.messageBoxHandler";
constexpr UINT kButtonMask = 0x000F;
constexpr UINT kIconMask = 0x00F0;

struct IconChoice {
    UINT type;
    QMessageBox::Icon icon;
};
constexpr IconChoice kIcons[] = {
    {MB_ICONSTOP, QMessageBox::Critical},
    {MB_ICONQUESTION, QMessageBox::Question},
    {MB_ICONEXCLAMATION, QMessageBox::Warning},
    {MB_ICONINFORMATION, QMessageBox::Information},
};

struct ButtonChoice {
    UINT type;
    QMessageBox::StandardButtons buttons;
};
constexpr ButtonChoice kButtons[] = {
    {MB_OK, QMessageBox::Ok},
    {MB_OKCANCEL, QMessageBox::Ok | QMessageBox::Cancel},
    {MB_ABORTRETRYIGNORE, QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore},
    {MB_YESNOCANCEL, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
    {MB_YESNO, QMessageBox::Yes | QMessageBox::No},
    {MB_RETRYCANCEL, QMessageBox::Retry | QMessageBox::Cancel},
};

struct Answer {
    QMessageBox::StandardButton button;
    int id;
};
constexpr Answer kAnswers[] = {{QMessageBox::Ok, IDOK},         {QMessageBox::Cancel, IDCANCEL},
                               {QMessageBox::Abort, IDABORT},   {QMessageBox::Retry, IDRETRY},
                               {QMessageBox::Ignore, IDIGNORE}, {QMessageBox::Yes, IDYES},
                               {QMessageBox::No, IDNO}};

QMessageBox::Icon iconOf(UINT type) {
    for (const IconChoice& choice : kIcons)
        if ((type & kIconMask) == choice.type)
            return choice.icon;
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(UINT type) {
    for (const ButtonChoice& choice : kButtons)
        if ((type & kButtonMask) == choice.type)
            return choice.buttons;
    return QMessageBox::Ok;
}

// The dialog manager's rule: Escape and the frame's Close answer Cancel where
// the box has it and OK where it is the box's one button; any other box, such
// as Yes/No, waits for one of its own buttons.
QMessageBox::StandardButton escapeOf(QMessageBox::StandardButtons buttons) {
    if (buttons.testFlag(QMessageBox::Cancel))
        return QMessageBox::Cancel;
    return buttons == QMessageBox::Ok ? QMessageBox::Ok : QMessageBox::NoButton;
}

int answerOf(int button) {
    for (const Answer& answer : kAnswers)
        if (answer.button == button)
            return answer.id;
    return IDCANCEL;
}

// The toolkit's box escapes by its No or Abort where it has no Cancel; this
// one escapes only as escapeOf says. And a box sizes itself to its text; a
// short text leaves the window manager too little room for the title. The
// frame draws the title in a bold face beside the window's icon and its
// buttons, each about two lines of text wide.
class SuiteMessageBox : public QMessageBox {
public:
    SuiteMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
                    QWidget* parent)
        : QMessageBox(icon, title, text, buttons, parent) {
        setEscapeButton(escapeOf(buttons));
        setFrameButtons(*this, {.close = escapes()});
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (escapes() || !event->matches(QKeySequence::Cancel))
            QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (escapes())
            QMessageBox::closeEvent(event);
        else
            event->ignore();
    }
    // The box takes its size from its layout's minimum width, on showing and
    // again on each new layout: the layout asks for the title's room, so the
    // box never shows narrower, not even for a moment.
    void showEvent(QShowEvent* event) override {
        holdWholeTitle();
        QMessageBox::showEvent(event);
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::WindowTitleChange)
            holdWholeTitle();
        QMessageBox::changeEvent(event);
    }

private:
    [[nodiscard]] bool escapes() const { return escapeButton() != nullptr; }

    static constexpr int kFrameButtons = 4; // the icon, minimise, maximise and close

    void holdWholeTitle() {
        auto* buttons = findChild<QDialogButtonBox*>();
        if (!buttons || !layout())
            return;
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        int wanted = metrics.horizontalAdvance(windowTitle()) + kFrameButtons * 2 * metrics.height();
        if (const QScreen* shown = screen())
            wanted = std::min(wanted, shown->availableGeometry().width());
        // The buttons' row spans the layout's width.
        const QMargins margins = layout()->contentsMargins();
        buttons->setMinimumWidth(wanted - margins.left() - margins.right());
    }
};

// A box opens over the window that the user works in, else over the
// program's main window while it shows; with neither, at the screen's centre.
QWidget* ownerWindow() {
    if (QWidget* active = QApplication::activeWindow())
        return active;
    QWidget* main = mainWindow();
    return main && main->isVisible() ? main : nullptr;
}

int showOnGuiThread(const std::string& text, UINT type, const std::string& caption) {
    if (auto* handler = applicationHolder<MessageBoxHandler::Handler>(kHandlerName);
        handler && handler->value)
        return handler->value(text, type);
    return answerOf(makeMessageBox(text, type, caption, ownerWindow())->exec());
}

} // namespace

int messageBox(const std::string& text, UINT type, const std::string& caption) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return IDOK;
    }
    if (QThread::currentThread() == application->thread())
        return showOnGuiThread(text, type, caption);
    QMetaObject::invokeMethod(
        application, [=] { showOnGuiThread(text, type, caption); }, Qt::QueuedConnection);
    return IDOK;
}

int messageBoxAbout(QWidget* field, const std::string& text, UINT type, const std::string& caption) {
    // The box may end the field's window.
    const QPointer<QWidget> named(field);
    const int answer = messageBox(text, type, caption);
    if (named)
        focusRefusedField(*named);
    return answer;
}

MessageBoxHandler::MessageBoxHandler(Handler handler) {
    if (auto* holder = applicationHolder<Handler>(kHandlerName)) {
        m_previous = std::move(holder->value);
        holder->value = std::move(handler);
    }
}

MessageBoxHandler::~MessageBoxHandler() {
    if (auto* holder = applicationHolder<Handler>(kHandlerName))
        holder->value = std::move(m_previous);
}

std::unique_ptr<QMessageBox> makeMessageBox(const std::string& text, UINT type, const std::string& caption,
                                            QWidget* parent) {
    const QString title =
        caption.empty() ? QCoreApplication::applicationName() : QString::fromStdString(caption);
    auto box = std::make_unique<SuiteMessageBox>(iconOf(type), title, QString::fromStdString(text),
                                                 buttonsOf(type), parent);
    // Texts come from devices, servers and users: never markup.
    box->setTextFormat(Qt::PlainText);
    return box;
}

int messageBoxAnswer(int button) {
    return answerOf(button);
}

} // namespace platform::ui
