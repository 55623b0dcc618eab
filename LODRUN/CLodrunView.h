#pragma once
// The list right of the tree: the journeys of the selection (all of them
// for the root, those of a type for its node, the one selected), a row each.

#include "LODRUN/CLodrunDoc.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CView.h"

#include <string>

class CLodrunView : public CListCtrl, public CView {
public:
    CLodrunView(CLodrunDoc& document, JourneyContext& program, QWidget* parent = nullptr);

    void OnUpdate(CDocumentView* sender, LPARAM hint) override;

private:
    [[nodiscard]] bool Shows(const JourneyRecord& journey) const;
    void AddRow(const JourneyRecord& journey);

    CLodrunDoc& m_document;
    JourneyContext& m_program;
    std::string m_dateTimeFormat;
};
