// PrintJob: the printing itself onto a QPrinter (a system printer, or a PDF file): the page laid
// out in millimetres, the information lines, then the framed graph pictures or the ruled list
// with its page numbers. The arithmetic of the layout is PrintRules; this draws what it plans.
#pragma once

#include <QImage>
#include <QStringList>
#include <functional>
#include <vector>

#include "common/DataSet.h"
#include "print/PrintRules.h"

class QPrinter;

namespace PrintJob {

// What one print puts on paper.
struct Content {
    // true: the graph pictures; false: the list of the range.
    bool graph_print = true;
    // The information lines; empty when they are not printed.
    QStringList info_lines;
    // One picture per channel; a null picture (a hidden graph) is skipped.
    std::vector<QImage> images;
    // The value columns and dates of the list print (not used by a graph print).
    const DataSet* data = nullptr;
    PrintRules::Range range;
};

// The page layout of the printer: its printable area in mm and the height of "A" in the print
// font (10.5 points) measured on it.
PrintRules::PageLayout PageLayoutFor(QPrinter& printer);

// The size in mm a graph picture is printed at: its size on screen, shrunk to the width between
// the margins when it is wider.
QSizeF ImageSizeMm(const QImage& image, const PrintRules::PageLayout& layout);

// The percentage done, after each picture or each page.
using Progress = std::function<void(int percent)>;

// Prints the content. A printer that cannot be printed to (not valid, or its painter does not
// start) ends the print before anything is drawn: false, and nothing is shown to the user.
// Pending window events (no user input) are served between pictures and every 100 list rows.
bool Print(QPrinter& printer, const Content& content, const Progress& progress = {});

}  // namespace PrintJob
