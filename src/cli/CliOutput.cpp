// Terminal output.
#include "cli/CliOutput.h"

#include <cstdio>

namespace {

void Print(std::FILE* stream, QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (!text.endsWith(u'\n')) {
        text += u'\n';
    }
    std::fputs(text.toUtf8().constData(), stream);
}

}  // namespace

void PrintOut(const QString& text) {
    Print(stdout, text);
}

void PrintErr(const QString& text) {
    Print(stderr, text);
}
