/*
 * Fills two stacked views, a table and an icon list, from the document, and turns clicks, menu
 * choices and header changes back into document and settings changes. RebuildList reads the
 * document's selection and picks one of the Fill methods, which hands its columns and rows to
 * ShowRows; that loads the one model both views share. Opening a row sets the document's selection
 * and rebuilds, so the level follows from the document and is not chosen by the handlers. Commands
 * picked on a context menu go to the frame first, which passes the view's own ids back to
 * OnCommand.
 */
#include "LODRUN/windows/CLodrunView.h"

#include "LODRUN/document/WidestCells.h"
#include "LODRUN/windows/JourneyImages.h"
#include "LODRUN/windows/SortMarkHeader.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/ImageStrip.h"
#include "platform/ui/ResourceChain.h"
#include "platform/ui/WaitCursor.h"
#include "resource_ids/JourneyIds.h"

#include <QTimer>

#include <algorithm>
#include <array>
#include <optional>

namespace {

using namespace saplow::ids;

constexpr int kLargeImageSize = 32;
constexpr DWORD kNoRow = 0xFFFFFFFF;
constexpr std::size_t kNoField = kJourneyColumnCount;

// Per column, whether its next sort is ascending (1) or descending (0): the
// journey columns, then the point columns.
std::array<int, kJourneyColumnCount + kPointColumnCount> g_sortAscending{};

// The flag of a sort code: a journey column's number is its own; minus one
// more than a point column's number gives that column's place after them.
std::size_t flagIndexOf(int code) {
    // The flags of both levels share one array. Code 3 gives index 3; code -3 gives
    // kJourneyColumnCount - 1 + 3, which is kJourneyColumnCount + 2, the flag of point column 2.
    return code >= 0 ? static_cast<std::size_t>(code)
                     : kJourneyColumnCount - 1 + static_cast<std::size_t>(-code);
}

template <class Record, std::size_t Count>
std::optional<std::size_t> columnOfCommand(const std::array<ListColumn<Record>, Count>& table, UINT id) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [id](const ListColumn<Record>& column) { return column.command == id; });
    return found == table.end() ? std::nullopt
                                : std::optional(static_cast<std::size_t>(found - table.begin()));
}

DWORD* toggledFlag(JourneySettings& settings, UINT id) {
    if (const auto column = columnOfCommand(kJourneyColumns, id))
        return &settings.JC[*column];
    if (const auto column = columnOfCommand(kPointColumns, id))
        return &settings.PC[*column];
    return nullptr;
}

template <class Record, std::size_t Count>
std::vector<JourneyListModel::Column> shownColumns(const std::array<ListColumn<Record>, Count>& table,
                                                   const std::array<DWORD, Count>& flags,
                                                   const JourneyContext& program, DWORD units) {
    std::vector<JourneyListModel::Column> columns;
    // field is the column's place in the table, not on the screen: flags 1, 0, 1 give two columns
    // with fields 0 and 2. Widths and widest texts go by field, so they hold whichever columns are
    // hidden.
    for (std::size_t field = 0; field < Count; ++field)
        if (flags[field])
            columns.push_back({field, program.Translation(TitleOf(table[field], units))});
    return columns;
}

// The first column of the table whose title is the text, searched from the last.
template <class Record, std::size_t Count>
std::optional<std::size_t> columnOfTitle(const std::array<ListColumn<Record>, Count>& table,
                                         const std::string& text, const JourneyContext& program,
                                         DWORD units) {
    // The test comes before the decrement, so the unsigned counter runs from Count - 1 down to 0
    // and ends without wrapping. Where two columns share a title, the later one is found.
    for (std::size_t column = Count; column-- > 0;)
        if (program.Translation(TitleOf(table[column], units)) == text)
            return column;
    return std::nullopt;
}

// Each row image at both sizes: the small one for the report, the small
// icons and the list, the large one for the large icons.
std::vector<QIcon> rowImages() {
    const platform::ui::ResourceLookup resources;
    std::vector<QIcon> images =
        platform::ui::cutImageStrip(resources.findBitmap(IDB_JOURNEY_SMALL_IMAGES), kSmallImageSize);
    const std::vector<QIcon> large =
        platform::ui::cutImageStrip(resources.findBitmap(IDB_JOURNEY_LARGE_IMAGES), kLargeImageSize);
    for (std::size_t index = 0; index < images.size() && index < large.size(); ++index)
        images[index].addPixmap(large[index].pixmap(kLargeImageSize));
    return images;
}

} // namespace

