/*
 * Holds the shared prescan state, which starts out as idle.
 */
#include "ui/shell/prescan_busy_state.h"

uint8_t gUiBusyState = kUiIdle;
