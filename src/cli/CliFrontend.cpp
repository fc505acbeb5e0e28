// Terminal front end.
#include "cli/CliFrontend.h"

#include <unistd.h>

#include "cli/CliLanguage.h"
#include "cli/CliOutput.h"
#include "common/Format.h"

void CliFrontend::ShowMessage(const QString& text) {
    messages_ << text;
}

// Only the first failure is kept; later ones are dropped until ClearFailure.
void CliFrontend::Fail(const QString& text) {
    if (!failure_) {
        failure_ = text;
    }
}

// The question is recorded among the messages even when it is refused. With neither --yes nor --no
// it becomes the failure, with a hint appended, and is answered No.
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
            Fail(text + CliLanguage::Say("\n(answer with --yes or --no)",
                                         "\n（--yes か --no で答えてください）"));
            return false;
    }
}

void CliFrontend::ShowProgress(double rate, const QString& message) {
    // Progress is drawn only when standard error is a terminal.
    if (isatty(STDERR_FILENO) == 0) {
        return;
    }
    // Only the text before the first "\r\n" is shown, translated, followed by the rate and a
    // percent sign.
    const QString first_line =
        CliLanguage::Translate(message.section(QStringLiteral("\r\n"), 0, 0));
    DrawProgressLine(QStringLiteral("%1 %2%").arg(first_line, FormatNumber(rate, u"0")));
}

void CliFrontend::CloseProgress() {
    EndProgressLine();
}