CLodrunView::CLodrunView(CLodrunDoc& document, JourneyContext& program, CFrameWnd& frame, QWidget* parent)
    : QStackedWidget(parent), m_document(document), m_program(program), m_frame(frame),
      m_dateTimeFormat(program.Translation(IDS_DATE_TIME_FORMAT)),
      m_model(new JourneyListModel(rowImages(), this)), m_report(MakeReportView()),
      m_header(new SortMarkHeader(m_report)),
      m_sortMarks{platform::ui::ResourceLookup().findIconGroup(IDI_SORT_ASCENDING),
                  platform::ui::ResourceLookup().findIconGroup(IDI_SORT_DESCENDING)},
      m_iconView(MakeIconView()) {
    setObjectName(QStringLiteral("journeyList"));
    m_report->setHeader(m_header);
    m_report->setModel(m_model);
    m_header->setSectionsClickable(true); // the tree view ties it to its own sorting
    m_report->setHeaderHidden(true);
    connect(m_header, &QHeaderView::sectionClicked, this,
            [this](int section) { OnHeaderItemClick(section); });
    connect(m_header, &QWidget::customContextMenuRequested, this,
            [this](QPoint position) { OnHeaderContextMenu(position); });
    // After the drag or the change, as a posted message would.
    connect(m_header, &QHeaderView::sectionResized, this,
            [this] { QTimer::singleShot(0, this, [this] { OnSaveColumnWidths(); }); });
    // One selection and one current row whichever style shows them.
    m_iconView->setModel(m_model);
    // Has to follow both setModel calls, because setModel gives a view a fresh selection model and
    // would undo an earlier share. The share lets GetSelectionMark ask the report even while the
    // icons are in front.
    m_iconView->setSelectionModel(m_report->selectionModel());
    addWidget(m_report);
    addWidget(m_iconView);
    setFocusProxy(m_report);
    SetDocument(&document);
}

RowClicks<QTreeView>* CLodrunView::MakeReportView() {
    auto* view = new RowClicks<QTreeView>(
        this, [this] { OnDblClk(); },
        [this](const QModelIndex& hit, QPoint screenPosition) { OnRButtonDown(hit, screenPosition); });
    view->setObjectName(QStringLiteral("journeyReport"));
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true); // rows are never measured one by one
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAllColumnsShowFocus(true);
    view->setIconSize(QSize(kSmallImageSize, kSmallImageSize));
    return view;
}

JourneyIconView* CLodrunView::MakeIconView() {
    auto* view = new JourneyIconView(
        this, [this] { OnDblClk(); },
        [this](const QModelIndex& hit, QPoint screenPosition) { OnRButtonDown(hit, screenPosition); });
    view->setObjectName(QStringLiteral("journeyIcons"));
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // A row selected here is the report's whole row.
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setResizeMode(QListView::Adjust);
    // Every label whole, on one line.
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideNone);
    return view;
}

void CLodrunView::SetListStyle(ListStyle style) {
    m_style = style;
    if (style == ListStyle::Report) {
        ShowInFront(m_report);
        return;
    }
    // Both icon styles use Qt's icon mode and fill rows from left to right; they differ in image
    // size and label place. List fills a column from top to bottom and wraps into the next.
    const bool icons = style != ListStyle::List;
    m_iconView->SetLabelsBeside(style == ListStyle::SmallIcons);
    m_iconView->setViewMode(icons ? QListView::IconMode : QListView::ListMode);
    m_iconView->setFlow(icons ? QListView::LeftToRight : QListView::TopToBottom);
    m_iconView->setWrapping(true);
    const int size = style == ListStyle::LargeIcons ? kLargeImageSize : kSmallImageSize;
    m_iconView->setIconSize(QSize(size, size));
    ShowInFront(m_iconView);
}

void CLodrunView::ShowInFront(QAbstractItemView* view) {
    // Asked before the switch, since the view that leaves the front is hidden and loses the focus
    // with it.
    const bool hadFocus = currentWidget()->hasFocus();
    setCurrentWidget(view);
    setFocusProxy(view);
    if (hadFocus)
        view->setFocus();
    // The icon views know only the first column: a cell the report made current moves there.
    if (const QModelIndex current = m_report->currentIndex(); current.column() > 0)
        SetSelectionMark(current.row());
    view->scrollTo(view->currentIndex());
}

void CLodrunView::ArrangeIcons() {
    if (m_style != ListStyle::SmallIcons && m_style != ListStyle::LargeIcons)
        return;
    m_iconView->setMovement(QListView::Snap);
    m_iconView->doItemsLayout();
}

