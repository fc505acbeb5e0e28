// Huge-page advice for large buffers (Linux transparent huge pages).
#include "platform/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

void AdviseHugePages(const void* data, std::size_t bytes) {
    // 2 MiB.
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    // Buffers under two blocks are skipped.
    if (data == nullptr || bytes < 2 * kHuge) {
        return;
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // The start is rounded up and the end rounded down to 2 MiB. With data 4 KiB past a block
    // start and 4 MiB of bytes, only the one whole block between them is advised.
    const std::uintptr_t first = (begin + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHuge - 1);
    if (last > first) {
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
}

namespace {

// MADV_COLLAPSE (Linux 6.1), not yet named by every C library's headers; older kernels refuse it.
constexpr int kCollapse = 25;

}  // namespace

void AdviseHugePagesOfBlocks(const void* data, std::size_t bytes) {
    constexpr std::uintptr_t kPage = 4096;
    constexpr std::uintptr_t kHuge = kHugePageBytes;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // Here the range is widened outward to 4 KiB pages. A block-aligned allocation whose data
    // begins a few bytes in still gives first on the block start.
    const std::uintptr_t first = begin & ~(kPage - 1);
    const std::uintptr_t last = (begin + bytes + kPage - 1) & ~(kPage - 1);
    if (data == nullptr || first % kHuge != 0 || last - first < kHuge) {
        AdviseHugePages(data, bytes);
        return;
    }
    // Only whole blocks are advised; a tail shorter than 2 MiB is left out.
    const std::uintptr_t blocks_end = first + (last - first) / kHuge * kHuge;
    madvise(reinterpret_cast<void*>(first), blocks_end - first, MADV_HUGEPAGE);
    // The result is ignored, so a kernel that refuses the collapse just leaves the first block as
    // it is.
    madvise(reinterpret_cast<void*>(first), kHuge, kCollapse);
}
