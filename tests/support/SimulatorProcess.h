// SimulatorProcess: runs varnel-logger-sim for a test on a bus folder, reads the pty line and
// steers it through its control channel.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

class SimulatorProcess {
  public:
    ~SimulatorProcess() { Stop(); }

    // Starts the simulator on the bus folder with extra options; returns the pty path.
    QString Start(const QString& program, const QString& bus, const QStringList& options) {
        process_.setProgram(program);
        process_.setArguments(QStringList{"--bus", bus} + options);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        if (!process_.waitForStarted()) {
            ADD_FAILURE() << "the simulator did not start";
            return {};
        }
        return ReadPtyLine();
    }

    QString ReadLine() {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(10000)) {
                ADD_FAILURE() << "no line from the simulator";
                return {};
            }
        }
        return QString::fromLocal8Bit(process_.readLine()).trimmed();
    }

    QString ReadPtyLine() {
        const QString line = ReadLine();
        EXPECT_TRUE(line.startsWith("pty: ")) << line.toStdString();
        return line.mid(5);
    }

    void Control(const QString& line) {
        process_.write((line + "\n").toLocal8Bit());
        process_.waitForBytesWritten();
    }

    void Stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000)) {
                process_.kill();
                process_.waitForFinished();
            }
        }
    }

  private:
    QProcess process_;
};
