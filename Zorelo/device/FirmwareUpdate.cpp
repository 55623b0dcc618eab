/*
 * Takes a device from its START answer through programming to the reboot. UpdateFirmware restarts
 * the link and passes the answer byte to updateIdentifiedDevice, which settles type, details,
 * country and version in that order, because each step needs results from before it.
 * UpdateFirmwareP2 then loads the image and has ImageTransfer send it in batches between the start
 * and end commands, beginning again at the first record when a pass fails. A record too large for
 * a batch ends the update, since another pass would meet it again.
 */
#include "Zorelo/device/FirmwareUpdate.h"

#include "Zorelo/device/BatchCommands.h"
#include "Zorelo/device/CommandEvents.h"
#include "Zorelo/device/DeviceDetailsRequest.h"
#include "Zorelo/device/DeviceReboot.h"
#include "Zorelo/device/DisplayCommands.h"
#include "Zorelo/device/DormantCommands.h"
#include "Zorelo/device/LinkRestart.h"
#include "Zorelo/device/RequestExchange.h"
#include "Zorelo/device/SessionCommands.h"
#include "Zorelo/frames/RequestCodes.h"
#include "Zorelo/frames/SerialNumberCheck.h"
#include "common/Utility.h"
#include "platform/clock/Clock.h"

#include <algorithm>

namespace {

constexpr const char* kFirmwareUpdateIdent = "UpdateFirmware";
constexpr DWORD kBatchReserve = 7;
// UpdateFirmwareP2 turns down smaller packets before it creates an ImageTransfer, which keeps the
// unsigned subtraction of kBatchReserve from wrapping; a packet of 12 leaves 5 bytes for commands.
constexpr DWORD kSmallestPacket = 12;
// Starting value of each slot in send, standing for a command whose acknowledgement has not come
// in.
constexpr BYTE kAckNotReceived = 0xFD;
constexpr auto kMissingAcksPause = std::chrono::milliseconds(500);
constexpr LONG kDefaultCountry = 63;
// A frame's bytes around its payload, with room to spare.
constexpr DWORD kFrameOverhead = 16;

void report(const char* ident, DeviceEvent event, int severity, const SendContext& context, DWORD code = 0) {
    ReportDeviceEvent(ident, event, severity, context.category, context.portName, code);
}

// One batch of whole records and the progress byte after them.
struct FirmwareBatch {
    std::vector<BYTE> frame;
    DWORD commands = 0;
};

// Holds references to the details, records and context, so these must outlive the object. Once
// m_refused is set it stays set, across passes too.
class ImageTransfer {
public:
    // The step is the percentage that one byte is worth: in an image of 5000 bytes it is 0.02, so
    // a record of 250 bytes adds 5. The size must not be 0, which the caller ensures by refusing
    // an image without records.
    ImageTransfer(const char* ident, DWORD deviceType, const DevDetails& details,
                  const std::vector<std::span<const BYTE>>& records, std::size_t imageSize,
                  const SendContext& context)
        : m_ident(ident), m_deviceType(deviceType), m_details(details), m_records(records),
          m_step(100.0f / static_cast<float>(imageSize)), m_context(context) {}

    // One pass over the whole image; false when a batch was not acknowledged.
    [[nodiscard]] bool pass() {
        m_progress = 0;
        for (std::size_t next = 0; next < m_records.size();) {
            // nextBatch moves the index past the records it packed, at least one whenever it
            // succeeds, so the loop advances.
            const auto batch = nextBatch(next);
            if (!batch || !send(*batch))
                return false;
        }
        return true;
    }

