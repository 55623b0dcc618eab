// The relay's grouping of the device's bytes into answers for the server:
// the device's bytes wait on a pseudo-terminal, the relay runs until it has
// read them all and the server's end has let it drain, and the server side
// of a socket pair takes what it sends. The device's bytes are a run of
// answers of the shapes the relay tells apart (acknowledgements, refusals,
// lines, answers of the expected length) or the fuzzer's own, so that most
// inputs end their answers where the relay looks for an end.

#include "Zorelo/device/ComPort.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/frames/RequestCodes.h"
#include "Zorelo/server/KtToSrv.h"
#include "Zorelo/server/PassThroughParams.h"
#include "Zorelo/server/ServerSessionState.h"
#include "fuzz/support/FuzzProgram.h"
#include "fuzz/support/SocketPair.h"
#include "platform/serial/SerialPort.h"
#include "tests/support/PseudoTerminal.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A pseudo-terminal holds this much unread input.
constexpr std::size_t kLargestInput = 3000;
constexpr auto kDeliveryWait = 2s;
constexpr DWORD kLongestExpectedAnswer = 1100;
constexpr std::size_t kLongestLine = 80;
constexpr std::size_t kLongestRawPiece = 256;
constexpr BYTE kEndOfLine = 0x0A;
constexpr BYTE kShortAnswers[] = {ANSWER_SHORT_B, ANSWER_ERROR, ANSWER_REFUSED_D, ANSWER_REFUSED_E};

enum class AnswerShape { Acknowledgement, Refusal, Line, Expected, Raw, kMaxValue = Raw };

// One answer of the device, as the fuzzer shapes it.
void appendAnswer(FuzzedDataProvider& input, DWORD deviceType, DWORD expectedAnswer,
                  std::vector<BYTE>& sent) {
    switch (input.ConsumeEnum<AnswerShape>()) {
    case AnswerShape::Acknowledgement:
        sent.push_back(AcknowledgementOf(deviceType).value_or(ANSWER_END));
        sent.push_back(ANSWER_END);
        return;
    case AnswerShape::Refusal:
        sent.push_back(input.PickValueInArray(kShortAnswers));
        sent.push_back(ANSWER_END);
        return;
    case AnswerShape::Line: {
        const std::vector<BYTE> text =
            input.ConsumeBytes<BYTE>(input.ConsumeIntegralInRange<std::size_t>(0, kLongestLine));
        sent.insert(sent.end(), text.begin(), text.end());
        sent.push_back(input.ConsumeBool() ? kEndOfLine : ANSWER_END);
        return;
    }
    case AnswerShape::Expected: {
        std::vector<BYTE> answer = input.ConsumeBytes<BYTE>(expectedAnswer);
        answer.resize(expectedAnswer);
        sent.insert(sent.end(), answer.begin(), answer.end());
        return;
    }
    case AnswerShape::Raw: {
        const std::vector<BYTE> bytes =
            input.ConsumeBytes<BYTE>(input.ConsumeIntegralInRange<std::size_t>(1, kLongestRawPiece));
        sent.insert(sent.end(), bytes.begin(), bytes.end());
        return;
    }
    }
}

std::vector<BYTE> deviceAnswers(FuzzedDataProvider& input, DWORD deviceType, DWORD expectedAnswer) {
    std::vector<BYTE> sent;
    while (input.remaining_bytes() > 0 && sent.size() < kLargestInput)
        appendAnswer(input, deviceType, expectedAnswer, sent);
    sent.resize(std::min(sent.size(), kLargestInput));
    return sent;
}

class RelayedDevice {
public:
    RelayedDevice() {
        setUSBType("fuzz") = USB_TYPE_SERIALCONVERTER;
        PortConfig config;
        config.portName = m_device.slavePath();
        config.baudRate = 57600;
        config.dataBits = 8;
        config.flowMode = PORT_FLOW_NONE;
        m_port = OpenComPort("fuzz", config);
        if (m_port == INVALID_HANDLE_VALUE)
            __builtin_trap();
        // Every byte is at the port before the relay starts, so silence is the
        // end of them: a read finds it at once instead of after a time-out.
        ComPortFromHandle(m_port)->setTimeouts({0ms, 100ms});
    }

    [[nodiscard]] HANDLE port() const { return m_port; }

    // Returns once the port holds all the bytes: a pseudo-terminal passes
    // them on a little after the write.
    void send(std::span<const BYTE> bytes) const {
        (void)::tcflush(ComPortFromHandle(m_port)->descriptor(), TCIOFLUSH);
        m_device.send({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        const auto deadline = std::chrono::steady_clock::now() + kDeliveryWait;
        while (waiting() < bytes.size()) {
            if (std::chrono::steady_clock::now() > deadline)
                __builtin_trap();
            std::this_thread::yield();
        }
    }

    // Every byte sent has been read off the port.
    [[nodiscard]] bool allRead() const { return waiting() == 0; }

private:
    // Bytes at the port, not read yet.
    [[nodiscard]] std::size_t waiting() const {
        int count = 0;
        if (::ioctl(ComPortFromHandle(m_port)->descriptor(), FIONREAD, &count) != 0)
            __builtin_trap();
        return static_cast<std::size_t>(count);
    }

    testing_support::PseudoTerminal m_device;
    HANDLE m_port = INVALID_HANDLE_VALUE;
};

// The server reads all the while, as a real one does: single-byte answers
// fill a socket's buffer long before their bytes would.
void takeAnswers(int socket) {
    BYTE chunk[4096];
    while (::recv(socket, chunk, sizeof chunk, 0) > 0) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzProgram::instance().beginInput();
    static RelayedDevice device;
    FuzzedDataProvider input(data, size);
    const DWORD deviceType = input.ConsumeBool() ? 0 : 6;
    const DWORD expectedAnswer = input.ConsumeIntegralInRange<DWORD>(0, kLongestExpectedAnswer);
    const DWORD bulkCount = input.ConsumeIntegralInRange<DWORD>(1, 4200);
    const std::vector<BYTE> sent = deviceAnswers(input, deviceType, expectedAnswer);

    g_dwDevice = deviceType;
    g_dwExpectedAnswer = expectedAnswer;
    g_cRemovals = -1;
    fuzzing::SocketPair server;
    PassThroughParams params(server.suite(), device.port());
    params.dwCountBytesToReadFromDev = bulkCount;
    device.send(sent);

    std::thread serverSide(takeAnswers, server.server());
    std::thread relay([&params] { (void)KtToSrv(&params); });
    while (!device.allRead() && params.bEnd.load() == 0)
        std::this_thread::sleep_for(100us);
    // As the forwarder does when the server's end frame has gone to the device.
    params.bSynchronizeEnd = 1;
    relay.join();
    ::shutdown(server.suite(), SHUT_WR);
    serverSide.join();
    return 0;
}
