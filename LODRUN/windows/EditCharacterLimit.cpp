/*
 * Caps the text of an edit field by the length of its stored form, which may differ from what is
 * typed. Each change signal leads to Changed, which removes characters before the cursor until the
 * text fits, so the excess comes out of what was just typed or pasted rather than off the end.
 * Text that is already too long when the limit is attached is left alone but cannot grow.
 */
#include "LODRUN/windows/EditCharacterLimit.h"

#include "platform/strings/Utf8Text.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>
#include <memory>

namespace {

class CharacterLimit {
public:
    using TextOf = std::function<QString()>;
    // Takes the character before the cursor out; false when there is none.
    using DeleteBeforeCursor = std::function<bool()>;

    CharacterLimit(std::size_t most, StoredForm stored, TextOf text, DeleteBeforeCursor deleteBefore)
        : m_most(most), m_stored(std::move(stored)), m_text(std::move(text)),
          m_deleteBefore(std::move(deleteBefore)), m_held(StoredLength()) {}

    // After each change of the text; the deletions below come back here.
    void Changed() {
        // Each deletion emits the change signal again and re-enters here; the flag leaves the
        // trimming to the outer call.
        if (m_trimming)
            return;
        m_trimming = true;
        // With a limit of 10 and 14 characters present, 14 are allowed; once the user cuts them to
        // 12, m_held drops to 12, and below 10 the normal limit applies again.
        const std::size_t allowed = std::max(m_most, m_held);
        std::size_t length = StoredLength();
        while (length > allowed && m_deleteBefore())
            length = StoredLength();
        m_held = length;
        m_trimming = false;
    }

private:
    [[nodiscard]] std::size_t StoredLength() const {
        const std::string utf8 = m_text().toStdString();
        return platform::utf8Length(m_stored ? m_stored(utf8) : utf8);
    }

    std::size_t m_most;
    StoredForm m_stored;
    TextOf m_text;
    DeleteBeforeCursor m_deleteBefore;
    // Must stay declared after m_stored and m_text: its initializer calls StoredLength, which uses
    // both.
    std::size_t m_held;
    bool m_trimming = false;
};

template <class Edit, class Signal>
void attach(Edit* edit, Signal changed, std::shared_ptr<CharacterLimit> limit) {
    // The lambda shares ownership of the limit, so it lives as long as the connection, which ends
    // with the edit.
    QObject::connect(edit, changed, edit, [limit] { limit->Changed(); });
}

} // namespace

// A widget that is neither of the two edit types gets no limit. Call this after loading the
// initial text, as the length present now is what may be kept.
void LimitCharacters(QWidget* edit, std::size_t most, StoredForm stored) {
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        attach(line, &QLineEdit::textChanged,
               std::make_shared<CharacterLimit>(
                   most, std::move(stored), [line] { return line->text(); },
                   [line] {
                       if (line->cursorPosition() == 0)
                           return false;
                       line->backspace();
                       return true;
                   }));
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
        attach(plain, &QPlainTextEdit::textChanged,
               std::make_shared<CharacterLimit>(
                   most, std::move(stored), [plain] { return plain->toPlainText(); },
                   [plain] {
                       QTextCursor cursor = plain->textCursor();
                       if (cursor.atStart())
                           return false;
                       cursor.deletePreviousChar();
                       return true;
                   }));
}
