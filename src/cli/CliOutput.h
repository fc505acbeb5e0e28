// Printing for the command line: UTF-8 lines on standard output and standard error, with the
// program's CR LF texts turned into terminal lines. Standard error says the core's catalogue
// texts in the language in force (CliLanguage); standard output prints what it is given.
#pragma once

#include <QString>

void PrintOut(const QString& text);
void PrintErr(const QString& text);

// The progress line: redrawn in place on standard error ("\r" text), and ended with a line feed
// before anything else is printed on standard error, or by EndProgressLine.
void DrawProgressLine(const QString& text);
void EndProgressLine();
