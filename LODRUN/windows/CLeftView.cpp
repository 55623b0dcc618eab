/*
 * Shows the document's journeys as a tree and keeps its selection in step with the document's.
 * Item data carries the meaning of a node: 0 for the root, a type code, or a journey key. A user's
 * selection goes through OnSelChanged into the document and on to the other views; OnUpdate brings
 * changes back, with m_selecting raised so that the tree's own changes are not reported as the
 * user's. A rebuild replaces every item, so selection and expansion are carried across it as label
 * and type code, not as item handles.
 */
#include "LODRUN/windows/CLeftView.h"

#include "LODRUN/document/JourneyTimeText.h"
#include "LODRUN/windows/JourneyImages.h"
#include "platform/ui/ContextMenu.h"
#include "platform/ui/WaitCursor.h"
#include "resource_ids/JourneyIds.h"

#include <QMouseEvent>

namespace {

using namespace saplow::ids;

// The tree's type code of a type name's text id.
DWORD typeCodeOfText(DWORD textId) {
    return RecordTypeOf(static_cast<std::int64_t>(textId - kFirstTypeNameId));
}

} // namespace

CLeftView::CLeftView(CLodrunDoc& document, JourneyContext& program, CFrameWnd& frame, QWidget* parent)
    : CTreeCtrl(parent), m_document(document), m_program(program), m_frame(frame),
      m_dateTimeFormat(program.Translation(IDS_DATE_TIME_FORMAT)) {
    setObjectName(QStringLiteral("journeyTree"));
    SetImageList(platform::ui::ResourceLookup().findBitmap(IDB_JOURNEY_SMALL_IMAGES), kSmallImageSize);
    SetDocument(&document);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { OnSelChanged(item); });
}

// The text must equal what Rebuild puts on the item, because OnUpdate finds the item by this
// label. The order of the tests matters: the root and the uncategorized type are settled first,
// and any other value that is not a journey key is added to kFirstTypeNameId as a type code.
std::string CLeftView::LabelOf(DWORD selection) const {
    if (selection == 0)
        return m_program.Translation(IDS_ROOT_JOURNEYS);
    if (selection == kTypeUncategorized)
        return m_program.Translation(kFirstTypeNameId);
    if (!IsJourneyKey(selection))
        return m_program.Translation(kFirstTypeNameId + selection);
    return FormatJourneyTime(m_document.GetJourneyStart(selection), m_dateTimeFormat);
}

// Keyed by type code because the item handles do not outlive DeleteAllItems.
std::map<DWORD, bool> CLeftView::ExpandedTypeNodes() const {
    std::map<DWORD, bool> expanded;
    for (HTREEITEM node = GetChildItem(GetRootItem()); node; node = GetNextSiblingItem(node))
        expanded[GetItemData(node)] = IsExpanded(node);
    return expanded;
}

void CLeftView::Rebuild() {
    DeleteAllItems();
    HTREEITEM root = InsertItem(m_program.Translation(IDS_ROOT_JOURNEYS), 0);
    SetItemData(root, 0);
    int position = 0;
    for (const std::string& name : m_document.m_typeNames) {
        // A type name is turned back into its code by comparing it with the four translated type
        // names; a name matching none of them gets no node.
        for (DWORD textId = kFirstTypeNameId; textId < kFirstTypeNameId + 4; ++textId) {
            if (m_program.Translation(textId) != name)
                continue;
            const DWORD type = typeCodeOfText(textId);
            HTREEITEM node = InsertItem(name, position, root);
            SetItemData(node, type);
            Expand(root);
            for (const JourneyRecord& journey : m_document.m_journeys)
                if (journey.type == type)
                    SetItemData(InsertItem(FormatJourneyTime(journey.startTime, m_dateTimeFormat),
                                           kJourneyImage, node),
                                JourneyKeyOf(journey.startPointId));
        }
        // This is the image index and counts names, not nodes: if the first name matches no text,
        // the second still gets image 1.
        ++position;
    }
}

