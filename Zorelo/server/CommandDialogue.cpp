/*
 * Answers the server's commands over the session's socket until a command, a failed read or a
 * bound ends the dialogue. RunCommandDialogue reads three letters, looks them up in kCommands and
 * calls the handler, which reads the body if there is one, replies (SYN aside) and returns a
 * CommandStep. The loop turns that step into another round or a DialogueEnd. The handlers share
 * one buffer through CommandContext, while DialogueBounds counts the commands and shortens the
 * waits. Each Failed end goes through EndOnSilence, which closes the socket and tells the user.
 */
#include "Zorelo/server/CommandDialogue.h"

#include "Varlok/CUtilities.h"
#include "Zorelo/device/DeviceSessionState.h"
#include "Zorelo/device/DeviceThreadPosts.h"
#include "Zorelo/device/SocketTransfer.h"
#include "Zorelo/registration/PlaceholderRecord.h"
#include "Zorelo/registration/RegistrationStores.h"
#include "Zorelo/server/CommandReplies.h"
#include "common/SerialNumberText.h"
#include "common/Utility.h"
#include "common/WindowMessages.h"
#include "platform/clock/Clock.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr const char* kCommandDialogueTag = "InternetThread";
// Also the offset at which VER and REG put their bodies, behind the letters.
constexpr std::size_t kCommandSize = 3;
constexpr std::chrono::seconds kBodyTimeout{3};
constexpr DWORD kDutchCountryCode = 1;
// Bounds of one dialogue, so that no server holds the session open for ever
// or fills the log: a real one is done in a dozen commands.
constexpr int kMostCommands = 64;
// Counted over the whole dialogue, not in a row: the ninth unknown command ends it.
constexpr int kMostUnknownCommands = 8;

// What a handler asks of the loop: only Next goes on, the other three end the dialogue.
enum class CommandStep { Next, BodyReadFailed, PassThrough, Wizard };

// Refers to RunCommandDialogue's local buffer, so it must not outlive that call.
struct CommandContext {
    ServerSession& session;
    CommandBuffer& buffer;
};

void Log(const char* text, int level = TRACE_DEBUG3) {
    LogMessage(text, level);
}

// A failed send is not reported to the handler, which returns its step all the same.
void SendReply(const ServerSession& session, const Reply& reply) {
    DWORD count = static_cast<DWORD>(reply.size());
    (void)SocketSend(kCommandDialogueTag, "none", session.socket.get(), reply.data(), count, 0);
}

// A body of the given size into the buffer at the offset.
bool ReadBody(CommandContext& context, std::size_t offset, DWORD size, std::chrono::seconds timeout) {
    // Offset plus size must stay within kCommandBufferSize.
    return ReadWhole(kCommandDialogueTag, context.session.socket.get(), context.buffer.data() + offset, size,
                     timeout);
}

CommandStep Loc(CommandContext& context) {
    Log("LOC");
    Log("[ITd] LOC");
    DWORD first = 0;
    DWORD second = 0;
    const bool found = context.session.dialog.GetLocationBytes(first, second) != FALSE;
    // Without location bytes the optional is empty and LocReply answers "KO".
    SendReply(context.session, LocReply(found ? std::optional(std::pair(first, second)) : std::nullopt));
    return CommandStep::Next;
}

CommandStep Ver(CommandContext& context) {
    Log("VER");
    Log("[ITd] VER");
    // The body is not used, but it must be taken off the socket, or its bytes would be read as the
    // next commands. With the letters it makes 3 + 275 = 278 bytes, which fills the buffer
    // exactly.
    if (!ReadBody(context, kCommandSize, 275, kBodyTimeout))
        return CommandStep::BodyReadFailed;
    SendReply(context.session, TokenReply(kReplyOk));
    return CommandStep::Next;
}

CommandStep New(CommandContext& context) {
    Log("[ITd] NEW");
    SendReply(context.session, TokenReply(kReplyKo));
    return CommandStep::Next;
}

CommandStep Ktv(CommandContext& context) {
    Log("KTV");
    Log("[ITd] KTV");
    SendReply(context.session, KtvReply(context.session.appVersion));
    return CommandStep::Next;
}

CommandStep Reg(CommandContext& context) {
    Log("REG");
    Log("Reg Message");
    Log("[ITd] REG");
    // Read only to clear the stream, as for VER; letters and body take 261 of the 278 bytes.
    if (!ReadBody(context, kCommandSize, 258, kBodyTimeout))
        return CommandStep::BodyReadFailed;
    SendReply(context.session, TokenReply(kReplyOk));
    return CommandStep::Next;
}

