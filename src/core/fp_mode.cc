/*
 * Sets bits in the calling thread's floating-point control register; on other processors the call
 * does nothing.
 */
#include "core/fp_mode.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

namespace korvel {

void set_flush_to_zero() {
#if defined(__x86_64__) || defined(_M_X64)
  constexpr unsigned kFlushToZero = 1u << 15;
  constexpr unsigned kDenormalsAreZero = 1u << 6;
  // Or-ing into the current value keeps the rounding mode and exception masks as they were.
  _mm_setcsr(_mm_getcsr() | kFlushToZero | kDenormalsAreZero);
#elif defined(__aarch64__)
  unsigned long fpcr;
  __asm__ __volatile__("mrs %0, fpcr" : "=r"(fpcr));
  fpcr |= 1ul << 24;  // FZ: flush denormal inputs and results to zero
  __asm__ __volatile__("msr fpcr, %0" : : "r"(fpcr));
#endif
}

}  // namespace korvel
