/*
 * Hands the session the test's location, counts wizard starts and keeps error boxes under a lock,
 * as the session thread adds them while the test reads.
 */
#include "tests/Zorelo/server/TestSessionDialog.h"

namespace session_testing {

BOOL TestSessionDialog::GetLocationBytes(DWORD& first, DWORD& second) {
    // Without a location both values stay as the caller set them.
    if (location) {
        first = location->first;
        second = location->second;
    }
    return TRUE;
}

void TestSessionDialog::StartRegistrationWizard() {
    ++wizardStarts;
    registrationPending = true;
}

void TestSessionDialog::ShowErrorBox(const std::string& text, const std::string& caption) {
    const std::lock_guard lock(m_mutex);
    m_boxes.push_back(caption.empty() ? text : caption + ": " + text);
}

std::vector<std::string> TestSessionDialog::boxes() const {
    const std::lock_guard lock(m_mutex);
    return m_boxes;
}

} // namespace session_testing