CommandStep Ser(CommandContext& context) {
    Log("[ITd] SER");
    SendReply(context.session, SerReply(context.session.dialog.SerialNumber()));
    return CommandStep::Next;
}

CommandStep Wiz(CommandContext& context) {
    Log("[ITd] WIZ");
    SendReply(context.session, TokenReply(kReplyOk));
    // For the Dutch country code no wizard starts and nSynchronised keeps its value, yet the "OK"
    // has gone out and the dialogue ends all the same.
    if (g_dwCountryCode.load() != kDutchCountryCode) {
        context.session.dialog.StartRegistrationWizard();
        context.session.nSynchronised = SYNC_RESULT_REGISTRATION_WIZARD;
    }
    return CommandStep::Wizard;
}

CommandStep Fir(CommandContext& context) {
    Log("[ITd] FIR");
    SendReply(context.session, FirReply(context.session.dialog.Details()));
    return CommandStep::Next;
}

// The record holds the owner's personal details: only its length reaches the log.
void SendRegistration(const ServerSession& session, const Reply& reply, const char* line) {
    const bool sent = SendUnlogged(session.socket.get(), reply);
    LogFormat(TRACE_DEBUG3, "%s: %s dwSz = %d", line, sent ? "OK" : "*** FAILED ***",
              static_cast<int>(reply.size()));
}

CommandStep Rin(CommandContext& context) {
    ServerSession& session = context.session;
    // The Dutch branch reads no stored record: it sends a placeholder made from the serial number
    // and the current time, and does not clear the pending registration.
    if (g_dwCountryCode.load() == kDutchCountryCode) {
        Log("[ITd] Dutch RIN");
        const RegistrationRecord placeholder = DutchPlaceholderRecord(
            FormatSerialNumber(session.dialog.SerialNumber()), platform::clock().now());
        Log("[ITd] Dutch RIN Pre send");
        (void)SendUnlogged(session.socket.get(), RinReply(placeholder));
        Log("[ITd] Dutch RIN Post send");
        return CommandStep::Next;
    }
    // Must start all zero: ReadRegistrationRecord leaves the buffer alone when nothing is stored,
    // and its result does not tell. A purchase date still 0 below then means no registration.
    RegistrationRecord record{};
    ReadRegistrationRecord(session.dialog.SerialNumberText(), record);
    Log("[ITd] RIN");
    if (FieldNumber(record, record_fields::PurchaseDate) == 0) {
        Log("[ITd] No reg");
        SendRegistration(session, RinReply(std::nullopt), "[ITd] No reg");
        return CommandStep::Next;
    }
    session.dialog.ClearRegistrationPending();
    Log("[ITd] Reg sent");
    SendRegistration(session, RinReply(record), "[ITd] Reg sent");
    return CommandStep::Next;
}

CommandStep Msg(CommandContext& context) {
    Log("[ITd] MSG");
    // Offset 0, so the body overwrites the three command letters; the wait is the session's own
    // Timeout instead of kBodyTimeout.
    if (!ReadBody(context, 0, 272, std::chrono::seconds(context.session.settings.Timeout)))
        return CommandStep::BodyReadFailed;
    SendReply(context.session, TokenReply(kReplyOk));
    // The whole buffer goes, so the text ends in at least six zero bytes.
    PostToDialog(kCommandDialogueTag, WM_UPDATE_MSG, 0, 0, PayloadOf(context.buffer));
    return CommandStep::Next;
}

// The one handler that sends no reply; the step alone ends the dialogue.
CommandStep Syn(CommandContext&) {
    LogFormat(TRACE_DEBUG1, "%s: setting bPassThrough = TRUE", kCommandDialogueTag);
    Log("[ITd] SYN");
    return CommandStep::PassThrough;
}

struct SessionCommand {
    std::string_view name;
    CommandStep (*handle)(CommandContext& context);
};

// In the order the commands are compared.
constexpr std::array<SessionCommand, 11> kCommands{{
    {"LOC", &Loc},
    {"VER", &Ver},
    {"NEW", &New},
    {"KTV", &Ktv},
    {"REG", &Reg},
    {"SER", &Ser},
    {"WIZ", &Wiz},
    {"FIR", &Fir},
    {"RIN", &Rin},
    {"MSG", &Msg},
    {"SYN", &Syn},
}};