void CLodrunView::OnUpdate(CDocumentView*, LPARAM) {
    RebuildList();
}

void CLodrunView::RebuildList() {
    platform::ui::WaitCursor wait;
    // The row is remembered by its item data, as its number may belong to another record after the
    // refill. The data has to be read before a Fill method replaces the rows; if no new row
    // carries it, no mark is set here.
    const int marked = GetSelectionMark();
    const std::optional<DWORD> remembered = marked >= 0 ? std::optional(GetItemData(marked)) : std::nullopt;
    // Zero stands for the list of types, another value that is no journey key for one type, and a
    // journey key for that journey's points.
    const DWORD selection = m_document.m_selectedItem;
    if (selection == 0)
        FillTypes();
    else if (!IsJourneyKey(selection))
        FillJourneys();
    else
        FillPoints();
    if (remembered)
        for (int row = 0; row < GetItemCount(); ++row)
            if (GetItemData(row) == *remembered) {
                SetSelectionMark(row);
                break;
            }
    // The new rows are unsorted, so each column starts over: with its flag at 0 the next click
    // sorts it descending.
    g_sortAscending.fill(0);
}

void CLodrunView::ShowRows(std::vector<JourneyListModel::Column> columns, JourneyListModel::Rows rows,
                           std::span<const DWORD> widths, std::span<const DWORD> defaults,
                           const WidestTexts& widestTexts) {
    const JourneySettings& settings = m_program.Settings();
    // With no columns the rows go too, so that the list has nothing left to mark or open.
    if (columns.empty())
        std::visit([](auto& records) { records.clear(); }, rows);
    m_report->setHeaderHidden(columns.empty());
    const CellFormat format{settings.Units, settings.DecimalSeparator, m_dateTimeFormat};
    m_model->Show(std::move(columns), std::move(rows), format);
    std::vector<MeasuredColumn> measured;
    for (const JourneyListModel::Column& column : m_model->Columns())
        measured.push_back({column.field, widestTexts(column.field, format),
                            column.field < defaults.size() ? defaults[column.field] : 0});
    m_widthScale = ColumnWidthScale(*m_report, *m_header, measured);
    // section counts the columns on show, field those of the table: if only column 1 is hidden,
    // section 1 takes widths[2]. A changed size makes the header emit sectionResized, but its
    // handler only posts the save, so widths, which may look straight into the settings, is not
    // rewritten during this loop.
    for (int section = 0; section < m_model->columnCount(); ++section)
        if (const std::size_t field = measured[static_cast<std::size_t>(section)].field;
            field < widths.size())
            m_header->resizeSection(section, m_widthScale.Shown(field, widths[field]));
}

// A row per type name that is one of the four types' translations.
void CLodrunView::FillTypes() {
    // Set before ShowRows, as in the other Fill methods: the header handlers and the later width
    // save choose their table by m_level.
    m_level = Level::Types;
    std::vector<JourneyListModel::TypeRow> rows;
    std::vector<std::string> names;
    // position is the name's place in the document's list and goes into the row along with its
    // type: a name equal to the translation of kFirstTypeNameId + 2 gets RecordTypeOf(2). A name
    // that matches none of the four texts gets no row.
    for (std::size_t position = 0; position < m_document.m_typeNames.size(); ++position)
        for (DWORD textId = kFirstTypeNameId; textId < kFirstTypeNameId + 4; ++textId)
            if (m_program.Translation(textId) == m_document.m_typeNames[position]) {
                rows.push_back({m_document.m_typeNames[position], static_cast<int>(position),
                                RecordTypeOf(static_cast<std::int64_t>(textId - kFirstTypeNameId))});
                names.push_back(m_document.m_typeNames[position]);
            }
    std::vector<JourneyListModel::Column> columns;
    if (!rows.empty())
        columns.push_back({0, m_program.Translation(IDS_TYPES_TITLE)});
    // width and names are locals that ShowRows reads in place; it has finished with both when it
    // returns.
    const DWORD width = m_program.Settings().RW;
    ShowRows(std::move(columns), std::move(rows), std::span(&width, 1), std::span(&kDefaultTypesWidth, 1),
             [&names](std::size_t, const CellFormat&) { return names; });
}

