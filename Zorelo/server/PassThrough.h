#pragma once
// The pass-through that follows "SYN": the device port is taken over from
// BackgroundThread, the relay KtToSrv is started and the server's frames are
// forwarded until the synchronisation ends; then the relay is stopped and
// joined. The port stays in the session for the end phase to give back.

#include "Zorelo/server/ServerSession.h"

void RunPassThrough(ServerSession& session);
