#pragma once
// A document and the views that show it, without any window: the document
// tells its views when it changed; a view that caused the change is passed
// as the sender, so that it need not update itself.

#include "platform/WinTypes.h"

#include <algorithm>
#include <string>
#include <vector>

class CDocumentView {
public:
    virtual ~CDocumentView() = default;
    // hint 0: the document was rebuilt.
    virtual void OnUpdate(CDocumentView* sender, LPARAM hint) = 0;
};

class CDocument {
public:
    virtual ~CDocument() = default;

    // Empties and rebuilds the document; FALSE when it could not be made.
    virtual BOOL OnNewDocument() { return TRUE; }

    void AddView(CDocumentView* view) {
        if (std::find(m_views.begin(), m_views.end(), view) == m_views.end())
            m_views.push_back(view);
    }
    void RemoveView(CDocumentView* view) { std::erase(m_views, view); }
    [[nodiscard]] const std::vector<CDocumentView*>& GetViews() const { return m_views; }

    // Every view but the sender.
    void UpdateAllViews(CDocumentView* sender, LPARAM hint = 0) {
        const std::vector<CDocumentView*> views = m_views; // a view may leave while it updates
        for (CDocumentView* view : views)
            if (view != sender)
                view->OnUpdate(sender, hint);
    }

    void SetTitle(std::string title) { m_title = std::move(title); }
    [[nodiscard]] const std::string& GetTitle() const { return m_title; }

private:
    std::vector<CDocumentView*> m_views;
    std::string m_title;
};
