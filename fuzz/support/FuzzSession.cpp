/*
 * Keeps one dialog, one set of translations and short time-outs for the whole process, and puts a
 * new session on top of them at each call of fresh.
 */
#include "fuzz/support/FuzzSession.h"

#include "fuzz/support/FuzzProgram.h"

namespace fuzzing {

FuzzSession::FuzzSession() {
    FuzzProgram& program = FuzzProgram::instance();
    testing_support::writeFile(program.folder() + "/KTRESeng.str", "33669\tThe server is not answering.\n");
    m_translations =
        std::make_unique<CTranslationsManager>(false, program.folder().c_str(), false, nullptr, eLangEnglish);
    SyncConfiguration& configuration = program.application().configuration();
    configuration.InternetTimeout = 2;
    configuration.Timeout = 2;
    configuration.BlockTimeout = 2;
    configuration.ThreadExitTime = 2;
    program.application().setTranslationsManager(m_translations.get());
}

ServerSession& FuzzSession::fresh(DWORD ufbSize) {
    static FuzzSession session;
    // The configuration is shared by all calls, so the size is set each time, or the previous
    // caller's value would stay.
    FuzzProgram::instance().application().configuration().UFBSize = ufbSize;
    // The new session is built before the old one is destroyed; a reference from an earlier call
    // dangles afterwards.
    session.m_session = std::make_unique<ServerSession>(session.m_dialog, *session.m_translations,
                                                        FuzzProgram::instance().application());
    return *session.m_session;
}

} // namespace fuzzing
