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

// Flushes standard output: the error number of the first write to it that failed (a full disk,
// a closed descriptor, …), or 0 when everything printed reached it.
int FinishStandardOutput();

// Called first: standard input, output or error that the program was started without get the
// null device in their place, so that no file opened later takes their number. A missing
// standard output is remembered as a failed write (FinishStandardOutput reports it).
void GuardStandardDescriptors();
// True when the program was started with standard output closed.
bool StandardOutputWasClosed();
