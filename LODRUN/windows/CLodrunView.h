#pragma once
// The list right of the tree, at one of three levels by the document's
// selection: the journey types present, the journeys of a type, or the
// points of one journey. Columns are chosen on the header's context menu and
// sorted by a click on their title; their widths are kept in the settings.

#include "LODRUN/document/CLodrunDoc.h"
#include "LODRUN/windows/ColumnWidthScale.h"
#include "LODRUN/windows/JourneyIconView.h"
#include "LODRUN/windows/JourneyListModel.h"
#include "LODRUN/windows/RowClicks.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"

#include <QStackedWidget>
#include <QTreeView>

#include <functional>
#include <span>
#include <string>

class CLodrunView : public QStackedWidget, public CView {
public:
    // The report shows the rows in a table; the other styles show the same
    // rows, the first column's text beside or under each row's image, in a
    // list. Only the view of the style in use shows, with its own scroll bars.
    enum class ListStyle { SmallIcons, LargeIcons, List, Report };

    // The frame carries out the commands of the context menus and routes
    // the view's own back to it.
    CLodrunView(CLodrunDoc& document, JourneyContext& program, CFrameWnd& frame, QWidget* parent = nullptr);

    // Any update rebuilds the list.
    void OnUpdate(CDocumentView* sender, LPARAM hint) override;
    void RebuildList();

    // "Open" and the column toggles.
    [[nodiscard]] bool HandlesCommand(UINT id) const;
    BOOL OnCommand(UINT id);

    // The list as a list control tells it.
    [[nodiscard]] int GetItemCount() const;
    [[nodiscard]] int GetColumnCount() const;
    [[nodiscard]] std::string GetColumnTitle(int column) const;
    [[nodiscard]] std::string GetItemText(int row, int column) const;
    [[nodiscard]] DWORD GetItemData(int row) const;
    // The current row, -1 when none.
    [[nodiscard]] int GetSelectionMark() const;
    // The row becomes current without being highlighted.
    void SetSelectionMark(int row);

    void SetListStyle(ListStyle style);
    [[nodiscard]] ListStyle GetListStyle() const { return m_style; }
    // Lays the icons out on the grid again; only in the icon styles.
    void ArrangeIcons();
    // What shows the rows in the report, and in the other styles.
    [[nodiscard]] QTreeView* GetReportView() const { return m_report; }
    [[nodiscard]] QListView* GetIconView() const { return m_iconView; }

private:
    enum class Level { Types, Journeys, Points };

    void FillTypes();
    void FillJourneys();
    void FillPoints();
    // The texts a column's cells show at their widest.
    using WidestTexts = std::function<std::vector<std::string>(std::size_t field, const CellFormat& format)>;
    // Columns, then their widths from the settings by each column's field,
    // scaled to the view's font by what the defaults must hold.
    void ShowRows(std::vector<JourneyListModel::Column> columns, JourneyListModel::Rows rows,
                  std::span<const DWORD> widths, std::span<const DWORD> defaults,
                  const WidestTexts& widestTexts);
    void OnHeaderItemClick(int section);
    [[nodiscard]] int ColumnCodeFromHeader(int section) const;
    void OnHeaderContextMenu(QPoint position);
    void OnSaveColumnWidths();
    void OnDblClk();
    void OnOpen();
    void OnRButtonDown(const QModelIndex& hit, QPoint screenPosition);
    [[nodiscard]] RowClicks<QTreeView>* MakeReportView();
    [[nodiscard]] JourneyIconView* MakeIconView();
    // Shows the view instead of the other, with the focus and the current row the list had.
    void ShowInFront(QAbstractItemView* view);
    // The menu's commands go to the frame.
    void TrackMenu(UINT menuId, QPoint screenPosition, const std::function<void(QMenu&)>& prepare);

    CLodrunDoc& m_document;
    JourneyContext& m_program;
    CFrameWnd& m_frame;
    std::string m_dateTimeFormat;
    JourneyListModel* m_model;
    RowClicks<QTreeView>* m_report;
    SortMarkHeader* m_header;
    ColumnWidthScale m_widthScale;
    QIcon m_sortMarks[2]; // after an ascending sort, after a descending one
    Level m_level = Level::Types;
    JourneyIconView* m_iconView;
    ListStyle m_style = ListStyle::Report;
};
