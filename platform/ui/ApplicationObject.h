#pragma once
// State that belongs to the running Qt application rather than to one copy
// of this library: the static library is linked into several shared
// libraries and programs, but there is one QApplication per process.

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

namespace platform::ui {

template <class T> class ApplicationHolder : public QObject {
public:
    T value{};
};

// The application's object of that name, made on first use; null without an
// application. GUI thread only.
template <class T> [[nodiscard]] ApplicationHolder<T>* applicationHolder(const char* name) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return nullptr;
    QObject* found = application->findChild<QObject*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    if (!found) {
        found = new ApplicationHolder<T>;
        found->setObjectName(QString::fromLatin1(name));
        found->setParent(application);
    }
    return static_cast<ApplicationHolder<T>*>(found);
}

} // namespace platform::ui
