// Asks the kernel to back a large buffer with huge pages where it can: a buffer of tens of
// megabytes filled once then costs a few dozen page faults instead of thousands.
#pragma once

#include <cstddef>

// Advises the whole 2 MiB-aligned part of [data, data + bytes); smaller buffers are left alone.
// Only advice: nothing changes when the system does not offer huge pages.
void AdviseHugePages(const void* data, std::size_t bytes);

// The size of the blocks huge pages back.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
// Bytes the system allocator keeps beside a large allocation of its own: a request of a whole
// number of blocks less this takes exactly that many blocks of address space.
inline constexpr std::size_t kAllocatorBytes = 24;

// For an allocation that takes whole 2 MiB blocks of address space of its own (the system
// allocator places a large one that way when its size is a whole number of blocks): advises
// every block of the pages that [data, data + bytes) lies on, and makes the first block a huge
// page at once, since the allocator wrote its own bookkeeping there before the advice came and a
// block with a page already in place would otherwise stay in small pages. Falls back to
// AdviseHugePages when the allocation does not start a block. Only advice, as above.
void AdviseHugePagesOfBlocks(const void* data, std::size_t bytes);
