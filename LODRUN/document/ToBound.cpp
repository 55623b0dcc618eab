/*
 * Follows the points journey by journey; each start closes the journey before it, and the finish
 * closes the last.
 */
#include "LODRUN/document/ToBound.h"

void JourneysAtBound::Add(std::string_view dateTime, bool startOfJourney, DWORD pointId) {
    if (startOfJourney) {
        End();
        m_inJourney = true;
        m_startsInBound = dateTime <= m_boundText;
        m_runsPastBound = false;
        m_current = {pointId, pointId};
        return;
    }
    if (!m_inJourney)
        return;
    m_current.last = pointId;
    m_runsPastBound = m_runsPastBound || dateTime > m_boundText;
}

std::optional<PointSpan> JourneysAtBound::Finish() {
    End();
    return m_inProgress;
}

void JourneysAtBound::End() {
    if (!m_inJourney || !m_startsInBound || !m_runsPastBound)
        return;
    // The first match sets the span, later ones move only its end: journeys 10-20 and 30-40 give
    // 10-40.
    if (!m_inProgress)
        m_inProgress = m_current;
    m_inProgress->last = m_current.last;
}
