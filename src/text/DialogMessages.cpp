// The catalogue's texts for the operation panel's, the dialogs' and the main window's names and
// descriptions for screen readers (keys 250..299), Japanese and English.
#include <array>

#include "text/AddedMessages.h"

namespace {

constexpr std::array<CatalogueEntry, 0> kEntries = {};

}  // namespace

std::span<const CatalogueEntry> DialogMessageEntries() {
    return kEntries;
}
