#pragma once

namespace th {

/// Gives freed heap memory back to the system where the C library can (glibc's malloc_trim): what
/// the kit's "full garbage collection" request maps to in a program without a collector. Cheap
/// when there is little to give back; main thread or any.
void ReleaseUnusedMemory();

} // namespace th
