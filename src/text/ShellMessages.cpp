// The catalogue's texts for the main window's own messages (keys 300..349), Japanese and English.
#include <array>

#include "text/AddedMessages.h"

namespace {

constexpr std::array<CatalogueEntry, 0> kEntries = {};

}  // namespace

std::span<const CatalogueEntry> ShellMessageEntries() {
    return kEntries;
}