void CLodrunView::FillJourneys() {
    m_level = Level::Journeys;
    const JourneySettings& settings = m_program.Settings();
    // Copies, so sorting the list leaves the order of the document's journeys alone. At this level
    // m_selectedItem holds a type, which is why it can be compared with each journey's type.
    std::vector<JourneyRecord> rows;
    std::copy_if(m_document.m_journeys.begin(), m_document.m_journeys.end(), std::back_inserter(rows),
                 [this](const JourneyRecord& journey) { return journey.type == m_document.m_selectedItem; });
    ShowRows(shownColumns(kJourneyColumns, settings.JC, m_program, settings.Units), std::move(rows),
             settings.JCW, kDefaultJourneyWidths, WidestJourneyTexts);
}

void CLodrunView::FillPoints() {
    m_level = Level::Points;
    const JourneySettings& settings = m_program.Settings();
    // If the document does not know the selected journey, the empty column list makes ShowRows
    // clear the rows and hide the header.
    const JourneyRecord* journey = m_document.FindJourney(m_document.m_selectedItem);
    if (!journey) {
        ShowRows({}, std::vector<PointRecord>(), {}, {}, WidestPointTexts);
        return;
    }
    if (const platform::localdb::DbStatus loaded =
            m_document.LoadPoints(journey->startPointId, journey->endPointId);
        !loaded.ok())
        m_program.ReportDatabaseError(loaded);
    ShowRows(shownColumns(kPointColumns, settings.PC, m_program, settings.Units), m_document.m_points,
             settings.PCW, kDefaultPointWidths, WidestPointTexts);
}

void CLodrunView::OnHeaderItemClick(int section) {
    if (m_level == Level::Types)
        return;
    platform::ui::WaitCursor wait;
    // Traced for point column 2 after a rebuild: the code is -3, the field 3 - 1 = 2 and the flag
    // 0, so the rows are sorted descending. The flag then turns to 1, which makes the next click
    // ascend and also picks m_sortMarks[1], the descending mark, for the sort just done.
    const int code = ColumnCodeFromHeader(section);
    int& ascending = g_sortAscending[flagIndexOf(code)];
    // A journey title that matches no column leaves the rows as they are.
    const std::size_t field = m_level == Level::Points ? static_cast<std::size_t>(-code - 1)
                              : code >= 0              ? static_cast<std::size_t>(code)
                                                       : kNoField;
    m_model->Sort(field, ascending == 1);
    ascending = ascending ? 0 : 1;
    m_model->SetSortMark(section, m_sortMarks[ascending]);
}

// Journeys: the column whose title the header shows, -1 for none. Points:
// minus one more than the column, the time column for any other title.
int CLodrunView::ColumnCodeFromHeader(int section) const {
    const std::string text = GetColumnTitle(section);
    const DWORD units = m_program.Settings().Units;
    if (m_level == Level::Journeys) {
        const auto column = columnOfTitle(kJourneyColumns, text, m_program, units);
        return column ? static_cast<int>(*column) : -1;
    }
    const auto column = columnOfTitle(kPointColumns, text, m_program, units);
    // Column 2 gives -3. Column 0 gives the same -1 as an unknown title, so the two share one
    // branch.
    return column && *column > 0 ? -static_cast<int>(*column) - 1 : -1;
}

void CLodrunView::OnHeaderContextMenu(QPoint position) {
    if (m_level == Level::Types)
        return;
    const JourneySettings& settings = m_program.Settings();
    const bool journeys = m_level == Level::Journeys;
    const std::span<const DWORD> flags = journeys ? std::span<const DWORD>(settings.JC) : settings.PC;
    TrackMenu(journeys ? IDR_JOURNEY_COLUMNS_MENU : IDR_POINT_COLUMNS_MENU, m_header->mapToGlobal(position),
              [flags](QMenu& popup) {
                  // Items are checked by position, so the menu resource must list its columns in
                  // table order, and a separator among them would shift those after it. Items past
                  // the last flag are left unchecked.
                  const QList<QAction*> items = popup.actions();
                  for (qsizetype item = 0; item < items.size(); ++item)
                      items[item]->setChecked(static_cast<std::size_t>(item) < flags.size() &&
                                              flags[static_cast<std::size_t>(item)] != 0);
              });
}

bool CLodrunView::HandlesCommand(UINT id) const {
    // True for the column commands of both tables at any level, and for exactly the ids OnCommand
    // carries out. The two have to stay in step, since the frame asks here before it routes a
    // command.
    return id == ID_OPEN || columnOfCommand(kJourneyColumns, id) || columnOfCommand(kPointColumns, id);
}

