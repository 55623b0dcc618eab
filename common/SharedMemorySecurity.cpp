/*
 * Reads and replaces the security of the two kernel objects behind an open store: the mapping
 * through m_block and the lock through m_pLock. The calls check m_bOpen before they touch either
 * pointer, and they do not take the operation lock.
 */
#include "common/SharedMemory.h"

#include "platform/errors/Win32Errors.h"

using platform::ERROR_OBJECT_NOT_FOUND;

namespace {

// Serves both object types, as it needs only a security() whose result can be tested and
// dereferenced. On failure the caller's security keeps its old content.
template <typename Object> bool ReadSecurity(const Object& object, platform::ObjectSecurity& security) {
    const auto read = object.security();
    if (read)
        security = *read;
    return read.has_value();
}

} // namespace

BOOL CSharedMemory::SetMappingSecurity(const platform::ObjectSecurity& security) {
    if (!m_bOpen)
        return Fail(ERROR_OBJECT_NOT_FOUND);
    return m_block->setSecurity(security) ? TRUE : Fail(platform::lastError());
}

BOOL CSharedMemory::GetMappingSecurity(platform::ObjectSecurity& security) {
    if (!m_bOpen)
        return Fail(ERROR_OBJECT_NOT_FOUND);
    return ReadSecurity(*m_block, security) ? TRUE : Fail(platform::lastError());
}

BOOL CSharedMemory::SetSyncSecurity(const platform::ObjectSecurity& security) {
    if (!m_bOpen)
        return Fail(ERROR_OBJECT_NOT_FOUND);
    return m_pLock->setSecurity(security) ? TRUE : Fail(platform::lastError());
}

BOOL CSharedMemory::GetSyncSecurity(platform::ObjectSecurity& security) {
    if (!m_bOpen)
        return Fail(ERROR_OBJECT_NOT_FOUND);
    return ReadSecurity(*m_pLock, security) ? TRUE : Fail(platform::lastError());
}
