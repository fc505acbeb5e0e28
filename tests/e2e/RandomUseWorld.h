// What a random-use run works with besides the desktop: the logger simulator steered through its
// control channel (and asked for its state), a serial port that tells when the logger is told
// that its samples were taken, the computer's clock as a person sets it, the pool of files a
// user opens (good ones, each malformed kind, a large one) and the places a user saves to
// (files, good PDFs, FIFOs with or without a program reading them, places nobody can write).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include "common/DataSet.h"
#include "datafile/DataFile.h"
#include "platform/Clock.h"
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

// The computer's clock as the desktop reads it: the system's local time, set forward or back by
// the user as a person sets the computer's clock; the tick and the monotonic reading stay the
// system's, as setting the clock leaves them.
class SettableClock final : public Clock {
  public:
    std::uint32_t TickMilliseconds() override { return system_.TickMilliseconds(); }
    std::int64_t MonotonicMilliseconds() override { return system_.MonotonicMilliseconds(); }
    double NowDayNumber() override {
        return system_.NowDayNumber() + static_cast<double>(offset_seconds_) / 86400;
    }
    void Set(std::int64_t seconds) { offset_seconds_ += seconds; }
    std::int64_t Offset() const { return offset_seconds_; }

  private:
    SystemClock system_;
    std::int64_t offset_seconds_ = 0;
};

// A program that reads a FIFO, throwing away what it reads: for as long as it runs, or only
// the first bytes of what comes before it goes, as `head -c` does.
class FifoReader {
  public:
    explicit FifoReader(QString path) : path_(std::move(path)) {}
    ~FifoReader() { Stop(); }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;

    bool Running() const { return thread_.joinable() && !gone_; }
    // limit < 0: reads until stopped.
    void Start(long long limit = -1) {
        Stop();
        const int fd =
            ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            return;
        }
        stop_ = false;
        gone_ = false;
        thread_ = std::thread([this, fd, limit] {
            char buffer[4096];
            long long taken = 0;
            while (!stop_ && (limit < 0 || taken < limit)) {
                pollfd p{fd, POLLIN, 0};
                ::poll(&p, 1, 20);
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n > 0) {
                    taken += n;
                    bytes_ += n;
                } else {
                    // No writer (POLLHUP stays up then): look again a little later.
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
            ::close(fd);
            gone_ = true;
        });
    }
    void Stop() {
        if (thread_.joinable()) {
            stop_ = true;
            thread_.join();
        }
    }
    long long Bytes() const { return bytes_; }

  private:
    QString path_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> gone_{false};
    std::atomic<long long> bytes_{0};
    std::thread thread_;
};

// The files of a run: a pool to open and places to save.
struct RandomUseFiles {
    QStringList pool;          // every file a user may pick to open
    QString large;             // the 500,000-sample file (also in pool)
    QStringList save_targets;  // files in a writable folder (some get replaced)
    QString unwritable;        // a path that cannot be written, even by root
    QString saves;             // the folder of the save targets
    QString good_pdf;          // a whole PDF a report or print may replace, never cut
    QStringList fifos;         // FIFOs among the targets: fifo.csv, fifo.pdf
    QString missing_folder;    // a path in a folder that does not exist

    // Writes the pool into folder.
    static RandomUseFiles Make(const QString& folder, const std::function<DataSet(int)>& data_of) {
        RandomUseFiles files;
        QDir(folder).mkpath(QStringLiteral("pool"));
        QDir(folder).mkpath(QStringLiteral("saves"));
        const QString pool = folder + QStringLiteral("/pool/");
        files.saves = folder + QStringLiteral("/saves");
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
        // Files that open with less than every value, or with dates out of order: empty and
        // text value cells (missing values), newest first, and one year mistyped in the middle.
        write_bytes(QStringLiteral("empty-cells.csv"), EditSampleLines(good, [](auto& rows) {
                        for (qsizetype i = 0; i < rows.size(); ++i) {
                            QList<QByteArray> cells = rows[i].split(',');
                            if (cells.size() >= 5 && i % 7 == 3) {
                                cells[2] = "";
                            }
                            if (cells.size() >= 5 && i % 11 == 5) {
                                cells[3] = i % 2 == 0 ? " " : "--";
                            }
                            if (cells.size() >= 5 && i >= 40 && i < 45) {
                                cells[2] = cells[3] = cells[4] = "";
                            }
                            rows[i] = cells.join(',');
                        }
                    }));
        write_bytes(QStringLiteral("newest-first.csv"), EditSampleLines(good, [](auto& rows) {
                        std::reverse(rows.begin(), rows.end());
                    }));
        write_bytes(QStringLiteral("year-typo.csv"), EditSampleLines(good, [](auto& rows) {
                        if (rows.size() > 10) {
                            rows[rows.size() / 3].replace("2019/", "2027/");
                        }
                    }));
        files.pool << pool + QStringLiteral("missing.csv");
        for (int i = 0; i < 3; ++i) {
            files.save_targets << files.saves + QStringLiteral("/saved-%1.csv").arg(i);
        }
        // A folder that is a file: nobody can write under it.
        write_bytes(QStringLiteral("not-a-folder"), "x");
        files.unwritable = pool + QStringLiteral("not-a-folder/saved.csv");
        files.missing_folder = files.saves + QStringLiteral("/gone/saved.csv");
        // A whole PDF that a report or print may replace only with another whole one.
        files.good_pdf = files.saves + QStringLiteral("/good.pdf");
        {
            QPdfWriter writer(files.good_pdf);
            QPainter painter(&writer);
            painter.drawText(QPointF(100, 100), QStringLiteral("kept"));
        }
        for (const char* name : {"fifo.csv", "fifo.pdf"}) {
            const QString path = files.saves + u'/' + QLatin1String(name);
            if (::mkfifo(QFile::encodeName(path).constData(), 0666) == 0) {
                files.fifos << path;
            }
        }
        return files;
    }

    // The bytes of a regular file (a FIFO is never opened: that would wait for a writer).
    static QByteArray Bytes(const QString& path) {
        if (!IsRegularFile(path)) {
            return {};
        }
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static bool IsRegularFile(const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
    }
    static bool IsFifo(const QString& path) {
        struct stat st {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    }
    // A PDF as its readers need it: its head, and its trailer at the end.
    static bool IsWholePdf(const QByteArray& bytes) {
        return bytes.startsWith("%PDF-") && bytes.right(64).trimmed().endsWith("%%EOF");
    }

  private:
    // The file with its sample lines (those after the title line) changed by edit.
    static QByteArray EditSampleLines(const QByteArray& file,
                                      const std::function<void(QList<QByteArray>&)>& edit) {
        QList<QByteArray> lines = file.split('\n');
        QList<QByteArray> rows;
        qsizetype first = -1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QByteArray& line = lines[i];
            // A sample line: its number (after the place of a sign), then its date.
            const QByteArray start = line.trimmed();
            if (!start.isEmpty() && start.front() >= '0' && start.front() <= '9' &&
                line.contains("2019/")) {
                first = first < 0 ? i : first;
                rows << line.chopped(line.endsWith('\r') ? 1 : 0);
            }
        }
        const QList<QByteArray> before = rows;
        edit(rows);
        // An edit that changed nothing would leave the kind of file out of the run.
        if (rows == before) {
            qFatal("random use: a pool file's edit found no sample lines to change");
        }
        for (qsizetype k = 0; k < rows.size(); ++k) {
            lines[first + k] = rows[k] + '\r';
        }
        return lines.join('\n');
    }
};
