// The fixed entries of the MessageText table (the entries built from the product name, and the
// two-line entry 110, are put together in LangageSet.cpp).
#pragma once

#include <span>

struct CatalogueEntry {
    int key;
    const char* japanese;
    const char* english;
};

std::span<const CatalogueEntry> FixedMessageEntries();
