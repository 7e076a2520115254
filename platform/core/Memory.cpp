/*
 * Trims the heap through glibc; with any other C library, does nothing.
 */
#include "platform/core/Memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace th {

void ReleaseUnusedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace th
