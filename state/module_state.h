// Module-wide state below the TWAIN entry: values that live outside the
// session state and survive MSG_OPENDS.
#pragma once

#include "records/session_block.h"

extern SessionBlock* gSession;  // set at MSG_OPENDS
extern SessionBlock gSessionStorage;

// The host signed the session block "BUPP": it takes interleaved samples
// where every other host takes planes. False without a session.
bool IsBuppSession();