BOOL CLodrunView::OnCommand(UINT id) {
    if (id == ID_OPEN) {
        OnOpen();
        return TRUE;
    }
    // The rebuild below is what applies the changed flag; it also drops the sort order and keeps
    // the mark if its row is still listed.
    DWORD* flag = toggledFlag(m_program.Settings(), id);
    if (!flag)
        return FALSE;
    *flag = *flag == 0 ? 1 : 0;
    RebuildList();
    return TRUE;
}

// Every header whose text is a title of the level gives that column its width.
void CLodrunView::OnSaveColumnWidths() {
    JourneySettings& settings = m_program.Settings();
    // Generic, since the two tables hold different record types. A hidden column has no section
    // with its title, so its stored width stays; columns that share a title take the same width.
    const auto save = [&](const auto& table, auto& widths) {
        for (int section = 0; section < m_header->count(); ++section)
            for (std::size_t column = 0; column < table.size(); ++column)
                if (m_program.Translation(TitleOf(table[column], settings.Units)) == GetColumnTitle(section))
                    widths[column] = m_widthScale.Stored(column, m_header->sectionSize(section));
    };
    switch (m_level) {
    case Level::Types:
        if (m_header->count() > 0)
            settings.RW = m_widthScale.Stored(0, m_header->sectionSize(0));
        break;
    case Level::Journeys:
        save(kJourneyColumns, settings.JCW);
        break;
    case Level::Points:
        save(kPointColumns, settings.PCW);
        break;
    }
}

void CLodrunView::OnDblClk() {
    // A point has no level below it, so the double click asks the frame for the web map, which
    // finds the marked row through MarkedPoint.
    if (m_level == Level::Points)
        m_frame.PostCommand(ID_WEB_MAP);
    else
        OnOpen();
}

// The marked type's journeys, or the marked journey's points.
void CLodrunView::OnOpen() {
    const int marked = GetSelectionMark();
    if (m_level == Level::Points || marked < 0)
        return;
    // Read while the old rows still stand. m_level also still tells the level being left, so the
    // start is set only when a journey is opened; RebuildList then moves the level on.
    const DWORD data = GetItemData(marked);
    m_document.m_selectedItem = data;
    if (m_level == Level::Journeys)
        m_document.m_selectedStart = m_document.GetJourneyStart(data);
    m_document.UpdateAllViews(this);
    RebuildList();
}

void CLodrunView::OnRButtonDown(const QModelIndex& hit, QPoint screenPosition) {
    // Set before the early return, so that the frame's journey commands act on the row under the
    // mouse and not on the marked one. A click beside the rows stores kNoRow, and the row clicked
    // before is no longer the target.
    m_document.m_contextItem = hit.isValid() ? GetItemData(hit.row()) : kNoRow;
    if (!hit.isValid() || GetSelectionMark() < 0 || m_level == Level::Types)
        return;
    TrackMenu(m_level == Level::Journeys ? IDR_JOURNEY_MENU : IDR_POINT_MENU, screenPosition,
              [](QMenu& popup) {
                  if (!popup.actions().isEmpty())
                      popup.setDefaultAction(popup.actions().front());
              });
}

void CLodrunView::TrackMenu(UINT menuId, QPoint screenPosition, const std::function<void(QMenu&)>& prepare) {
    platform::ui::ContextMenu menu = platform::ui::LoadContextMenu(platform::ui::ResourceLookup(), menuId, 0);
    if (!menu.popup)
        return;
    // Both steps come before the menu opens, so its check marks and enabled items are settled when
    // it appears.
    prepare(*menu.popup);
    m_frame.EnableCommands(menu.popup);
    platform::ui::TrackPopupMenu(*menu.popup, screenPosition,
                                 [this](UINT command) { m_frame.OnCommand(command); });
}

int CLodrunView::GetItemCount() const {
    return m_model->rowCount();
}

int CLodrunView::GetColumnCount() const {
    return m_model->columnCount();
}

std::string CLodrunView::GetColumnTitle(int column) const {
    return m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
}

std::string CLodrunView::GetItemText(int row, int column) const {
    return m_model->Text(row, column);
}

DWORD CLodrunView::GetItemData(int row) const {
    return m_model->ItemData(row);
}

int CLodrunView::GetSelectionMark() const {
    const QModelIndex current = m_report->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void CLodrunView::SetSelectionMark(int row) {
    // NoUpdate moves the current index and leaves the selection alone. Column 0 is used because it
    // is the one the icon views show.
    m_report->selectionModel()->setCurrentIndex(m_model->index(row, 0), QItemSelectionModel::NoUpdate);
}
