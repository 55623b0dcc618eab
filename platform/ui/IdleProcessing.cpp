/*
 * Hooks the work to the calling thread's event dispatcher, which signals before it blocks; without
 * a dispatcher nothing is connected.
 */
#include "platform/ui/IdleProcessing.h"

#include <QAbstractEventDispatcher>

namespace platform::ui {

void onIdle(QObject* receiver, std::function<void()> work) {
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, receiver, std::move(work));
}

} // namespace platform::ui
