// Asks the kernel to back a large buffer with huge pages where it can: a buffer of tens of
// megabytes filled once then costs a few dozen page faults instead of thousands.
#pragma once

#include <cstddef>

// Advises the whole 2 MiB-aligned part of [data, data + bytes); smaller buffers are left alone.
// Only advice: nothing changes when the system does not offer huge pages.
void AdviseHugePages(const void* data, std::size_t bytes);
