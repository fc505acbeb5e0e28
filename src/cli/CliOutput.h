// Printing for the command line: UTF-8 lines on standard output and standard error, with the
// program's CR LF texts turned into terminal lines.
#pragma once

#include <QString>

void PrintOut(const QString& text);
void PrintErr(const QString& text);
