/*
 * Computes a rectangle for the controls of a dialog template, in the template's order. If the
 * template gives all rectangles they are returned unchanged; otherwise Placer computes the whole
 * layout. It groups controls into lines and lines into blocks, sets OK and Cancel at the bottom,
 * picks a number of columns, places the blocks and finally squeezes and clamps what does not fit.
 * Controls are referred to by their index throughout, and the resulting rectangles use the same
 * index. orderDialogButtons works on finished rectangles and can swap OK and Cancel.
 */
#include "platform/ui/ControlPlacement.h"

#include <algorithm>
#include <optional>

namespace platform::ui {
namespace {

// These measures share the unit of the dialog's width and height and of DluRect.
constexpr int kMargin = 7;
constexpr int kLineGap = 3;
constexpr int kColumnGap = 10;
constexpr int kGroupInset = 6;
constexpr int kGroupTop = 11;
constexpr int kGroupBottom = 5;
constexpr int kEmptyGroupHeight = 13;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kButtonGap = 4;
constexpr int kTextLineHeight = 8;
constexpr int kMaxColumns = 3;
constexpr int kMaxUnitLabelLength = 20;
constexpr int kMaxLineMembers = 4;
constexpr int kMinFieldWidth = 12;

struct KindHeight {
    ControlKind kind;
    int height;
};
// Kinds missing here are either measured by their content in heightOf or fall back to the height
// of one text line.
constexpr KindHeight kFieldHeights[] = {
    {ControlKind::PushButton, 14},  {ControlKind::DefaultPushButton, 14},
    {ControlKind::Edit, 13},        {ControlKind::DropDownList, 13},
    {ControlKind::ComboBox, 13},    {ControlKind::DatePicker, 13},
    {ControlKind::TimePicker, 13},  {ControlKind::Slider, 15},
    {ControlKind::ProgressBar, 10}, {ControlKind::MultiLineEdit, 36},
    {ControlKind::ListView, 60},    {ControlKind::ListBox, 48},
    {ControlKind::OleControl, 40},
};

bool isButton(const ControlTemplate& c) {
    return c.kind == ControlKind::PushButton || c.kind == ControlKind::DefaultPushButton;
}

// OK and Cancel go to the bottom right of the dialog.
bool isBottomButton(const ControlTemplate& c) {
    return isButton(c) && (c.id == 1 || c.id == 2);
}

// Fields have no natural width and stretch to share a line's free space. A progress bar is not
// among them: it may follow a label but cannot lead a line with units behind it.
bool isField(const ControlTemplate& c) {
    switch (c.kind) {
    case ControlKind::Edit:
    case ControlKind::DropDownList:
    case ControlKind::ComboBox:
    case ControlKind::DatePicker:
    case ControlKind::TimePicker:
    case ControlKind::Slider:
        return true;
    default:
        return false;
    }
}

bool isTextlessCheck(const ControlTemplate& c) {
    return c.kind == ControlKind::CheckBox && c.text.empty();
}

std::string_view trimmedRight(std::string_view text) {
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Trailing spaces do not hide the colon, so "Name:  " still leads a line. A check box without text
// leads as well, with the controls it belongs to behind it.
bool isLeaderLabel(const ControlTemplate& c) {
    return (c.kind == ControlKind::Label && trimmedRight(c.text).ends_with(':')) || isTextlessCheck(c);
}

// Short one-line text without a closing colon, such as "mm". Excluding leader labels is what makes
// a following "Height:" start a line of its own instead of joining the previous one.
bool isUnitLabel(const ControlTemplate& c) {
    return c.kind == ControlKind::Label && !c.text.empty() && !isLeaderLabel(c) &&
           c.text.size() <= kMaxUnitLabelLength && c.text.find('\n') == std::string_view::npos;
}

// Meant to stay beside a field, such as a "..." button; a button without text qualifies too.
bool isSmallButton(const ControlTemplate& c) {
    return isButton(c) && c.text.size() <= 3;
}

using Line = std::vector<std::size_t>;

// With a group, the block holds the group's lines, possibly none. Without one it holds exactly one
// line.
struct Block {
    std::optional<std::size_t> group;
    std::vector<Line> lines;
};

struct Placed {
    std::size_t control;
    DluRect rect;
};

struct PlacedLine {
    std::vector<Placed> members; // relative to the line's top left corner
    int height = 0;
};

// Meant for one run per object, since the blocks and bottom buttons pile up in members. The dialog
// and the metrics are held by reference and must outlive it.
class Placer {
public:
    Placer(const DialogTemplate& dialog, const PlacementMetrics& metrics)
        : m_dialog(dialog), m_controls(dialog.controls), m_metrics(metrics), m_rects(m_controls.size()) {}

    std::vector<DluRect> run() {
        // Splitting comes first because it also collects the bottom buttons, whose presence
        // decides the height left for the columns.
        splitIntoBlocks();
        placeBottomButtons();
        // A dialog 200 high leaves 200 - 14 = 186 for the columns, or 169 when a row of bottom
        // buttons takes 14 + 3 more.
        const int available =
            m_dialog.height - 2 * kMargin - (m_bottomButtons.empty() ? 0 : kButtonHeight + kLineGap);
        // Must be set before any block is measured: imageSizeWithin limits pictures to this
        // height, and with 0 they would shrink to nothing.
        m_available = available;
        limitGroups(available);
        // Takes the smallest number of columns that holds everything, and stops at three even if
        // that does not fit.
        int columns = 1;
        while (columns < kMaxColumns && !fits(columns, available))
            ++columns;
        // Lines squeezed a little in height read better than units cut off.
        while (columns > 1 && !wideEnough(columns))
            --columns;
        placeColumns(columns, available);
        clampIntoDialog();
        return m_rects;
    }

private:
    void splitIntoBlocks() {
        std::optional<std::size_t> group;
        for (std::size_t i = 0; i < m_controls.size();) {
            const ControlTemplate& control = m_controls[i];
            if (isBottomButton(control)) {
                // A bottom button leaves the flow without ending the current group, so controls
                // after it still join that group.
                m_bottomButtons.push_back(i++);
                continue;
            }
            if (control.kind == ControlKind::Group) {
                m_blocks.push_back(Block{i, {}});
                group = i++;
                continue;
            }
            Line line = takeLine(i);
            // takeLine returns consecutive indexes, so the one after the last is the next control
            // not yet taken.
            i = line.back() + 1;
            // Once a group has begun, no block without a group is added here, so the last block is
            // that group. It stays open until the next group starts.
            if (group)
                m_blocks.back().lines.push_back(std::move(line));
            else
                m_blocks.push_back(Block{std::nullopt, {std::move(line)}});
        }
    }

    // A group takes the lines after it only as far as they fit into the
    // narrowest column; the lines after those stand on their own.
    void limitGroups(int available) {
        // Measured at the width of three columns, whatever number is chosen later, because that
        // number is not known yet.
        const int narrowest = columnWidth(kMaxColumns);
        std::vector<Block> limited;
        for (Block& block : m_blocks) {
            std::vector<Line> rest;
            while (block.group && !block.lines.empty() && blockHeight(block, narrowest) > available) {
                rest.insert(rest.begin(), std::move(block.lines.back()));
                block.lines.pop_back();
            }
            limited.push_back(std::move(block));
            for (Line& line : rest)
                limited.push_back(Block{std::nullopt, {std::move(line)}});
        }
        m_blocks = std::move(limited);
    }

    // "Width:", an edit and "mm" make one line. A line led by a field accepts just units and small
    // buttons, and a first control that is neither leader nor field stands alone. The line ends at
    // the first control that does not follow, so no control is skipped.
    Line takeLine(std::size_t first) const {
        Line line{first};
        const ControlTemplate& leader = m_controls[first];
        const auto follows = [&](const ControlTemplate& c) {
            if (isLeaderLabel(leader))
                return isField(c) || isUnitLabel(c) || isSmallButton(c) || c.kind == ControlKind::ProgressBar;
            return isField(leader) && (isUnitLabel(c) || isSmallButton(c));
        };
        for (std::size_t next = first + 1; next < m_controls.size() && line.size() < kMaxLineMembers;
             ++next) {
            const ControlTemplate& c = m_controls[next];
            if (isBottomButton(c) || !follows(c))
                break;
            line.push_back(next);
        }
        return line;
    }

    void placeBottomButtons() {
        // The row ends at the right margin: with two buttons in a dialog 200 wide, x starts at 200
        // - 7 - 100 - 4 = 89, and the second button covers 143 to 193. Buttons keep their template
        // order.
        int x = m_dialog.width - kMargin - kButtonWidth * static_cast<int>(m_bottomButtons.size()) -
                kButtonGap * (static_cast<int>(m_bottomButtons.size()) - 1);
        const int y = m_dialog.height - kMargin - kButtonHeight;
        for (std::size_t index : m_bottomButtons) {
            m_rects[index] = {x, y, kButtonWidth, kButtonHeight};
            x += kButtonWidth + kButtonGap;
        }
    }

    int lineCount(std::string_view text, int width) const {
        int lines = 0;
        for (std::size_t start = 0;;) {
            const std::size_t end = text.find('\n', start);
            const std::string_view part =
                text.substr(start, end == std::string_view::npos ? end : end - start);
            // Rounds up: text 45 wide in a width of 20 gives (45 + 19) / 20 = 3 lines. An empty
            // part still counts as one line, so blank lines keep their height. Word breaks are not
            // considered.
            lines += std::max(1, (m_metrics.textWidth(part) + width - 1) / std::max(1, width));
            if (end == std::string_view::npos)
                return lines;
            start = end + 1;
        }
    }

    int heightOf(const ControlTemplate& c, int width) const {
        switch (c.kind) {
        case ControlKind::Label:
            return lineCount(c.text, width) * kTextLineHeight;
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            // The text gets 12 less than the full width. One line gives max(10, 8 + 2) = 10, two
            // lines give 18.
            return std::max(10, lineCount(c.text, std::max(1, width - 12)) * kTextLineHeight + 2);
        case ControlKind::Picture:
        case ControlKind::Icon:
            return imageSizeWithin(c, width).height;
        default:
            break;
        }
        const auto* found = std::find_if(std::begin(kFieldHeights), std::end(kFieldHeights),
                                         [&](const KindHeight& h) { return h.kind == c.kind; });
        return found == std::end(kFieldHeights) ? kTextLineHeight : found->height;
    }

    // An image keeps its shape and shrinks to fit the line and the dialog.
    DluSize imageSizeWithin(const ControlTemplate& c, int width) const {
        DluSize size = m_metrics.imageSize(c);
        if (size.width > width && size.width > 0) {
            // The height goes first because it needs the unscaled width: 100 by 50 in a width of
            // 60 becomes 60 by 30. Multiplying before dividing keeps the integer result close.
            size.height = size.height * width / size.width;
            size.width = width;
        }
        // This second step can only shrink the image further, so the width limit still holds
        // afterwards.
        if (size.height > m_available && size.height > 0) {
            size.width = size.width * m_available / size.height;
            size.height = m_available;
        }
        return size;
    }

    // Zero means the control has no width of its own; memberWidths then gives it a share of the
    // free space.
    int naturalWidth(const ControlTemplate& c) const {
        if (isUnitLabel(c))
            return m_metrics.textWidth(c.text) + 3;
        if (isSmallButton(c))
            return std::max(16, m_metrics.textWidth(c.text) + 12);
        if (isTextlessCheck(c))
            return 10;
        return 0;
    }

    int leaderWidth(int lineWidth) const {
        int widest = 0;
        for (const ControlTemplate& c : m_controls)
            if (c.kind == ControlKind::Label && isLeaderLabel(c))
                widest = std::max(widest, m_metrics.textWidth(c.text) + 4);
        return std::min(widest, lineWidth * 45 / 100);
    }

    // Units and small buttons keep their natural width, a leading label gives
    // way first (down to a third of the line), fields share what is left; a
    // line that still does not fit shrinks as a whole.
    std::vector<int> memberWidths(const Line& line, int width) const {
        std::vector<int> widths(line.size(), 0);
        // A check box without text leads the line but has a natural width, so it is treated like
        // the other members.
        const bool led =
            isLeaderLabel(m_controls[line.front()]) && !isTextlessCheck(m_controls[line.front()]);
        int fixed = 0;
        int shared = 0;
        for (std::size_t k = led ? 1 : 0; k < line.size(); ++k) {
            widths[k] = naturalWidth(m_controls[line[k]]);
            fixed += widths[k];
            shared += widths[k] == 0 ? 1 : 0;
        }
        // Example: width 100, a label wanting 30, an edit, and a unit of 11. Two gaps leave 92
        // usable and 81 beside the unit; the label takes 30 and the edit the remaining 51.
        const int usable = width - kButtonGap * (static_cast<int>(line.size()) - 1);
        int room = usable - fixed;
        if (led) {
            widths[0] = std::min(leaderWidth(width), std::max(room - shared * kMinFieldWidth, width / 3));
            room -= widths[0];
        }
        for (std::size_t k = led ? 1 : 0; k < line.size(); ++k)
            if (widths[k] == 0)
                widths[k] = std::max(kMinFieldWidth, room / std::max(1, shared));
        int total = 0;
        for (int w : widths)
            total += w;
        // The floors for labels and fields can push the total past the line. Scaling rounds down,
        // and no member falls below 1.
        if (total > usable)
            for (int& w : widths)
                w = std::max(1, w * usable / total);
        return widths;
    }

    PlacedLine layoutLine(const Line& line, int width) const {
        PlacedLine placed;
        // A control alone on its line takes the full width, except that buttons and images keep
        // their own: a button with text 30 wide becomes max(50, 42) = 50.
        if (line.size() == 1) {
            const ControlTemplate& c = m_controls[line.front()];
            int w = width;
            if (isButton(c))
                w = std::min(width, std::max(kButtonWidth, m_metrics.textWidth(c.text) + 12));
            else if (c.kind == ControlKind::Picture || c.kind == ControlKind::Icon)
                w = imageSizeWithin(c, width).width;
            placed.members.push_back({line.front(), {0, 0, w, heightOf(c, w)}});
            placed.height = placed.members.back().rect.height;
            return placed;
        }
        const std::vector<int> widths = memberWidths(line, width);
        int x = 0;
        for (std::size_t k = 0; k < line.size(); ++k) {
            const ControlTemplate& c = m_controls[line[k]];
            placed.members.push_back({line[k], {x, 0, widths[k], heightOf(c, widths[k])}});
            placed.height = std::max(placed.height, placed.members.back().rect.height);
            x += widths[k] + kButtonGap;
        }
        // Centre each member on the line, so labels sit level with their fields.
        for (Placed& member : placed.members)
            member.rect.y = (placed.height - member.rect.height) / 2;
        return placed;
    }

    int linesHeight(const std::vector<Line>& lines, int width) const {
        int height = 0;
        for (const Line& line : lines)
            height += layoutLine(line, width).height + kLineGap;
        // Each line added a gap, so the last one is taken off again; no lines at all give 0 and
        // not a negative height.
        return height ? height - kLineGap : 0;
    }

    // A group around one edit is 11 + 13 + 5 = 29 high. Its lines are measured at the inner width,
    // the same that placeBlock lays them out with, so frame and content agree.
    int blockHeight(const Block& block, int width) const {
        if (!block.group)
            return linesHeight(block.lines, width);
        if (block.lines.empty())
            return kEmptyGroupHeight;
        return kGroupTop + linesHeight(block.lines, width - 2 * kGroupInset) + kGroupBottom;
    }

    // A dialog 320 wide gives 306 for one column, 296 / 2 = 148 for two and 286 / 3 = 95 for
    // three.
    int columnWidth(int columns) const {
        return (m_dialog.width - 2 * kMargin - (columns - 1) * kColumnGap) / columns;
    }

    // Which column each block goes to when filled greedily; nothing when they overflow.
    std::optional<std::vector<int>> distribute(int columns, int available) const {
        const int width = columnWidth(columns);
        std::vector<int> columnOf;
        int column = 0;
        int used = 0;
        for (const Block& block : m_blocks) {
            const int height = blockHeight(block, width);
            // With 100 available and two columns, heights 60, 50 and 30 go to columns 0, 1 and 1:
            // 60 + 3 + 50 is too much, 50 + 3 + 30 is not. A block at the top of a column is not
            // moved on, since the next column is no taller.
            if (used > 0 && used + kLineGap + height > available && column + 1 < columns) {
                ++column;
                used = 0;
            }
            used += (used ? kLineGap : 0) + height;
            if (used > available)
                return std::nullopt;
            columnOf.push_back(column);
        }
        return columnOf;
    }

    bool fits(int columns, int available) const { return distribute(columns, available).has_value(); }

    // Whether every line's units, buttons and fields fit across a column.
    bool wideEnough(int columns) const {
        // The group inset is taken off for all lines, grouped or not, which makes the test
        // slightly stricter for those outside a group.
        const int width = columnWidth(columns) - 2 * kGroupInset;
        for (const Block& block : m_blocks)
            for (const Line& line : block.lines) {
                const bool led =
                    isLeaderLabel(m_controls[line.front()]) && !isTextlessCheck(m_controls[line.front()]);
                int needed = kButtonGap * (static_cast<int>(line.size()) - 1);
                for (std::size_t k = led ? 1 : 0; k < line.size(); ++k) {
                    const int natural = naturalWidth(m_controls[line[k]]);
                    needed += natural ? natural : kMinFieldWidth;
                }
                if (led)
                    needed +=
                        std::min(m_metrics.textWidth(m_controls[line.front()].text) + 4, width * 45 / 100);
                // A control alone on its line is exempt, because it takes the width it is given.
                if (line.size() > 1 && needed > width)
                    return false;
            }
        return true;
    }

    void placeColumns(int columns, int available) {
        const int width = columnWidth(columns);
        std::vector<int> columnOf(m_blocks.size(), columns - 1);
        if (auto fitted = distribute(columns, available))
            columnOf = std::move(*fitted);
        else
            spreadEvenly(columnOf, columns, width);
        // Holds the next free y of each column; the gap added after a block is taken off again
        // before squeezing.
        std::vector<int> columnTop(columns, kMargin);
        for (std::size_t b = 0; b < m_blocks.size(); ++b) {
            const int left = kMargin + columnOf[b] * (width + kColumnGap);
            columnTop[columnOf[b]] = placeBlock(m_blocks[b], left, columnTop[columnOf[b]], width) + kLineGap;
        }
        for (int column = 0; column < columns; ++column)
            squeezeColumn(column, columnOf, columnTop[column] - kLineGap, available);
    }

    // Content taller than every column: an equal share of it per column.
    void spreadEvenly(std::vector<int>& columnOf, int columns, int width) const {
        int total = 0;
        for (const Block& block : m_blocks)
            total += blockHeight(block, width) + kLineGap;
        // Adding 1 keeps the share above zero for the division below. A total of 300 over three
        // columns gives 101, and a block starting at 150 in the stacked content goes to column 150
        // / 101 = 1.
        const int share = total / columns + 1;
        int used = 0;
        for (std::size_t b = 0; b < m_blocks.size(); ++b) {
            columnOf[b] = std::min(columns - 1, used / share);
            used += blockHeight(m_blocks[b], width) + kLineGap;
        }
    }

    // Returns the bottom edge of the block.
    int placeBlock(const Block& block, int left, int top, int width) {
        const int height = blockHeight(block, width);
        int y = top;
        int x = left;
        int inner = width;
        if (block.group) {
            // The frame covers the full block, while its lines start lower and further in.
            m_rects[*block.group] = {left, top, width, height};
            y += kGroupTop;
            x += kGroupInset;
            inner -= 2 * kGroupInset;
        }
        for (const Line& line : block.lines) {
            const PlacedLine placed = layoutLine(line, inner);
            for (const Placed& member : placed.members)
                m_rects[member.control] = {x + member.rect.x, y + member.rect.y, member.rect.width,
                                           member.rect.height};
            y += placed.height + kLineGap;
        }
        return top + height;
    }

    // A column that still overflows is scaled down to the space there is.
    void squeezeColumn(int column, const std::vector<int>& columnOf, int bottom, int available) {
        const int height = bottom - kMargin;
        if (height <= available)
            return;
        for (std::size_t b = 0; b < m_blocks.size(); ++b) {
            if (columnOf[b] != column)
                continue;
            for (std::size_t index : membersOf(m_blocks[b])) {
                DluRect& r = m_rects[index];
                // Both edges are scaled, not the height, so that rounding opens no gaps between
                // neighbours. With 100 available for 200, a control at y 57 and 20 high gets top 7
                // + 25 = 32, end 7 + 35 = 42 and height 10. Widths stay as they are.
                const int top = kMargin + (r.y - kMargin) * available / height;
                const int end = kMargin + (r.y + r.height - kMargin) * available / height;
                r.y = top;
                r.height = std::max(1, end - top);
            }
        }
    }

    // The group's own frame is included, so it shrinks together with its contents.
    static std::vector<std::size_t> membersOf(const Block& block) {
        std::vector<std::size_t> members;
        if (block.group)
            members.push_back(*block.group);
        for (const Line& line : block.lines)
            members.insert(members.end(), line.begin(), line.end());
        return members;
    }

    // Size is limited before position, because the upper bound for x and y relies on a rectangle
    // no larger than the dialog. The dialog must be at least 1 by 1, as std::clamp requires
    // ordered bounds.
    void clampIntoDialog() {
        for (DluRect& r : m_rects) {
            r.width = std::clamp(r.width, 1, m_dialog.width);
            r.height = std::clamp(r.height, 1, m_dialog.height);
            r.x = std::clamp(r.x, 0, m_dialog.width - r.width);
            r.y = std::clamp(r.y, 0, m_dialog.height - r.height);
        }
    }

    const DialogTemplate& m_dialog;
    // Must stay declared before m_rects, whose size is taken from it during construction.
    std::span<const ControlTemplate> m_controls;
    const PlacementMetrics& m_metrics;
    std::vector<DluRect> m_rects;
    std::vector<Block> m_blocks;
    std::vector<std::size_t> m_bottomButtons;
    int m_available = 0; // the height the columns have
};

// One empty rectangle is enough to have the whole dialog computed, including controls that have
// one. A dialog without controls counts as complete.
bool givesEveryRectangle(const DialogTemplate& dialog) {
    return std::all_of(dialog.controls.begin(), dialog.controls.end(),
                       [](const ControlTemplate& c) { return !c.rect.isEmpty(); });
}

// Only push buttons are considered, so another control with the same id is passed over; the first
// match wins.
std::optional<std::size_t> pushButtonIndex(const DialogTemplate& dialog, int id) {
    for (std::size_t i = 0; i < dialog.controls.size(); ++i)
        if (isButton(dialog.controls[i]) && dialog.controls[i].id == id)
            return i;
    return std::nullopt;
}

} // namespace

// The rectangles must be indexed like the dialog's controls. Nothing changes unless both buttons
// exist and share a y. With OK at 89 and Cancel at 143, AffirmativeFirst leaves them alone, and
// the other order swaps their x values.
void orderDialogButtons(const DialogTemplate& dialog, std::vector<DluRect>& rects, ButtonOrder order) {
    const auto ok = pushButtonIndex(dialog, 1);
    const auto cancel = pushButtonIndex(dialog, 2);
    if (!ok || !cancel || rects[*ok].y != rects[*cancel].y)
        return;
    const bool okFirst = rects[*ok].x < rects[*cancel].x;
    if (okFirst != (order == ButtonOrder::AffirmativeFirst))
        std::swap(rects[*ok].x, rects[*cancel].x);
}

std::vector<DluRect> placeControls(const DialogTemplate& dialog, const PlacementMetrics& metrics) {
    if (givesEveryRectangle(dialog)) {
        std::vector<DluRect> rects;
        for (const ControlTemplate& c : dialog.controls)
            rects.push_back(c.rect);
        return rects;
    }
    return Placer(dialog, metrics).run();
}

} // namespace platform::ui
