// Terminal front end.
#include "cli/CliFrontend.h"

#include <unistd.h>

#include <cstdio>

#include "common/Format.h"
#include "text/LangageSet.h"

namespace {

void PrintError(const QString& text) {
    // A message of several lines (CR LF inside) prints as lines on the terminal.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    std::fputs(lines.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace

void CliFrontend::ShowMessage(const QString& text) {
    messages_ << text;
    // What the system says after a setting went through, or at the real-time limit, is news;
    // everything else it shows in a message box is a failure.
    if (text == MessageText(101) || text == MessageText(124)) {
        PrintError(text);
        return;
    }
    Fail(text);
}

void CliFrontend::Fail(const QString& text) {
    if (!failure_) {
        failure_ = text;
    }
}

bool CliFrontend::AskYesNo(const QString& text) {
    messages_ << text;
    const bool retry_question = text.startsWith(MessageText(107));
    if (retry_question && refuse_retry_) {
        Fail(MessageText(107));
        return false;
    }
    switch (answer_) {
        case Answer::Yes:
            return true;
        case Answer::No:
            if (retry_question) {
                Fail(MessageText(107));
            }
            return false;
        default:
            Fail(text + QStringLiteral("\n(answer with --yes or --no)"));
            return false;
    }
}

void CliFrontend::ShowProgress(double rate, const QString& message, const QString&) {
    if (isatty(STDERR_FILENO) == 0) {
        return;
    }
    QString first_line = message.section(QStringLiteral("\r\n"), 0, 0);
    const QString line = QStringLiteral("\r%1 %2%").arg(first_line, FormatNumber(rate, u"0"));
    std::fputs(line.toUtf8().constData(), stderr);
    std::fflush(stderr);
    progress_drawn_ = true;
}

void CliFrontend::CloseProgress() {
    if (progress_drawn_) {
        std::fputc('\n', stderr);
        progress_drawn_ = false;
    }
}
