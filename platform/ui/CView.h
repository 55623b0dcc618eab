#pragma once
// A view of a document, as a window of the frame shows it: the document
// tells it about changes through OnUpdate; its first update comes from
// OnInitialUpdate once the frame has joined it to the document.

#include "platform/mfc/CDocument.h"

class CView : public CDocumentView {
public:
    ~CView() override {
        if (m_pDocument)
            m_pDocument->RemoveView(this);
    }

    void SetDocument(CDocument* document) {
        if (m_pDocument)
            m_pDocument->RemoveView(this);
        m_pDocument = document;
        if (m_pDocument)
            m_pDocument->AddView(this);
    }
    [[nodiscard]] CDocument* GetDocument() const { return m_pDocument; }

    // The first update: no sender, hint 0.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0); }

private:
    CDocument* m_pDocument = nullptr;
};
