// ProgramRun: runs a program to its end for a test and collects its exit status and output. A
// program that does not end within its bound is killed and fails the test with a message, so a
// hang costs seconds, not the whole test's time-out.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

struct ProgramRun {
    int exit_code = -1;  // -1 when the program crashed, was killed or did not start
    // Standard output and standard error, decoded as UTF-8.
    QString out;
    QString err;
};

// Runs `program` with `arguments` and waits up to `bound_ms` for its end. Without `environment`
// it inherits the test's. With `input` the bytes are written to its standard input, which is
// then closed; without it the standard input stays open and unwritten, as a program left
// waiting at a terminal has it (script(1), for one, reads it and passes it on to the program it
// runs). After a time-out the output the program gave so far is still collected, to show where
// it stopped.
inline ProgramRun RunProgram(const QString& program, const QStringList& arguments, int bound_ms,
                             const std::optional<QProcessEnvironment>& environment = std::nullopt,
                             const std::optional<QByteArray>& input = std::nullopt) {
    const std::string name =
        (QFileInfo(program).fileName() + u' ' + arguments.join(u' ')).trimmed().toStdString();
    QProcess process;
    if (environment.has_value()) {
        process.setProcessEnvironment(*environment);
    }
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForStarted(bound_ms)) {
        ADD_FAILURE() << name << " did not start: " << process.errorString().toStdString();
        return run;
    }
    if (input.has_value()) {
        process.write(*input);
        process.closeWriteChannel();
    }
    if (process.waitForFinished(bound_ms)) {
        if (process.exitStatus() == QProcess::NormalExit) {
            run.exit_code = process.exitCode();
        }
    } else {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << name << " did not end within " << bound_ms << " ms";
    }
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The environment the varnel programs run in for a test: the test's own, with the settings and
// the journals of real-time runs in `folder` ("config" and "state" under it), so nothing in the
// user's folders changes the outcome or is left behind there. With `lang` the messages follow
// that locale: LANG is set and the variables that would override it are removed.
inline QProcessEnvironment ProgramEnvironment(const QString& folder, const QString& lang = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", folder + "/config");
    env.insert("XDG_STATE_HOME", folder + "/state");
    if (!lang.isEmpty()) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) {
            env.remove(name);
        }
        env.insert("LANG", lang);
    }
    return env;
}
