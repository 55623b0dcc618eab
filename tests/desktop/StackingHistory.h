#pragma once
// Every order in which the screen stacked its shown top-level windows, from
// the watch's start on, replayed from the X server's own notices: an order
// that stood for a few milliseconds on a busy machine is seen all the same.

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace desktop_testing {

class StackingHistory {
public:
    StackingHistory();
    ~StackingHistory();
    StackingHistory(const StackingHistory&) = delete;
    StackingHistory& operator=(const StackingHistory&) = delete;

    // Whether, in some order seen so far, the upper window stood above the
    // lower one, both shown. The windows are the programs' own; the frames
    // that the window manager puts around them, as they were at the first
    // question about each, are compared.
    [[nodiscard]] bool everAbove(unsigned long upper, unsigned long lower);

private:
    struct Connection;
    // Applies the notices that came since, keeping each order they made.
    void replay();
    void keepShownOrder();

    std::unique_ptr<Connection> m_connection;
    // The windows of the screen's top level, bottom first, and which of them show.
    std::vector<unsigned long> m_stack;
    std::set<unsigned long> m_shown;
    std::vector<std::vector<unsigned long>> m_shownOrders;
    // The top-level window that holds each program's window asked about.
    std::map<unsigned long, unsigned long> m_topLevels;
};

} // namespace desktop_testing