    [[nodiscard]] bool refused() const { return m_refused; }

private:
    // Packs as many whole records as fit, adds the progress and wraps it all in one request frame.
    // Nothing comes back when the first record does not fit, which sets m_refused, or when the
    // frame cannot be built, which leaves it clear and so allows another pass.
    std::optional<FirmwareBatch> nextBatch(std::size_t& next) {
        RequestBatch batch(m_details.dwPacketSize - kBatchReserve);
        FirmwareBatch out;
        // The index is tested before the record is touched. A record that AddItem turns down keeps
        // its index and opens the next batch.
        while (next < m_records.size() && batch.AddItem(REQ_PRG_FIRMW, m_records[next], false)) {
            m_progress += static_cast<float>(m_records[next].size()) * m_step;
            ++next;
            ++out.commands;
        }
        if (out.commands == 0) {
            LogFormat(TRACE_ERROR, "%s: refused: a record of %u bytes does not fit a batch of %u", m_ident,
                      static_cast<unsigned>(m_records[next].size()), m_details.dwPacketSize - kBatchReserve);
            m_refused = true;
            return std::nullopt;
        }
        // Rounding in the float sum can carry it slightly past 100, hence the cap; the cast then
        // drops the fraction, so 42.9 is sent as 42.
        const BYTE percent = static_cast<BYTE>(std::min(m_progress, 100.0f));
        // The progress byte is left out when there is no room for it. It must be counted exactly
        // when it was added, because send sizes its acknowledgement slots by this number.
        if (batch.AddItem(REQ_SET_PROGRESS, std::span<const BYTE>(&percent, 1), true))
            ++out.commands;
        LogFormat(TRACE_DEBUG3, "%s:92A progress %d", m_ident, percent);
        auto frame = BuildRequestFrame(REQ_BATCH_COMMAND, batch.Bytes(), true,
                                       static_cast<DWORD>(batch.Bytes().size()) + kFrameOverhead);
        if (!frame)
            return std::nullopt;
        out.frame = std::move(*frame);
        return out;
    }

    // Sends the batch, reconnecting to the boot loader between tries, and
    // judges its acknowledgements.
    [[nodiscard]] bool send(const FirmwareBatch& batch) {
        std::vector<BYTE> acks(batch.commands, kAckNotReceived);
        DWORD good = 0;
        // The loop ends when the batch call succeeds or the boot loader cannot be reached again.
        // Either way the contents of acks decide the result below, not how the loop ended.
        for (int attempt = 0; attempt < RetryCount(); ++attempt) {
            if (SendBatchCommandAndWaitForAcks(m_deviceType, batch.frame, WithIdent(m_context, m_ident),
                                               batch.commands, acks, good) ||
                !ReconnectDeviceBoot(m_context))
                break;
        }
        if (std::find(acks.begin(), acks.end(), ANSWER_ERROR) != acks.end())
            return false;
        if (good < batch.commands)
            platform::clock().sleepFor(kMissingAcksPause);
        const BYTE expected = GetAckByteForDeviceType(m_deviceType);
        // A single slot that differs from the expected byte fails the batch and with it the whole
        // pass.
        return std::all_of(acks.begin(), acks.end(), [expected](BYTE ack) { return ack == expected; });
    }

