#pragma once
// Message boxes, shown on the GUI thread only. Buttons, icons and answers
// keep the numbers Windows gives them, so callers branch on the same values.

#include "platform/WinTypes.h"

#include <QMessageBox>

#include <functional>
#include <memory>
#include <string>

inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_ICONSTOP = 0x0010;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONINFORMATION = 0x0040;
inline constexpr UINT MB_TASKMODAL = 0x2000;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

namespace platform::ui {

// Shows the box and returns the button chosen. Escape and the frame's Close
// answer Cancel, or OK in a box of OK alone; a box with neither, such as
// Yes/No, offers no Close and waits for one of its buttons. Asked from
// another thread, the box is handed to the GUI thread and IDOK is returned
// at once, so that a worker never waits on the user. The caption defaults to
// the program's name.
int messageBox(const std::string& text, UINT type = MB_OK, const std::string& caption = {});

// A box that names a field (on the GUI thread): once it closes, the field
// takes the focus with its text selected, so that the keys typed next go
// there, as after a refused data exchange. A null field names none.
int messageBoxAbout(QWidget* field, const std::string& text, UINT type = MB_OK,
                    const std::string& caption = {});

// The box messageBox shows, for callers that run it themselves (a box that
// closes itself); and the answer of the button that closed such a box.
[[nodiscard]] std::unique_ptr<QMessageBox> makeMessageBox(const std::string& text, UINT type,
                                                          const std::string& caption, QWidget* parent);
[[nodiscard]] int messageBoxAnswer(int button);

// While it lives, boxes go to the handler instead of the screen (tests).
class MessageBoxHandler {
public:
    using Handler = std::function<int(const std::string& text, UINT type)>;
    explicit MessageBoxHandler(Handler handler);
    ~MessageBoxHandler();
    MessageBoxHandler(const MessageBoxHandler&) = delete;
    MessageBoxHandler& operator=(const MessageBoxHandler&) = delete;

private:
    Handler m_previous;
};

} // namespace platform::ui
