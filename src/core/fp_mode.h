#pragma once
// Results too small to be normal numbers are flushed to zero, and such operands read as zero
// (FTZ and DAZ on x86-64, FZ on aarch64; nothing elsewhere). Rounding stays to nearest and every
// exception stays masked, so 1/0 and 0/0 give infinities and NaNs.

namespace korvel {

void set_flush_to_zero();

}  // namespace korvel