    const char* m_ident;
    DWORD m_deviceType;
    const DevDetails& m_details;
    const std::vector<std::span<const BYTE>>& m_records;
    float m_step;
    float m_progress = 0;
    bool m_refused = false;
    const SendContext& m_context;
};

// Runs after the device has been programmed, so an invalid serial number or a database exception
// is logged without turning the update into a failure. The answer text is left as it was in the
// first case and emptied in the second.
void recordVersion(const char* ident, float version, const DevDetails& details,
                   ServerDatabaseAccess& database, std::string& databaseAnswer) {
    if (!IsRealSerialNumber(details.dwSerialNumber)) {
        LogFormat(TRACE_INFO, "UpdateFirmwareP2: Device Pcb Serial Number %u Invalid",
                  details.dwSerialNumber);
        return;
    }
    try {
        databaseAnswer = database.UpdateFirmwareInTorvaIISettings(details.dwSerialNumber, version);
    } catch (...) {
        databaseAnswer.clear();
        LogFormat(TRACE_ERROR, "%s:127A: Exception thrown", ident);
    }
}

// The version for the device: the unit's preferred one, else the newest for its type and country.
float chooseVersion(DWORD deviceType, DWORD serialNumber, LONG country, ServerDatabaseAccess& database,
                    const SendContext& context) {
    // A missing preference and a stored 0 both lead on to the lookup by type and country.
    const float preferred = database.PreferredFirmwareOfPcb(serialNumber).value_or(0);
    if (preferred != 0)
        return preferred;
    (void)KeepAlive(deviceType, context);
    return database.FirmwareVersion(deviceType, country).value_or(0);
}

// The checks before programming return without a reboot. Once UpdateFirmwareP2 has run, the device
// is rebooted into its application whether or not programming succeeded, and the reboot's own
// result does not affect the return value.
bool updateIdentifiedDevice(ServerDatabaseAccess& database, const SendContext& context, BYTE startAnswer) {
    report(kFirmwareUpdateIdent, EVENT_ANSWER_READ, TRACE_DEBUG3, context, startAnswer);
    if (!CanRun(*context.canRun))
        return false;
    const auto deviceType = UpdatableDeviceType(startAnswer);
    if (!deviceType) {
        report(kFirmwareUpdateIdent, EVENT_NOT_UPDATABLE, TRACE_ERROR, context, startAnswer);
        return false;
    }
    DevDetails details;
    if (!GetDetails(*deviceType, details, context)) {
        report(kFirmwareUpdateIdent, EVENT_DETAILS_FAILED, TRACE_ERROR, context);
        return false;
    }
    const DWORD serial = details.dwSerialNumber;
    // Both values count as having no serial number. The country and the preferred version are
    // looked up by it, so the update stops here, after a message on the device and the end of the
    // session.
    if (serial == 0xFFFFFFFF || serial == 0xFFFFFFFE) {
        report(kFirmwareUpdateIdent, EVENT_NO_SERIAL_NUMBER, TRACE_ERROR, context, serial);
        (void)DisplayStoredMessage(*deviceType, details, kMessageNoSerialNumber, kDefaultMessageSelector,
                                   database, context);
        (void)EndCommunication(*deviceType, context);
        return false;
    }
    const LONG country = database.CountryOfPcb(serial).value_or(kDefaultCountry);
    (void)KeepAlive(*deviceType, context);
    const float version = chooseVersion(*deviceType, serial, country, database, context);
    if (version == 0) {
        report(kFirmwareUpdateIdent, EVENT_NO_FIRMWARE_VERSION, TRACE_ERROR, context, serial);
        return false;
    }
    (void)KeepAlive(*deviceType, context);
    std::string answer;
    const bool updated = UpdateFirmwareP2(kFirmwareUpdateIdent, version, *deviceType, country, details,
                                          database, context, answer);
    (void)RebootDevice(RebootTarget::Application, kFirmwareUpdateIdent, context);
    return updated;
}

} // namespace

bool StartProgramFirmware(DWORD deviceType, const SendContext& context) {
    return SendAcknowledgedRequest(deviceType, REQ_START_PRG_FIRMW, {}, "StartProgramFirmware", context);
}

bool EndProgramFirmware(DWORD deviceType, const SendContext& context) {
    return SendAcknowledgedRequest(deviceType, REQ_END_PRG_FIRMW, {}, "EndProgramFirmware", context);
}

// Each round reads one announcement. The boot loader's must be followed by a successful restart to
// end the loop; the application's triggers a restart and a reboot whose results are ignored, as
// the next round shows which program is running. Any other outcome uses up a round.
bool ReconnectDeviceBoot(const SendContext& context) {
    constexpr const char* kIdent = "ReconnectDeviceBoot";
    LogMessage("Reconnecting device ...", TRACE_INFO);
    for (int attempt = 0; attempt < RetryCount(); ++attempt) {
        const auto heard = ReadAnnouncement(kIdent, context);
        if (heard == kBootLoaderAnnouncement && RestartCommunication(kIdent, context, 1))
            return true;
        if (heard == kApplicationAnnouncement) {
            (void)RestartCommunication(kIdent, context, 1);
            (void)RebootDevice(RebootTarget::BootLoader, kIdent, context);
        }
    }
    return false;
}

