// Terminal output.
#include "cli/CliOutput.h"

#include <cstdio>

#include "cli/CliLanguage.h"

namespace {

bool progress_line_open = false;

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
    EndProgressLine();
    Print(stderr, CliLanguage::Translate(text));
}

void DrawProgressLine(const QString& text) {
    std::fputs((u'\r' + text).toUtf8().constData(), stderr);
    std::fflush(stderr);
    progress_line_open = true;
}

void EndProgressLine() {
    if (progress_line_open) {
        std::fputc('\n', stderr);
        std::fflush(stderr);
        progress_line_open = false;
    }
}
