#pragma once
// The tree of journeys, left of the main window: a root, a node per journey
// type present and under each the journeys of that type by start time.
// Selecting an item selects it in the document; the list's selection moves
// the tree's.

#include "LODRUN/document/CLodrunDoc.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/CView.h"

#include <map>
#include <string>

class CLeftView : public CTreeCtrl, public CView {
public:
    // The frame carries out the commands of the journey context menu.
    CLeftView(CLodrunDoc& document, JourneyContext& program, CFrameWnd& frame, QWidget* parent = nullptr);

    void OnUpdate(CDocumentView* sender, LPARAM hint) override;

    // Depth first from the item (null: the first root) for the first item of the text.
    [[nodiscard]] HTREEITEM FindItemByText(HTREEITEM start, const std::string& text) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void OnSelChanged(HTREEITEM item);
    [[nodiscard]] std::string LabelOf(DWORD selection) const;
    void Rebuild();
    [[nodiscard]] std::map<DWORD, bool> ExpandedTypeNodes() const;
    void ShowContextMenu(HTREEITEM item, QPoint screenPosition);

    CLodrunDoc& m_document;
    JourneyContext& m_program;
    CFrameWnd& m_frame;
    std::string m_dateTimeFormat;
    bool m_selecting = false;
};
