#pragma once
// A drop-down list of a dialog, by the class library's names: items with a
// number of the program's own beside each text. Does not own the control.

#include "platform/WinTypes.h"

#include <cstdint>
#include <string>

class QComboBox;
class QWidget;

using DWORD_PTR = std::uintptr_t;

inline constexpr int CB_ERR = -1;

class CComboBox {
public:
    CComboBox() = default;
    // Null when the window is no drop-down list: every call then answers CB_ERR.
    explicit CComboBox(QWidget* control);

    [[nodiscard]] bool IsValid() const { return m_list != nullptr; }
    [[nodiscard]] QComboBox* GetControl() const { return m_list; }

    void ResetContent();
    // The index of the new item.
    int AddString(const std::string& text);
    int InsertString(int index, const std::string& text);
    // The number of items left, or CB_ERR for an index out of range.
    int DeleteString(int index);
    [[nodiscard]] int GetCount() const;
    [[nodiscard]] int GetCurSel() const;
    // -1 clears the selection; CB_ERR for an index out of range (the selection is cleared).
    int SetCurSel(int index);
    [[nodiscard]] std::string GetLBText(int index) const;
    int SetItemData(int index, DWORD_PTR data);
    // CB_ERR (as a number) for an index out of range.
    [[nodiscard]] DWORD_PTR GetItemData(int index) const;
    // The first item at or after start + 1 (wrapping) whose text equals the text, ignoring case.
    [[nodiscard]] int FindStringExact(int start, const std::string& text) const;

private:
    [[nodiscard]] bool Holds(int index) const;

    QComboBox* m_list = nullptr;
};