bool UpdateFirmwareP2(const char* ident, float version, DWORD deviceType, LONG countryId,
                      const DevDetails& details, ServerDatabaseAccess& database, const SendContext& context,
                      std::string& databaseAnswer) {
    const std::vector<FirmwareRow> rows = database.FirmwareRows(version, deviceType, countryId);
    if (rows.empty()) {
        LogFormat(TRACE_ERROR,
                  "%s: no firmware for (ABS(Version - %.1f) < 0.01) AND (DeviceType = %u) "
                  "AND (ID_Country = %d)",
                  ident, static_cast<double>(version), deviceType, countryId);
        report(ident, EVENT_NO_FIRMWARE_ROW, TRACE_ERROR, context);
        return false;
    }
    // When several rows match, the first one supplies both the image and the message. The records
    // point into its data, so rows has to live until the transfer is over.
    const FirmwareRow& row = rows.front();
    const auto records = SplitFirmwareImage(row.Data);
    if (details.dwPacketSize < kSmallestPacket || !records) {
        LogFormat(TRACE_ERROR, "%s: refused: image of %u bytes, packet size %u", ident,
                  static_cast<unsigned>(row.Data.size()), details.dwPacketSize);
        return false;
    }

    ImageTransfer transfer(ident, deviceType, details, *records, row.Data.size(), context);
    bool completed = false;
    for (int pass = 0; pass < RetryCount() && !completed; ++pass) {
        if (row.Message.size() > 1)
            (void)DisplayMessage(deviceType, details, row.Message, context);
        // A refused start gives up the remaining passes, whereas a pass that fails later restarts
        // the link and tries again.
        if (!StartProgramFirmware(deviceType, context)) {
            report(ident, EVENT_START_FIRMWARE_REFUSED, TRACE_ERROR, context);
            break;
        }
        LogFormat(TRACE_DEBUG3, "%s: data size %d", ident, static_cast<int>(row.Data.size()));
        if (transfer.pass()) {
            // The records have all been acknowledged by now, so a refused end command is reported
            // but the update still counts as completed.
            if (!EndProgramFirmware(deviceType, context))
                report(ident, EVENT_END_FIRMWARE_REFUSED, TRACE_ERROR, context);
            completed = true;
        } else if (transfer.refused()) {
            return false;
        } else {
            (void)RestartCommunication(ident, context, 1);
        }
    }
    if (!completed) {
        report(ident, EVENT_FIRMWARE_UNFINISHED, TRACE_ERROR, context);
        return false;
    }
    recordVersion(ident, version, details, database, databaseAnswer);
    return true;
}

bool UpdateFirmware(ServerDatabaseAccess& database, const SendContext& context,
                    const std::string& serialNumberText) {
    LogFormat(TRACE_INFO, "%s entry, CsSerialNumber: <%s> {", kFirmwareUpdateIdent, serialNumberText.c_str());
    // The full retry count is spent here; the other restarts get one attempt each, being inside
    // loops that repeat them.
    const auto startAnswer = RestartCommunication(kFirmwareUpdateIdent, context, RetryCount());
    const bool updated = startAnswer && updateIdentifiedDevice(database, context, *startAnswer);
    LogFormat(updated ? TRACE_INFO : TRACE_ERROR, "%s:160 } exit, CsSerialNumber: <%s> - %s",
              kFirmwareUpdateIdent, serialNumberText.c_str(), updated ? "success" : "*** FAILED ***");
    return updated;
}