// Compares exactly three bytes, case included. The pointer returned leads into kCommands, so it
// stays valid after the buffer changes.
const SessionCommand* findCommand(const CommandBuffer& buffer) {
    const std::string_view received(reinterpret_cast<const char*>(buffer.data()), kCommandSize);
    const auto found =
        std::find_if(kCommands.begin(), kCommands.end(),
                     [received](const SessionCommand& command) { return command.name == received; });
    return found == kCommands.end() ? nullptr : &*found;
}

// The server has stopped answering: the connection goes, and the user is told.
void EndOnSilence(ServerSession& session, bool logIt) {
    session.socket.Close();
    const std::string text = session.Text(IDS_SERVER_NOT_ANSWERING);
    // False after a failed body: the user still gets the box, but the text is not logged here.
    if (logIt)
        LogMessage(text, TRACE_WARNING);
    session.dialog.ShowErrorBox(text, {});
}

std::string receivedText(const CommandBuffer& buffer) {
    std::string text = "[ITd] skt read: ";
    // Each byte goes through nonprintMapChar because an unknown command may be any three bytes.
    for (std::size_t i = 0; i < kCommandSize; ++i)
        text += CUtilities::nonprintMapChar(static_cast<char>(buffer[i]));
    return text;
}

} // namespace

// Counts the commands against the dialogue's bounds and keeps its deadline:
// each command may take its read time-out and its body's, kMostCommands times.
class DialogueBounds {
public:
    // With InternetTimeout 10 and Timeout 5 the longest command takes 10 + 5 = 15 seconds, so the
    // deadline lies 64 * 15 = 960 seconds ahead.
    explicit DialogueBounds(const SessionSettings& settings)
        : m_commandWait(settings.InternetTimeout),
          m_deadline(platform::clock().now() + (kMostCommands * LongestCommand(settings)).count()) {}

    // The next command's read time-out: the configured one, cut at the deadline.
    [[nodiscard]] std::chrono::seconds CommandWait() const {
        // Held at 0, so that a deadline already past gives no negative wait.
        const std::chrono::seconds left(std::max<std::time_t>(m_deadline - platform::clock().now(), 0));
        return std::min(m_commandWait, left);
    }
    // False, logged, once the command is one too many.
    [[nodiscard]] bool Count(bool known) {
        m_unknown += known ? 0 : 1;
        // The 64th command still passes, the 65th does not, even if all were known.
        if (++m_commands <= kMostCommands && m_unknown <= kMostUnknownCommands)
            return true;
        LogFormat(TRACE_ERROR, "%s: *** %d commands, %d unknown - ending the dialogue", kCommandDialogueTag,
                  m_commands, m_unknown);
        return false;
    }

private:
    // The longer body wait counts, since VER and REG use kBodyTimeout and MSG the session's
    // Timeout.
    [[nodiscard]] static std::chrono::seconds LongestCommand(const SessionSettings& settings) {
        return std::chrono::seconds(settings.InternetTimeout) +
               std::max(std::chrono::seconds(settings.Timeout), kBodyTimeout);
    }

    std::chrono::seconds m_commandWait;
    std::time_t m_deadline;
    int m_commands = 0;
    int m_unknown = 0;
};

DialogueEnd RunCommandDialogue(ServerSession& session) {
    CommandBuffer buffer{};
    CommandContext context{session, buffer};
    DialogueBounds bounds(session.settings);
    for (;;) {
        // MSG posts the whole buffer, so bytes left by an earlier, longer body such as VER's must
        // go first.
        buffer.fill(0);
        if (!ReadWhole(kCommandDialogueTag, session.socket.get(), buffer.data(), kCommandSize,
                       bounds.CommandWait())) {
            EndOnSilence(session, true);
            return DialogueEnd::Failed;
        }
        const SessionCommand* command = findCommand(buffer);
        // Counted before the logging below, so the text of a command over the bound is not logged.
        if (!bounds.Count(command != nullptr)) {
            EndOnSilence(session, true);
            return DialogueEnd::Failed;
        }
        LogMessage(receivedText(buffer), TRACE_INFO);
        // An unknown command gets no reply; the next three bytes are read as a new command.
        if (command == nullptr)
            continue;
        switch (command->handle(context)) {
        case CommandStep::Next:
            break;
        case CommandStep::BodyReadFailed:
            EndOnSilence(session, false);
            return DialogueEnd::Failed;
        case CommandStep::PassThrough:
            return DialogueEnd::PassThrough;
        case CommandStep::Wizard:
            return DialogueEnd::Wizard;
        }
    }
}
