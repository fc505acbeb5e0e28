// The catalogue's texts for the data window's names and descriptions for screen readers (keys
// 200..249), Japanese and English.
#include <array>

#include "text/AddedMessages.h"

namespace {

constexpr std::array<CatalogueEntry, 0> kEntries = {};

}  // namespace

std::span<const CatalogueEntry> DataWindowMessageEntries() {
    return kEntries;
}
