/*
 * Runs a modal message box beside a one-second timer that rewrites the countdown and finally
 * closes the box. Time is measured by QElapsedTimer and checked only on ticks, so a timeout of
 * 2500 ms ends at about the third second.
 */
#include "LODRUN/windows/TimedMessageBox.h"

#include "LODRUN/document/TextFill.h"

#include "platform/ui/MainWindow.h"
#include "platform/ui/MessageBoxes.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {

constexpr int kTickMs = 1000;
// A tick that lands a little early still shows the whole second it is in.
constexpr qint64 kRoundingMs = 100;

std::string shownText(const std::string& text, const std::string& countDownFormat, qint64 remainingMs) {
    if (countDownFormat.empty())
        return text;
    return text + FillPlaceholder(countDownFormat, "%d", std::to_string(remainingMs / 1000));
}

} // namespace

int TimedMessageBox(UINT style, const std::string& text, const std::string& caption, UINT timeoutMs,
                    int buttonId, const std::string& countDownFormat, QWidget* owner, BOOL* answered) {
    const auto box = platform::ui::makeMessageBox(shownText(text, countDownFormat, timeoutMs), style, caption,
                                                  owner ? owner : platform::ui::mainWindow());
    // One millisecond less lets a tick at 4999 ms end a 5000 ms box rather than wait for another
    // second.
    const qint64 limit = static_cast<qint64>(timeoutMs) - 1;
    bool timedOut = false;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer tick;
    tick.setInterval(kTickMs);
    QObject::connect(&tick, &QTimer::timeout, box.get(), [&] {
        if (elapsed.elapsed() < limit) {
            // With 5000 ms, a tick at 1050 ms leaves 4999 - 1050 + 100 = 4049, shown as 4; without
            // the margin it would show 3.
            box->setText(QString::fromStdString(
                shownText(text, countDownFormat, limit - elapsed.elapsed() + kRoundingMs)));
            return;
        }
        timedOut = true;
        box->done(buttonId);
    });
    tick.start();
    const int button = box->exec();
    tick.stop();
    if (answered)
        *answered = timedOut ? 0 : 1;
    return timedOut ? buttonId : platform::ui::messageBoxAnswer(button);
}
