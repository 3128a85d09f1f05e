// The negative tool's 8-bit negative levels that outlive its window: the
// block the tone engine reads for 8-bit negatives (DefaultsBlock bytes
// 1466-1473) and its default from the device.
#pragma once

// The device's default 8-bit negative levels into the tone engine's block.
void RestoreNegativeParameters();
