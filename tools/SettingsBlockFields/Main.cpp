// settings-block-fields FILE: the decoded fields of a 1024-byte settings
// block, as the simulated device keeps it in its settings file.

#include "platform/console/ArgumentRefusal.h"
#include "platform/console/HelpRequest.h"
#include "platform/console/UnwrittenOutput.h"
#include "platform/errors/Win32Errors.h"
#include "platform/fs/FileSizeLimit.h"
#include "platform/fs/UniqueFd.h"
#include "records/SettingsBlock.h"
#include "records/SettingsCodec.h"
#include "tools/SettingsBlockFields/SettingsBlockFields.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kName = "settings-block-fields";
constexpr const char* kUsage = "usage: settings-block-fields FILE\n"
                               "  prints the decoded fields of a 1024-byte settings block, one per line\n";

// Opened without waiting, so that a FIFO without a writer is read as empty
// instead of holding the open; then read as any file is.
platform::UniqueFd openWithoutWaiting(const char* path) {
    platform::UniqueFd fd(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    const int flags = fd ? ::fcntl(fd.get(), F_GETFL) : -1;
    if (flags == -1 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return {};
    return fd;
}

// The file's first bytes, one more than a block holds, so that a longer
// file (or a device that never ends) is known by its size unread; nothing
// after the failure was told.
std::optional<std::vector<BYTE>> readBlockFile(const char* path) {
    const platform::UniqueFd fd = openWithoutWaiting(path);
    if (!fd) {
        const int error = errno;
        std::fprintf(stderr, "%s: %s cannot be opened: %s\n", kName, path,
                     platform::errnoLine(error).c_str());
        return std::nullopt;
    }
    std::vector<BYTE> bytes(kSettingsMessageSize + 1);
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t read = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (read == 0)
            break;
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            const int error = errno;
            std::fprintf(stderr, "%s: %s cannot be read: %s\n", kName, path,
                         platform::errnoLine(error).c_str());
            return std::nullopt;
        }
        got += static_cast<std::size_t>(read);
    }
    bytes.resize(got);
    return bytes;
}

// An option other than "--help", which the tool has none of, or an argument
// after the file or "--help"; none when no file is named.
const char* unknownArgument(int argc, char** argv) {
    if (argc < 2)
        return nullptr;
    if (argv[1][0] == '-' && !platform::console::isHelpOption(argv[1]))
        return argv[1];
    return argc > 2 ? argv[2] : nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (platform::console::answerHelpRequest(argc, argv, kUsage))
        return 0;
    if (const char* unknown = unknownArgument(argc, argv); unknown || argc != 2)
        return platform::console::refuseArgument(kName, unknown, kUsage);
    platform::failWritesPastFileSizeLimit();
    const std::optional<std::vector<BYTE>> block = readBlockFile(argv[1]);
    if (!block)
        return 1;
    if (block->size() != kSettingsMessageSize) {
        std::fprintf(stderr, "%s: %s is no %zu-byte settings block\n", kName, argv[1], kSettingsMessageSize);
        return 1;
    }
    TorvaIISettings settings;
    if (!ConvertMessageToSettings(MakeSettingsAnswer(std::span<const BYTE, kSettingsMessageSize>(*block)),
                                  settings)) {
        std::fprintf(stderr, "%s: %s cannot be decoded\n", kName, argv[1]);
        return 1;
    }
    for (const std::string& line : SettingsFieldLines(settings))
        std::printf("%s\n", line.c_str());
    return platform::console::tellUnwrittenStandardOutput(kName) ? 1 : 0;
}
