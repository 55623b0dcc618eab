/*
 * Reads the settings block with retries and writes a record back. A read builds its request frame
 * once, sends it up to four times and hands each answer to the decoder. Both write commands share
 * one frame builder and differ just in the sender and in how its result is judged.
 */
#include "Zorelo/device/SettingsCommands.h"

#include "Zorelo/device/DeviceEvents.h"
#include "Zorelo/device/RequestExchange.h"
#include "Zorelo/frames/RequestCodes.h"
#include "common/Utility.h"

namespace {

constexpr int kReadAttempts = 4;
constexpr DWORD kWriteFrameBufferSize = 4096;
constexpr const char* kReadIdent = "GetTorvaIISettings";

// The write frame of the record, or nothing (logged) when there is nothing to write.
std::optional<std::vector<BYTE>> settingsWriteFrame(const char* ident, const TorvaIISettings& settings,
                                                    const SendContext& context) {
    SettingsMessage block{};
    // The third argument becomes the block's protocol time-out, so a write changes that field even
    // when the caller altered nothing.
    if (!ConvertSettingsToMessage(settings, block, static_cast<LONG>(context.readTimeout))) {
        LogFormat(TRACE_ERROR, "%s: no settings block was read from the device - nothing sent", ident);
        return std::nullopt;
    }
    return BuildRequestFrame(REQ_SET_SETTINGS, block, true, kWriteFrameBufferSize);
}

} // namespace

bool GetTorvaIISettings(DWORD deviceType, TorvaIISettings& settings, const SendContext& context,
                        CountryIdSource* database) {
    const auto frame = BuildRequestFrame(REQ_GET_SETTINGS, {}, false, kSettingsAnswerSize);
    if (!frame)
        return false;
    const SendContext exchange = WithIdent(context, kReadIdent);
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        // Answer and length start afresh on each pass, so nothing of a refused answer is carried
        // into the next attempt.
        SettingsAnswer answer{};
        DWORD length = kSettingsAnswerSize;
        // A failed exchange uses up one of the four attempts and goes straight to the next,
        // without the report made for an answer that does not decode.
        if (!SendCommandAndRetrieveData(*frame, exchange, answer.data(), length, kSettingsAnswerStart))
            continue;
        if (ConvertMessageToSettings(answer, settings, database))
            return true;
        ReportDeviceEvent(kReadIdent, EVENT_UNEXPECTED_ANSWER, TRACE_WARNING, context.category,
                          context.portName, deviceType, answer);
    }
    return false;
}

bool SetTorvaIISettings(DWORD deviceType, const TorvaIISettings& settings, const SendContext& context) {
    constexpr const char* kIdent = "SetTorvaIISettings";
    const auto frame = settingsWriteFrame(kIdent, settings, context);
    return frame && scwa(deviceType, *frame, WithIdent(context, kIdent));
}

bool SetTorvaIISettings2(DWORD deviceType, const TorvaIISettings& settings, const SendContext& context) {
    constexpr const char* kIdent = "SetTorvaIISettings2";
    const auto frame = settingsWriteFrame(kIdent, settings, context);
    // Any result of scwa2 other than ACK_EXPECTED counts as failure; without a frame nothing is
    // sent.
    return frame && scwa2(deviceType, *frame, WithIdent(context, kIdent)) == ACK_EXPECTED;
}
