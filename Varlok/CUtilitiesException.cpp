/*
 * Copies the exception's message into a caller's buffer, cut to fit: with size 4, "failed" becomes
 * "fai" and the terminator.
 */
#include "Varlok/CUtilitiesException.h"

#include <algorithm>
#include <cstring>

BOOL CUtilitiesException::GetErrorMessage(char* buffer, UINT size, UINT* /*helpContext*/) const {
    if (m_strMessage.empty() || buffer == nullptr || size == 0)
        return FALSE;
    const size_t count = std::min<size_t>(m_strMessage.size(), size - 1);
    std::memcpy(buffer, m_strMessage.data(), count);
    buffer[count] = '\0';
    return TRUE;
}
