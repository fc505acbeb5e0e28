// Terminal output.
#include "cli/CliOutput.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include "cli/CliLanguage.h"

namespace {

bool progress_line_open = false;
// The first error a write to standard output met (0: none yet).
int stdout_error = 0;

void Print(std::FILE* stream, QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (!text.endsWith(u'\n')) {
        text += u'\n';
    }
    errno = 0;
    if (std::fputs(text.toUtf8().constData(), stream) == EOF && stream == stdout &&
        stdout_error == 0) {
        stdout_error = errno != 0 ? errno : EIO;
    }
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

int FinishStandardOutput() {
    errno = 0;
    if (std::fflush(stdout) != 0 && stdout_error == 0) {
        stdout_error = errno != 0 ? errno : EIO;
    }
    if (std::ferror(stdout) && stdout_error == 0) {
        stdout_error = EIO;
    }
    return stdout_error;
}

void GuardStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // Started with this descriptor closed: the next file the program opens (the logger's
        // port, a data file) would get its number and take what is meant for standard output.
        // The null device holds the place; a closed standard output still fails the command.
        const int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null_fd >= 0 && null_fd != fd) {
            ::dup2(null_fd, fd);
            ::close(null_fd);
        }
        if (fd == STDOUT_FILENO && stdout_error == 0) {
            stdout_error = EBADF;
        }
    }
}

bool StandardOutputWasClosed() {
    return stdout_error == EBADF;
}
