/*
 * Keeps a model of the root window's children, bottom first, and a list of the distinct successive
 * orders its shown windows went through. The constructor subscribes to the root's notices and
 * takes the starting stack; replay() later applies the queued notices one by one, and
 * keepShownOrder() records the outcome after each. everAbove() replays first, then maps both
 * windows to their top-level ones and searches the recorded orders. Without a display the history
 * stays empty and the answer is false.
 */
#include "tests/desktop/StackingHistory.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <iterator>

namespace desktop_testing {
namespace {

using Stack = std::vector<unsigned long>;

// Puts the window just above the sibling, at the bottom without one.
void placeAbove(Stack& stack, Window window, Window sibling) {
    // Taken out first, so that the window is never listed twice: in {A, B, C}, placing C above A
    // gives {A, C, B}.
    std::erase(stack, window);
    const auto below = std::find(stack.begin(), stack.end(), sibling);
    stack.insert(below == stack.end() ? stack.begin() : std::next(below), window);
}

// The window of the screen's top level that holds the program's window.
Window topLevelOf(Display* display, Window window) {
    // Climbs one parent at a time until the parent is the root; 0 means that a query failed on the
    // way.
    for (;;) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return 0;
        // Xlib allocates the list of children even though only the parent is wanted here.
        if (children)
            XFree(children);
        if (parent == root)
            return window;
        window = parent;
    }
}

} // namespace

// A connection of its own: the notices selected on it queue here, apart from the events of the
// program's own connection.
struct StackingHistory::Connection {
    Display* display = XOpenDisplay(nullptr);
    ~Connection() {
        if (display)
            XCloseDisplay(display);
    }
};

StackingHistory::StackingHistory() : m_connection(std::make_unique<Connection>()) {
    Display* display = m_connection->display;
    if (!display)
        return;
    const Window root = DefaultRootWindow(display);
    // The notices first, then the stack they change: none falls in between,
    // and one that comes twice changes nothing.
    XSelectInput(display, root, SubstructureNotifyMask);
    // False leaves queued notices in place for replay(); True would discard them.
    XSync(display, False);
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return;
    // XQueryTree lists children from bottom to top, the order m_stack keeps.
    for (unsigned i = 0; i < count; ++i) {
        m_stack.push_back(children[i]);
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state != IsUnmapped)
            m_shown.insert(children[i]);
    }
    if (children)
        XFree(children);
    // The starting order counts too, even if no notice ever follows.
    keepShownOrder();
}

// Defined here because the unique_ptr needs the complete Connection to delete it.
StackingHistory::~StackingHistory() = default;

void StackingHistory::keepShownOrder() {
    std::vector<unsigned long> shown;
    std::copy_if(m_stack.begin(), m_stack.end(), std::back_inserter(shown),
                 [this](unsigned long window) { return m_shown.contains(window); });
    // Only a repeat of the latest order is dropped, so restacking hidden windows adds nothing,
    // while a return to an earlier order is recorded again.
    if (m_shownOrders.empty() || m_shownOrders.back() != shown)
        m_shownOrders.push_back(std::move(shown));
}

void StackingHistory::replay() {
    Display* display = m_connection->display;
    if (!display)
        return;
    const Window root = DefaultRootWindow(display);
    // Waits until the server has handled all earlier requests, so the notices it sent up to then
    // are in the queue.
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event{};
        XNextEvent(display, &event);
        switch (event.type) {
        case CreateNotify:
            // A new window starts on top of its siblings; one already in the starting stack keeps
            // its place.
            if (event.xcreatewindow.parent == root &&
                std::find(m_stack.begin(), m_stack.end(), event.xcreatewindow.window) == m_stack.end())
                m_stack.push_back(event.xcreatewindow.window);
            break;
        case ReparentNotify:
            std::erase(m_stack, event.xreparent.window);
            // A window taken into the top level goes on top of it.
            if (event.xreparent.parent == root)
                m_stack.push_back(event.xreparent.window);
            else
                m_shown.erase(event.xreparent.window);
            break;
        case ConfigureNotify:
            // A window at the bottom has no sibling below it: above is then None, which
            // placeAbove() does not find.
            if (event.xconfigure.event == root)
                placeAbove(m_stack, event.xconfigure.window, event.xconfigure.above);
            break;
        case MapNotify:
            if (event.xmap.event == root)
                m_shown.insert(event.xmap.window);
            break;
        case UnmapNotify:
            if (event.xunmap.event == root)
                m_shown.erase(event.xunmap.window);
            break;
        case DestroyNotify:
            std::erase(m_stack, event.xdestroywindow.window);
            m_shown.erase(event.xdestroywindow.window);
            break;
        default:
            break;
        }
        // Inside the loop, so an order that the next queued notice undoes is still recorded.
        keepShownOrder();
    }
}

bool StackingHistory::everAbove(unsigned long upper, unsigned long lower) {
    replay();
    Display* display = m_connection->display;
    if (!display)
        return false;
    // Kept from the first look: a frame goes when its window is hidden.
    const auto topLevel = [&](unsigned long window) {
        // A new entry starts as 0, which also stands for a failed lookup, so that one is tried
        // again at the next question.
        unsigned long& top = m_topLevels[window];
        if (top == 0)
            top = topLevelOf(display, window);
        return top;
    };
    const unsigned long upperTop = topLevel(upper);
    const unsigned long lowerTop = topLevel(lower);
    if (upperTop == 0 || lowerTop == 0)
        return false;
    return std::any_of(m_shownOrders.begin(), m_shownOrders.end(),
                       [&](const std::vector<unsigned long>& order) {
                           const auto above = std::find(order.begin(), order.end(), upperTop);
                           const auto below = std::find(order.begin(), order.end(), lowerTop);
                           // Later in the order means higher: in {5, 9, 7}, 7 is above 5. Both
                           // end() checks are needed, as a missing upper window would otherwise
                           // compare as above any lower one.
                           return above != order.end() && below != order.end() && above > below;
                       });
}

} // namespace desktop_testing
