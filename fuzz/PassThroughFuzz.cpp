// The pass-through's frame parser and forwarder over whatever the server
// sends, with a device that takes all, part or none of each write.

#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/server/ForwardingLoop.h"
#include "Zorelo/server/FrameParser.h"
#include "Zorelo/server/ServerSessionState.h"
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/FuzzSession.h"
#include "fuzz/support/SocketPair.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>

namespace {

// How much of each write the device takes: all, up to 7 bytes, or nothing.
enum class DeviceTake { All, Some, Nothing };
DeviceTake g_take = DeviceTake::All;

bool DeviceWrite(const char*, HANDLE, const char*, const BYTE*, DWORD count, DWORD& written) {
    static constexpr DWORD kSome = 7;
    switch (g_take) {
    case DeviceTake::All:
        written = count;
        break;
    case DeviceTake::Some:
        written = std::min(count, kSome);
        break;
    case DeviceTake::Nothing:
        written = 0;
        break;
    }
    return written > 0;
}

// The parser alone, fed in exact receives as the loop feeds it.
void parseFrames(std::span<const BYTE> bytes) {
    FrameParser parser;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const DWORD wanted = parser.ToRead();
        if (wanted == 0 || wanted > bytes.size() - at)
            return;
        // The receive must fit the frame buffer: an overrun there stays inside the parser object.
        if (parser.ReceiveInto() - parser.Frame().data() + wanted > FrameParser::kBufferSize)
            __builtin_trap();
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), wanted, parser.ReceiveInto());
        at += wanted;
        switch (parser.Received()) {
        case FrameParser::Event::FrameComplete:
            if (parser.Frame().size() > FrameParser::kBufferSize)
                __builtin_trap();
            parser.Reset();
            break;
        case FrameParser::Event::TooLong:
            return;
        default:
            break;
        }
    }
}

// What the run starts from besides the server's bytes.
struct ForwardingSetup {
    DWORD ufbSize;
    bool optimiseRx;
    DeviceTake take;
    DWORD deviceType;
    bool progressEndsSync;
};

ForwardingSetup setupOf(FuzzedDataProvider& input) {
    ForwardingSetup setup{};
    setup.ufbSize = input.ConsumeIntegralInRange<DWORD>(0, 300);
    setup.optimiseRx = input.ConsumeBool();
    setup.take = static_cast<DeviceTake>(input.ConsumeIntegralInRange<int>(0, 2));
    setup.deviceType = input.ConsumeBool() ? 0 : 3;
    setup.progressEndsSync = input.ConsumeBool();
    return setup;
}

void forward(const ForwardingSetup& setup, std::span<const BYTE> bytes) {
    ServerSession& session = fuzzing::FuzzSession::fresh(setup.ufbSize);
    fuzzing::FuzzProgram::instance().application().setDWordValue("optimiseRx", setup.optimiseRx ? 1 : 0);
    g_take = setup.take;
    g_dwDevice = setup.deviceType;
    g_bProgressEndsSync = setup.progressEndsSync ? 1 : 0;
    g_bWritingFirmware = 0;
    g_cRemovals = -1;

    fuzzing::SocketPair server;
    PassThroughParams params(server.suite(), INVALID_HANDLE_VALUE);
    params.bOnline = 1;
    server.sendAndClose(bytes);
    DevicePort port{params.hPort, {}};
    port.functions.pWriteFnc = &DeviceWrite;
    ForwardingLoop(session, params, port).Run();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzProgram::instance().beginInput();
    FuzzedDataProvider input(data, size);
    const bool loop = input.ConsumeIntegralInRange<int>(0, 3) != 0;
    const ForwardingSetup setup = setupOf(input);
    const std::vector<BYTE> bytes = input.ConsumeRemainingBytes<BYTE>();
    if (loop)
        forward(setup, bytes);
    else
        parseFrames(bytes);
    return 0;
}