void CLeftView::OnUpdate(CDocumentView* sender, LPARAM hint) {
    if (hint != 0)
        return;
    platform::ui::WaitCursor wait;
    DWORD selection = 0;
    // A selection saved in the settings wins and is used once, then zeroed, so later updates
    // follow the sending view's choice in the document or, with no sender, the tree's current
    // item.
    if (DWORD& saved = m_program.Settings().LSI; saved != 0) {
        selection = saved;
        saved = 0;
    } else if (sender) {
        selection = m_document.m_selectedItem;
    } else {
        // Has to be read before Rebuild deletes the item.
        selection = GetItemData(GetSelectedItem());
    }
    const std::string label = LabelOf(selection);
    m_document.m_selectedItem = m_document.m_contextItem = selection;
    m_document.m_selectedStart = m_document.GetJourneyStart(selection);

    const std::map<DWORD, bool> expanded = ExpandedTypeNodes();
    // No sender means the content may have changed, so the tree is built anew. An update sent by
    // another view only moves the selection.
    if (!sender) {
        m_selecting = true;
        Rebuild();
        m_selecting = false;
    }
    for (HTREEITEM node = GetChildItem(GetRootItem()); node; node = GetNextSiblingItem(node))
        if (const auto found = expanded.find(GetItemData(node)); found != expanded.end() && found->second)
            Expand(node);

    if (HTREEITEM item = FindItemByText(nullptr, label)) {
        m_selecting = true;
        SelectItem(item);
        EnsureVisible(item);
        m_selecting = false;
    } else {
        // The selected entry is no longer in the tree, so the document falls back to the root's
        // value, 0, with no start time.
        m_document.m_selectedItem = m_document.m_contextItem = 0;
        m_document.m_selectedStart = 0;
    }
}

HTREEITEM CLeftView::FindItemByText(HTREEITEM start, const std::string& text) const {
    for (HTREEITEM item = start ? start : GetRootItem(); item; item = GetNextSiblingItem(item)) {
        if (GetItemText(item) == text)
            return item;
        // The child is tested before the recursion because a null start means the root: passing
        // null for a leaf would begin the search again without end.
        if (HTREEITEM found = GetChildItem(item) ? FindItemByText(GetChildItem(item), text) : nullptr)
            return found;
    }
    return nullptr;
}

void CLeftView::OnSelChanged(HTREEITEM item) {
    if (m_selecting || !item)
        return;
    m_document.m_selectedItem = GetItemData(item);
    // Selecting the root or a type node leaves the start time of the last journey in place.
    if (IsJourneyKey(m_document.m_selectedItem))
        m_document.m_selectedStart = m_document.GetJourneyStart(m_document.m_selectedItem);
    m_document.UpdateAllViews(this);
}

void CLeftView::mousePressEvent(QMouseEvent* event) {
    CTreeCtrl::mousePressEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    HTREEITEM item = HitTest(event->position().toPoint());
    if (item && IsJourneyKey(GetItemData(item)))
        ShowContextMenu(item, event->globalPosition().toPoint());
}

void CLeftView::ShowContextMenu(HTREEITEM item, QPoint screenPosition) {
    // m_selecting is not raised here, so a change of item goes through OnSelChanged and reaches
    // the document before the menu opens.
    SelectItem(item);
    platform::ui::ContextMenu menu =
        platform::ui::LoadContextMenu(platform::ui::ResourceLookup(), IDR_JOURNEY_MENU, 0);
    if (!menu.popup)
        return;
    // The tree shows a journey's points through its selection: no "Open" here.
    if (!menu.popup->actions().isEmpty())
        menu.popup->removeAction(menu.popup->actions().front());
    m_frame.EnableCommands(menu.popup);
    // Copied now, because a command that leads to a rebuild deletes the item.
    const DWORD key = GetItemData(item);
    platform::ui::TrackPopupMenu(*menu.popup, screenPosition, [&](UINT command) {
        m_document.m_contextItem = key;
        m_frame.OnCommand(command);
    });
    m_document.m_contextItem = key;
}
