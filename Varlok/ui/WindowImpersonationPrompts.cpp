/*
 * Shows the credentials window and message boxes and turns the ids they return into PromptAnswer
 * values. Both methods check whether they run on the application's own thread: the credentials
 * prompt gives up elsewhere, while a message is still passed on and its answer adjusted. Two small
 * tables hold the mappings, with a fallback for a value they lack.
 */
#include "Varlok/ui/WindowImpersonationPrompts.h"

#include "Varlok/ui/CGetUserCredentialsWindow.h"

#include <QApplication>
#include <QThread>

#include <algorithm>
#include <iterator>

namespace {

struct BoxStyle {
    PromptButtons buttons;
    UINT type;
};
constexpr BoxStyle kBoxStyles[] = {
    {PromptButtons::ok, MB_OK | MB_ICONEXCLAMATION},
    {PromptButtons::yesNo, MB_YESNO | MB_ICONQUESTION},
};

struct Answer {
    int id;
    PromptAnswer answer;
};
constexpr Answer kAnswers[] = {
    {IDOK, PromptAnswer::ok},
    {IDCANCEL, PromptAnswer::cancel},
    {IDYES, PromptAnswer::yes},
    {IDNO, PromptAnswer::no},
};

UINT boxTypeOf(PromptButtons buttons) {
    const auto found = std::find_if(std::begin(kBoxStyles), std::end(kBoxStyles),
                                    [buttons](const BoxStyle& style) { return style.buttons == buttons; });
    return found != std::end(kBoxStyles) ? found->type : MB_OK;
}

PromptAnswer answerOf(int id) {
    const auto found = std::find_if(std::begin(kAnswers), std::end(kAnswers),
                                    [id](const Answer& answer) { return answer.id == id; });
    // An id outside the table counts as cancel, so an unexpected result is never taken for
    // consent.
    return found != std::end(kAnswers) ? found->answer : PromptAnswer::cancel;
}

bool onGuiThread() {
    // The null test must come before thread() is called; without an application object no thread
    // counts as the GUI thread.
    const QCoreApplication* application = QApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

} // namespace

PromptAnswer WindowImpersonationPrompts::showCredentials(CGetUserCredentials& dialog) {
    if (!onGuiThread())
        return PromptAnswer::notShown;
    CGetUserCredentialsWindow window(dialog);
    const INT_PTR result = window.DoModal();
    // DoModal gives -1 when the dialog could not be shown, which must not be reported as the
    // user's cancel.
    if (result == -1)
        return PromptAnswer::notShown;
    return result == IDOK ? PromptAnswer::ok : PromptAnswer::cancel;
}

PromptAnswer WindowImpersonationPrompts::showMessage(const std::string& text, PromptButtons buttons) {
    const bool userAnswers = onGuiThread();
    const PromptAnswer answer = answerOf(platform::ui::messageBox(text, boxTypeOf(buttons)));
    // A box handed to the GUI thread answers IDOK at once: no one said yes.
    if (!userAnswers && buttons == PromptButtons::yesNo)
        return PromptAnswer::no;
    return answer;
}
