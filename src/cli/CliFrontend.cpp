// Terminal front end.
#include "cli/CliFrontend.h"

#include <unistd.h>

#include <cstdio>

#include "common/Format.h"
#include "text/LangageSet.h"

void CliFrontend::ShowMessage(const QString& text) {
    messages_ << text;
}

void CliFrontend::Fail(const QString& text) {
    if (!failure_) {
        failure_ = text;
    }
}

bool CliFrontend::AskYesNo(const QString& text) {
    messages_ << text;
    if (refuse_questions_) {
        return false;
    }
    switch (answer_) {
        case Answer::Yes:
            return true;
        case Answer::No:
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
