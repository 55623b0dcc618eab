/*
 * Keeps a control's id, class name and notify style as dynamic properties on the widget itself,
 * and reads the Qt widget tree as a tree of control windows. A widget enters that tree once
 * setControlIdentity has tagged it; until then searches look through it to its children.
 * childWindows yields one level of tagged widgets, and findControl builds on it to descend through
 * all of them. Window text takes a separate path, through a table of accessors tried in order,
 * with the accessible name as fallback.
 */
#include "platform/ui/ControlIdentity.h"

#include "platform/ui/StringViewText.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariant>

#include <functional>

namespace platform::ui {
namespace {

constexpr const char* kIdProperty = "platform.ui.controlId";
constexpr const char* kClassProperty = "platform.ui.className";
constexpr const char* kNotifyProperty = "platform.ui.notify";

// The text accessors of each kind of widget, most specific first.
struct TextAccess {
    // get and set cast without checking the result, so they may be called only on a widget that
    // matches has accepted.
    std::function<bool(const QWidget*)> matches;
    std::function<QString(const QWidget*)> get;
    std::function<void(QWidget*, const QString&)> set;
};

// The cast accepts subclasses too: a QCheckBox passes as a QAbstractButton.
template <class W> bool is(const QWidget* widget) {
    return qobject_cast<const W*>(widget) != nullptr;
}

// Order decides: the window test comes first, so a label shown as a top-level window yields its
// title, not its label text. The list is built once and never changed, which keeps the pointers
// handed out by accessorOf valid.
const std::vector<TextAccess>& textAccessors() {
    static const std::vector<TextAccess> accessors = {
        {[](const QWidget* w) { return w->isWindow(); }, [](const QWidget* w) { return w->windowTitle(); },
         [](QWidget* w, const QString& t) { w->setWindowTitle(t); }},
        {is<QLabel>, [](const QWidget* w) { return qobject_cast<const QLabel*>(w)->text(); },
         [](QWidget* w, const QString& t) { qobject_cast<QLabel*>(w)->setText(t); }},
        {is<QAbstractButton>,
         [](const QWidget* w) { return qobject_cast<const QAbstractButton*>(w)->text(); },
         [](QWidget* w, const QString& t) { qobject_cast<QAbstractButton*>(w)->setText(t); }},
        {is<QGroupBox>, [](const QWidget* w) { return qobject_cast<const QGroupBox*>(w)->title(); },
         [](QWidget* w, const QString& t) { qobject_cast<QGroupBox*>(w)->setTitle(t); }},
        {is<QLineEdit>, [](const QWidget* w) { return qobject_cast<const QLineEdit*>(w)->text(); },
         [](QWidget* w, const QString& t) { qobject_cast<QLineEdit*>(w)->setText(t); }},
        {is<QPlainTextEdit>,
         [](const QWidget* w) { return qobject_cast<const QPlainTextEdit*>(w)->toPlainText(); },
         [](QWidget* w, const QString& t) { qobject_cast<QPlainTextEdit*>(w)->setPlainText(t); }},
        {is<QComboBox>, [](const QWidget* w) { return qobject_cast<const QComboBox*>(w)->currentText(); },
         [](QWidget* w, const QString& t) {
             auto* combo = qobject_cast<QComboBox*>(w);
             // A fixed list can show just its own entries. For a text it does not hold, findText
             // gives -1, which clears the selection.
             if (combo->isEditable())
                 combo->setEditText(t);
             else
                 combo->setCurrentIndex(combo->findText(t));
         }},
    };
    return accessors;
}

const TextAccess* accessorOf(const QWidget* widget) {
    for (const TextAccess& access : textAccessors())
        if (access.matches(widget))
            return &access;
    return nullptr;
}

// The walk stops at a tagged widget and does not list what lies inside it. With children A
// (tagged), a plain frame holding B (tagged), and C (tagged), the result is A, B, C. Child objects
// that are no widgets, and widgets that are windows of their own, are skipped with all they
// contain.
void collectChildWindows(const QWidget* parent, std::vector<QWidget*>& windows) {
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        if (hasControlIdentity(widget))
            windows.push_back(widget);
        else
            collectChildWindows(widget, windows);
    }
}

} // namespace

// The class name is copied into a string, so the pointer need not outlive the call. A second call
// replaces both values.
void setControlIdentity(QWidget* widget, int id, const char* className) {
    widget->setProperty(kIdProperty, id);
    widget->setProperty(kClassProperty, QString::fromLatin1(className));
}

bool hasControlIdentity(const QWidget* widget) {
    return widget->property(kIdProperty).isValid();
}

std::optional<int> controlId(const QWidget* widget) {
    // Validity is tested before conversion because toInt() gives 0 for a missing property, and 0
    // can be a real id.
    const QVariant id = widget->property(kIdProperty);
    if (!id.isValid())
        return std::nullopt;
    return id.toInt();
}

std::string controlClassName(const QWidget* widget) {
    return widget->property(kClassProperty).toString().toStdString();
}

// A control's whole subtree is searched before its next sibling, so with duplicate ids a nested
// match beats a later one at the upper level. The parent itself is not tested.
QWidget* findControl(const QWidget* parent, int id) {
    for (QWidget* window : childWindows(parent)) {
        if (controlId(window) == id)
            return window;
        if (QWidget* below = findControl(window, id))
            return below;
    }
    return nullptr;
}

std::vector<QWidget*> childWindows(const QWidget* parent) {
    std::vector<QWidget*> windows;
    collectChildWindows(parent, windows);
    return windows;
}

std::string windowText(const QWidget* widget) {
    const TextAccess* access = accessorOf(widget);
    return (access ? access->get(widget) : widget->accessibleName()).toStdString();
}

void setWindowText(QWidget* widget, const std::string& text) {
    if (const TextAccess* access = accessorOf(widget))
        access->set(widget, textOf(text));
    else
        widget->setAccessibleName(textOf(text));
}

void setNotifyStyle(QWidget* widget, bool notify) {
    widget->setProperty(kNotifyProperty, notify);
}

// A widget whose style was never set reads as false.
bool hasNotifyStyle(const QWidget* widget) {
    return widget->property(kNotifyProperty).toBool();
}

} // namespace platform::ui
