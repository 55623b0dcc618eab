#pragma once
// Keeps the private registry store small over a long run: every so many
// writing inputs the store's files go, and the next access makes them anew.

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryFolder.h"

#include <filesystem>

namespace fuzzing {

class StoreReset {
public:
    explicit StoreReset(int writesBetween) : m_writesBetween(writesBetween) {}

    void afterWrite() {
        if (++m_writes < m_writesBetween)
            return;
        m_writes = 0;
        platform::registry::closeAllConnections();
        std::string folder;
        if (platform::registry::registryFolder(folder) == 0)
            for (const auto& file : std::filesystem::directory_iterator(folder))
                std::filesystem::remove(file.path());
    }

private:
    int m_writesBetween;
    int m_writes = 0;
};

} // namespace fuzzing
