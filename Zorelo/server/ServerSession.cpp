/*
 * Sets up a session from the shell's configuration and version, and looks up its translated texts.
 */
#include "Zorelo/server/ServerSession.h"

#include "Varlok/CTranslationsManager.h"
#include "Zorelo/shell/SyncShell.h"

SessionSettings SessionSettings::Of(const SyncShell& shell) {
    const SyncConfiguration& configuration = shell.GetConfiguration();
    // The order must match the members of SessionSettings: all are DWORD, so a swapped pair would
    // still compile.
    return {configuration.InternetTimeout, configuration.Timeout,        configuration.BlockTimeout,
            configuration.UFBSize,         configuration.ThreadExitTime, configuration.CtrlFlags};
}

// The dialog and the translations are kept as references and must outlive the session; the shell
// is used only here.
ServerSession::ServerSession(ServerSessionDialog& dialog, CTranslationsManager& translations,
                             const SyncShell& shell)
    : dialog(dialog), translations(translations), settings(SessionSettings::Of(shell)) {
    shell.GetAppVersion(appVersion);
}

std::string ServerSession::Text(DWORD id) const {
    std::string text;
    translations.GetTranslation(id, text, eLangCurrent, false, false);
    return text;
}
