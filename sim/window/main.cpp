// post-window-command: what a sibling program does to ask the sync program
// for a command: read its window's handle from a "SyncMemory" value and post
// the window WM_COMMAND with the command's id.

#include "common/SharedMemory.h"
#include "platform/console/HelpRequest.h"
#include "platform/messages/SystemMessages.h"
#include "platform/messages/WindowHandles.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr DWORD kSyncMemorySize = 8120;
constexpr DWORD kNoWindow = 0;

constexpr const char* kUsage =
    "usage: post-window-command VALUE COMMAND\n"
    "  VALUE    the \"SyncMemory\" value that holds the window's handle, e.g. TorvaSyncHWND\n"
    "  COMMAND  the command id posted as WM_COMMAND, e.g. 33009\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (platform::console::answerHelpRequest(argc, argv, kUsage))
        return 0;
    if (argc != 3)
        return usage();
    char* end = nullptr;
    const unsigned long command = std::strtoul(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0' || command > 0xFFFF)
        return usage();
    CSharedMemory block("SyncMemory", kSyncMemorySize, nullptr, nullptr);
    const DWORD window = block.GetDwordValue(argv[1], kNoWindow);
    if (window == kNoWindow) {
        std::fprintf(stderr, "post-window-command: no window in \"%s\"\n", argv[1]);
        return 1;
    }
    if (!platform::PostMessage(platform::windowHandle(window), platform::WM_COMMAND, command, 0)) {
        std::fprintf(stderr, "post-window-command: window %u does not answer\n", window);
        return 1;
    }
    return 0;
}
