#pragma once
// Which string id gives the text of each control and caption of the suite's
// dialogs. One constant table shared by every program.

#include "platform/WinTypes.h"

class CDlgMap {
public:
    static constexpr DWORD kNotFound = 0xFFFFFFFF;

    CDlgMap() = default;
    virtual ~CDlgMap() = default;
    CDlgMap(const CDlgMap&) = delete;
    CDlgMap& operator=(const CDlgMap&) = delete;

    // The string id of a control of a dialog; dialog 0 with control d asks for
    // the caption of dialog d. kNotFound for a control without text of its own.
    [[nodiscard]] DWORD GetIDS(int dialogId, int controlId) const;
};
