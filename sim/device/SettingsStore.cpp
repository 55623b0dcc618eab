/*
 * Keeps one fixed-size block in memory and, when a path is given, mirrored in a file. Opening
 * either takes the file's content or creates the file from the factory block; replacing goes
 * through the same save routine. Both the load and the save report failure through the error text,
 * and the load also uses an empty text to mean that there was no file yet. The block's size is set
 * at opening and holds from then on.
 */
#include "sim/device/SettingsStore.h"

#include "platform/fs/UniqueFd.h"
#include "platform/fs/WriteAll.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sim {

namespace {

// Reads errno, so it has to be called before the clean-up: unlink may overwrite errno.
std::string systemError(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// A missing file returns nullopt with error left untouched; every other failure sets error. The
// caller relies on that difference.
std::optional<Bytes> readWhole(const std::string& path, std::size_t expected, std::string& error) {
    platform::UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) {
        if (errno != ENOENT)
            error = systemError("cannot open", path);
        return std::nullopt;
    }
    // One byte more than expected shows a file that is too long.
    Bytes block(expected + 1);
    // With 1024 bytes expected, the buffer takes 1025. A file of 2000 bytes stops the loop at 1025
    // and is reported as "1025 or more".
    std::size_t got = 0;
    for (;;) {
        const ssize_t n = ::read(file.get(), block.data() + got, block.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = systemError("cannot read", path);
            return std::nullopt;
        }
        if (n == 0 || (got += static_cast<std::size_t>(n)) == block.size())
            break;
    }
    if (got != expected) {
        error = path + " holds " + std::to_string(got) + (got > expected ? " or more" : "") +
                " bytes, not the settings block's " + std::to_string(expected);
        return std::nullopt;
    }
    block.resize(expected);
    return block;
}

// Written beside the file and renamed over it, so a reader never sees half a block.
bool saveAtomically(const std::string& path, const Bytes& block, std::string& error) {
    // The same directory means the same file system, which rename needs. mkostemp overwrites the
    // six X's in place, so this string then holds the real name.
    std::string temporary = path + ".XXXXXX";
    platform::UniqueFd file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file) {
        error = systemError("cannot create a file beside", path);
        return false;
    }
    // Flushed before the rename, so that the final name does not come to stand for data that is
    // not yet on disk.
    if (!platform::writeAll(file.get(), block) || ::fsync(file.get()) != 0) {
        error = systemError("cannot write", temporary);
        ::unlink(temporary.c_str());
        return false;
    }
    file.reset();
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = systemError("cannot replace", path);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

std::optional<SettingsStore> SettingsStore::open(std::string path, Bytes factoryBlock, std::string& error) {
    if (path.empty())
        return SettingsStore(std::move(path), std::move(factoryBlock));
    // Text left over from an earlier call would make a missing file look like a failed read below.
    error.clear();
    if (auto stored = readWhole(path, factoryBlock.size(), error))
        return SettingsStore(std::move(path), std::move(*stored));
    if (!error.empty())
        return std::nullopt;
    if (!saveAtomically(path, factoryBlock, error))
        return std::nullopt;
    return SettingsStore(std::move(path), std::move(factoryBlock));
}

bool SettingsStore::replace(Bytes block, std::string& error) {
    if (block.size() != m_block.size()) {
        error = "a settings block of " + std::to_string(block.size()) + " bytes, not " +
                std::to_string(m_block.size());
        return false;
    }
    if (!m_path.empty() && !saveAtomically(m_path, block, error))
        return false;
    // Reached after the save, so memory and file change together or not at all.
    m_block = std::move(block);
    return true;
}

} // namespace sim
