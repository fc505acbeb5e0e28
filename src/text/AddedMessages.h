// The texts added to the catalogue after its first 126 entries, in both languages, kept in one
// table per part of the program so that each part's texts stand together:
//   200..249  the data window's names and descriptions for screen readers (and, from 222, the
//             report's texts that no longer fit in 350..399)
//   250..299  the operation panel's, the dialogs' and the main window's names and descriptions
//   300..349  the main window's own messages (the recovery of a real-time run, …)
//   350..399  the temperature-record report
//   400..419  why an output could not be written
// MessageText finds them like the first 126.
#pragma once

#include <span>

#include "text/MessageTable.h"

std::span<const CatalogueEntry> DataWindowMessageEntries();
std::span<const CatalogueEntry> DialogMessageEntries();
std::span<const CatalogueEntry> ShellMessageEntries();
std::span<const CatalogueEntry> ReportMessageEntries();
std::span<const CatalogueEntry> OutputMessageEntries();
