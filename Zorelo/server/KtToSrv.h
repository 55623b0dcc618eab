#pragma once
// The relay of a pass-through: reads whatever the device sends on the
// handed-over port and passes it on to the server, without parsing it. It
// reads single bytes unless CheckForLargeReceive announced a long answer,
// and hands what it collected to the server when an answer looks complete.

#include "platform/WinTypes.h"

// Thread procedure; the parameter is the PassThroughParams record. Returns 0.
UINT KtToSrv(void* parameter);
