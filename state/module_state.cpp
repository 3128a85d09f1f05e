/*
 * Defines the session pointer, null until set, and tests the host's signature.
 */
#include "state/module_state.h"

SessionBlock* gSession;
SessionBlock gSessionStorage;

bool IsBuppSession() { return gSession && gSession->hostSignature == kHostSignatureBupp; }
