/*
 * Fills the journey list from the document. On each update OnUpdate clears rows and columns,
 * builds the columns for the current units and adds a row for each journey that passes Shows. The
 * document's selected item decides what passes, and each row keeps its journey's key as item data.
 * Document and program are held by reference and must outlive the view.
 */
#include "LODRUN/CLodrunView.h"

#include "LODRUN/JourneyTimeText.h"
#include "LODRUN/UnitConversions.h"
#include "platform/text/StringFormat.h"
#include "platform/ui/ResourceChain.h"
#include "platform/ui/WaitCursor.h"

namespace {

constexpr UINT kDateTimeFormatText = 34212;
constexpr UINT kSmallImages = 131;
constexpr int kImageSize = 16;
constexpr int kJourneyImage = 4;

struct Column {
    UINT milesTitle;
    UINT kilometresTitle;
};
// Start date, end date, distance, speed.
constexpr Column kColumns[] = {{34213, 34213}, {34214, 34214}, {34221, 34241}, {34228, 34242}};

} // namespace

CLodrunView::CLodrunView(CLodrunDoc& document, JourneyContext& program, QWidget* parent)
    : CListCtrl(parent), m_document(document), m_program(program),
      m_dateTimeFormat(program.Translation(kDateTimeFormatText)) {
    setObjectName(QStringLiteral("journeyList"));
    SetImageList(platform::ui::ResourceLookup().findBitmap(kSmallImages), kImageSize);
    SetDocument(&document);
}

// The selected item is one number with three meanings: a journey key selects that journey, 0
// selects all, and any other value is a journey type. With 2 selected, only journeys of type 2 are
// listed.
bool CLodrunView::Shows(const JourneyRecord& journey) const {
    const DWORD selection = m_document.m_selectedItem;
    if (IsJourneyKey(selection))
        return JourneyKeyOf(journey.startPointId) == selection;
    return selection == 0 || journey.type == selection;
}

void CLodrunView::AddRow(const JourneyRecord& journey) {
    const JourneySettings& settings = m_program.Settings();
    const auto number = [&](float value) {
        std::string text = platform::formatString("%.1f", static_cast<double>(value));
        // formatString writes a point, so the decimal sign is adapted afterwards.
        settings.LocaliseDecimal(text);
        return text;
    };
    const int row =
        InsertItem(GetItemCount(), FormatJourneyTime(journey.startTime, m_dateTimeFormat), kJourneyImage);
    SetItemText(row, 1, FormatJourneyTime(journey.endTime, m_dateTimeFormat));
    SetItemText(row, 2, number(ConvertDistance(journey.distance, false, settings.Units)));
    SetItemText(row, 3, number(ConvertSpeed(journey.averageSpeed, settings.Units)));
    SetItemData(row, JourneyKeyOf(journey.startPointId));
}

void CLodrunView::OnUpdate(CDocumentView*, LPARAM) {
    platform::ui::WaitCursor wait;
    DeleteAllItems();
    // Columns go too, as their titles depend on the units, which may have changed since the last
    // update. Removing from the end keeps the remaining indexes valid.
    while (GetColumnCount() > 0)
        DeleteColumn(GetColumnCount() - 1);
    const JourneySettings& settings = m_program.Settings();
    if (m_document.m_journeys.empty())
        return;
    // Columns must exist before AddRow sets the cells in them. Their width of 0 is only a start;
    // the last loop fits them to the contents.
    for (const Column& column : kColumns)
        InsertColumn(GetColumnCount(),
                     m_program.Translation(settings.Units == 0 ? column.milesTitle : column.kilometresTitle),
                     0);
    for (const JourneyRecord& journey : m_document.m_journeys)
        if (Shows(journey))
            AddRow(journey);
    for (int column = 0; column < GetColumnCount(); ++column)
        resizeColumnToContents(column);
}
