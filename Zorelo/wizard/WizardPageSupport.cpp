/*
 * Holds what the wizard pages have in common: the way to the application's translations and
 * registration buffers, link labels and addresses, radio buttons read and set by index, and typing
 * limits. The lookups give null or an empty text when the application or the shell is not there,
 * so callers have to test for that. The buffers reached through the shell are how one page's
 * answers get to the page that stores them.
 */
#include "Zorelo/wizard/WizardPageSupport.h"

#include "Varlok/CTranslationsManager.h"
#include "Zorelo/shell/SyncShell.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

constexpr COLORREF kLinkColour = RGB(0, 0, 255);

// rfind with position 0 looks at the start alone, so an address that already has the scheme does
// not get it twice.
std::string withScheme(const std::string& address, const std::string& scheme) {
    return address.rfind(scheme, 0) == 0 ? address : scheme + address;
}

// A multi-line edit has no length limit of its own: the surplus is taken off as typed.
void limitPlainText(QPlainTextEdit* edit, std::size_t width) {
    const auto limit = static_cast<qsizetype>(width);
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, limit] {
        const QString text = edit->toPlainText();
        if (text.size() <= limit)
            return;
        // Setting the text sends textChanged again, but by then it is at the limit and the nested
        // call returns early. It also puts the cursor at the front, hence the move to the end.
        edit->setPlainText(text.left(limit));
        edit->moveCursor(QTextCursor::End);
    });
}

} // namespace

CTranslationsManager* WizardTranslations() {
    SuiteApplication* application = GetSuiteApplication();
    return application ? application->GetTranslationsManager() : nullptr;
}

std::string WizardText(UINT textId) {
    std::string text;
    if (CTranslationsManager* translations = WizardTranslations())
        translations->GetTranslation(textId, text, eLangCurrent, false, true);
    return text;
}

RegistrationBuffers* WizardBuffers() {
    SyncShell* shell = GetSyncShell();
    return shell ? &shell->GetRegistrationBuffers() : nullptr;
}

void MakeLinkLabel(CLabelCtrl& label) {
    label.SetNotify(TRUE)
        .SetFontUnderline(TRUE)
        .SetTextColor(kLinkColour)
        .SetLinkCursor(QCursor(Qt::PointingHandCursor))
        .SuppressOpen(TRUE);
}

std::string WebLink(const std::string& address) {
    return withScheme(address, "https://");
}

std::string MailLink(const std::string& address) {
    return withScheme(address, "mailto:");
}

// Counts in the order of the ids, not their values: with the second of two checked the result is
// 1. An id without a button still takes up its place.
int CheckedRadio(const CDialog& page, std::initializer_list<int> ids) {
    int index = 0;
    for (int id : ids) {
        if (const auto* radio = page.GetDlgItemAs<QAbstractButton>(id); radio && radio->isChecked())
            return index;
        ++index;
    }
    return -1;
}

// Sets each button outright, so an index of -1 leaves them all unchecked.
void CheckRadio(CDialog& page, std::initializer_list<int> ids, int index) {
    int at = 0;
    for (int id : ids) {
        auto* radio = page.GetDlgItemAs<QAbstractButton>(id);
        if (!radio)
            continue;
        // An exclusive group keeps one radio checked: it lets go while none is.
        QButtonGroup* group = radio->group();
        // Remembered so that a group which was not exclusive before is not made so afterwards.
        const bool exclusive = group && group->exclusive();
        if (group)
            group->setExclusive(false);
        radio->setChecked(at++ == index);
        if (group)
            group->setExclusive(exclusive);
    }
}

// A single-line edit keeps the limit itself, while a multi-line one gets a handler. Call this once
// for each control, since another call on a multi-line edit connects another handler.
void LimitToWidth(CDialog& page, int controlId, std::size_t width) {
    if (auto* line = page.GetDlgItemAs<QLineEdit>(controlId))
        line->setMaxLength(static_cast<int>(width));
    else if (auto* plain = page.GetDlgItemAs<QPlainTextEdit>(controlId))
        limitPlainText(plain, width);
}
