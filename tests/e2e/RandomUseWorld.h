// What a random-use run works with besides the desktop: the logger simulator steered through its
// control channel (and asked for its state), a serial port that tells when the logger is told
// that its samples were taken, and the pool of files a user opens (good ones, each malformed
// kind, a large one) and the folders a user saves into.
#pragma once

#include <signal.h>
#include <sys/prctl.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <functional>
#include <random>

#include "common/DataSet.h"
#include "datafile/DataFile.h"
#include "platform/SerialPort.h"

// varnel-logger-sim as a child process; lines it prints are read as they are needed.
class RandomUseSimulator {
  public:
    ~RandomUseSimulator() { Stop(); }

    // Starts it on the bus with a recording under way; false when it did not serve.
    bool Start(const QString& program, const QString& bus, const QStringList& options) {
        process_.setProgram(program);
        process_.setArguments(QStringList{"--bus", bus} + options);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The simulator ends with this process, however it ends.
        process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process_.start();
        return process_.waitForStarted() && ReadLineStartingWith("pty: ").has_value();
    }

    void Control(const QString& line) {
        process_.write((line + "\n").toLocal8Bit());
        process_.waitForBytesWritten();
    }

    // The state line ("state=recording clock=... plugged=1 ..."), empty when none came.
    QString State() {
        Control(QStringLiteral("state"));
        return ReadLineStartingWith("state=").value_or(QString());
    }

    // One key's value in a state line.
    static QString Field(const QString& state, const QString& key) {
        for (const QString& word : state.split(u' ', Qt::SkipEmptyParts)) {
            if (word.startsWith(key + u'=')) {
                return word.mid(key.size() + 1);
            }
        }
        return {};
    }

    // Plugs the logger in when it is out; the new pseudo-terminal's line is taken.
    void Plug() {
        if (Field(State(), QStringLiteral("plugged")) == u"0") {
            Control(QStringLiteral("plug"));
            ReadLineStartingWith("pty: ");
        }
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
    // The next line that starts with prefix; other lines (a "pty:" line of an unplug-after
    // fault's plugging, say) are passed over.
    std::optional<QString> ReadLineStartingWith(const char* prefix) {
        for (int tries = 0; tries < 50; ++tries) {
            while (!process_.canReadLine()) {
                if (!process_.waitForReadyRead(5000)) {
                    return std::nullopt;
                }
            }
            const QString line = QString::fromLocal8Bit(process_.readLine()).trimmed();
            if (line.startsWith(QLatin1String(prefix))) {
                return line;
            }
        }
        return std::nullopt;
    }

    QProcess process_;
};

// The real port, watched: on_mark runs before the logger is told that its samples were taken.
class WatchedPort final : public SerialPort {
  public:
    explicit WatchedPort(SerialPort& port) : port_(port) {}
    void SetSettings(const SerialSettings& settings) override { port_.SetSettings(settings); }
    void SetPortNumber(int com_port) override { port_.SetPortNumber(com_port); }
    int PortNumber() const override { return port_.PortNumber(); }
    void Open() override { port_.Open(); }
    void Close() override { port_.Close(); }
    bool IsOpen() const override { return port_.IsOpen(); }
    std::int64_t InputCount() override { return port_.InputCount(); }
    QByteArray ReadAll() override { return port_.ReadAll(); }
    // The engine writes a frame a byte at a time: the frame is known at its CR.
    void Write(const QByteArray& bytes) override {
        for (const char byte : bytes) {
            if (byte != '\r') {
                frame_ += byte;
                continue;
            }
            if (frame_.startsWith("48 ") && on_mark) {
                on_mark();
            }
            frame_.clear();
        }
        port_.Write(bytes);
    }
    void ClearInput() override { port_.ClearInput(); }
    bool HasError() const override { return port_.HasError(); }
    void ClearError() override { port_.ClearError(); }

    std::function<void()> on_mark;

  private:
    SerialPort& port_;
    QByteArray frame_;
};

// The files of a run: a pool to open and places to save.
struct RandomUseFiles {
    QStringList pool;          // every file a user may pick to open
    QString large;             // the 500,000-sample file (also in pool)
    QStringList save_targets;  // files in a writable folder (some get replaced)
    QString unwritable;        // a path that cannot be written, even by root

    // Writes the pool into folder.
    static RandomUseFiles Make(const QString& folder, const std::function<DataSet(int)>& data_of) {
        RandomUseFiles files;
        QDir(folder).mkpath(QStringLiteral("pool"));
        QDir(folder).mkpath(QStringLiteral("saves"));
        const QString pool = folder + QStringLiteral("/pool/");
        const auto write_data = [&](const QString& name, int samples) {
            WriteDataFile(pool + name, data_of(samples));
            files.pool << pool + name;
        };
        write_data(QStringLiteral("small.csv"), 100);
        write_data(QStringLiteral("medium.csv"), 3000);
        files.large = pool + QStringLiteral("large.csv");
        write_data(QStringLiteral("large.csv"), 500000);
        const QByteArray good = Bytes(pool + QStringLiteral("small.csv"));
        const auto write_bytes = [&](const QString& name, const QByteArray& bytes) {
            QFile file(pool + name);
            if (file.open(QIODevice::WriteOnly)) {
                file.write(bytes);
            }
            files.pool << pool + name;
        };
        // Each malformed kind: no title line, wrong titles, a bad date in the middle, a value
        // that is not finite, empty, binary junk, a last row of empty cells, a cut last row, a
        // name without ".csv".
        write_bytes(QStringLiteral("no-title.csv"), "1,2,3\r\n4,5,6\r\n");
        write_bytes(QStringLiteral("wrong-titles.csv"), "a,b,c\r\n1,2019/01/11 10:00:00,20\r\n");
        QByteArray bad_date = good;
        bad_date.replace("2019/", "2019x");
        write_bytes(QStringLiteral("bad-date.csv"), bad_date);
        QByteArray not_finite = good;
        const qsizetype last_comma = not_finite.lastIndexOf(',');
        not_finite.insert(last_comma + 1, "1E999");
        write_bytes(QStringLiteral("not-finite.csv"), not_finite);
        write_bytes(QStringLiteral("empty.csv"), {});
        QByteArray junk;
        std::mt19937 junk_random(7);
        for (int i = 0; i < 4096; ++i) {
            junk += static_cast<char>(junk_random() & 0xFF);
        }
        write_bytes(QStringLiteral("junk.csv"), junk);
        write_bytes(QStringLiteral("empty-last-row.csv"), good + ",,,,\r\n");
        write_bytes(QStringLiteral("cut-last-row.csv"), good.left(good.size() - 5));
        write_bytes(QStringLiteral("data.txt"), good);
        files.pool << pool + QStringLiteral("missing.csv");
        for (int i = 0; i < 3; ++i) {
            files.save_targets << folder + QStringLiteral("/saves/saved-%1.csv").arg(i);
        }
        // A folder that is a file: nobody can write under it.
        write_bytes(QStringLiteral("not-a-folder"), "x");
        files.unwritable = pool + QStringLiteral("not-a-folder/saved.csv");
        return files;
    }

    static QByteArray Bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};
