// Live sample lines and their writer.
#include "cli/CliLiveOutput.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <utility>

#include "cli/CliJson.h"
#include "common/DayNumber.h"
#include "common/Format.h"
#include "datafile/DataFileWriter.h"

namespace CliLiveOutput {

namespace {

// Backslash before the characters the line protocol gives a meaning in a tag value.
QByteArray InfluxTagValue(const QString& text) {
    QByteArray out;
    for (const char c : text.toUtf8()) {
        if (c == ',' || c == ' ' || c == '=' || c == '\\') {
            out.append('\\');
        }
        out.append(c);
    }
    return out;
}

// "2026-12-13T11:04:38+09:00": local time with its offset from UTC, "+00:00" for UTC itself.
QString IsoLocalTime(double date) {
    const QDateTime local = QDateTimeFromDayNumber(date);
    const int offset_minutes = local.offsetFromUtc() / 60;
    const int magnitude = offset_minutes < 0 ? -offset_minutes : offset_minutes;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           (offset_minutes < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(magnitude / 60, 2, 10, QChar(u'0'))
               .arg(magnitude % 60, 2, 10, QChar(u'0'));
}

}  // namespace

std::optional<Format> FormatOf(const QString& name) {
    if (name == u"csv") {
        return Format::Csv;
    }
    if (name == u"jsonl") {
        return Format::JsonLines;
    }
    if (name == u"influx") {
        return Format::Influx;
    }
    return std::nullopt;
}

Sample NewestSample(const DataSet& data, std::size_t number, const QString& logger_id) {
    Sample sample;
    sample.number = number;
    sample.date = data.dates.back();
    sample.logger_id = logger_id;
    sample.new_segment = number > 1 && !data.marks.empty() && data.marks.back() == 1;
    for (const DataChannel& channel : data.channels) {
        sample.channels.push_back(DataChannel{channel.kind, {channel.values.back()}});
    }
    return sample;
}

qint64 UnixNanoseconds(double date) {
    return QDateTimeFromDayNumber(date).toSecsSinceEpoch() * qint64{1'000'000'000};
}

QByteArray CsvLine(const Sample& sample) {
    // The data file's own row; the table numbers its one row 1, so the number is put in after.
    const std::vector<double> dates = {sample.date};
    const ColumnTable table = BuildColumnTable(sample.channels, dates);
    QByteArray row = JoinRow(table, 1);
    QByteArray line = ' ' + QByteArray::number(static_cast<qulonglong>(sample.number));
    line.append(row.mid(row.indexOf(',')));
    return line;
}

QByteArray JsonLine(const Sample& sample) {
    QJsonObject object;
    object.insert(QStringLiteral("logger"), sample.logger_id);
    object.insert(QStringLiteral("number"), static_cast<qint64>(sample.number));
    object.insert(QStringLiteral("date"), GeneralDateText(sample.date));
    object.insert(QStringLiteral("time"), IsoLocalTime(sample.date));
    for (const DataChannel& channel : sample.channels) {
        const QString name = ChannelKey(channel.kind);
        if (!name.isEmpty()) {
            object.insert(name, channel.values.front());
        }
    }
    if (sample.new_segment) {
        object.insert(QStringLiteral("new_segment"), true);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray InfluxLine(const Sample& sample) {
    QByteArray line = "varnel";
    if (!sample.logger_id.isEmpty()) {
        line.append(",logger=").append(InfluxTagValue(sample.logger_id));
    }
    char separator = ' ';
    for (const DataChannel& channel : sample.channels) {
        const QString name = ChannelKey(channel.kind);
        if (name.isEmpty()) {
            continue;
        }
        line.append(separator).append(name.toLatin1()).append('=');
        AppendDataFileNumber(channel.values.front(), line);
        separator = ',';
    }
    line.append(' ').append(QByteArray::number(UnixNanoseconds(sample.date)));
    return line;
}

QByteArray Line(Format format, const Sample& sample) {
    switch (format) {
        case Format::JsonLines:
            return JsonLine(sample);
        case Format::Influx:
            return InfluxLine(sample);
        default:
            return CsvLine(sample);
    }
}

LineWriter::LineWriter(int fd) : fd_(fd), previous_sigpipe_(std::signal(SIGPIPE, SIG_IGN)) {}

LineWriter::~LineWriter() {
    std::signal(SIGPIPE, previous_sigpipe_ == SIG_ERR ? SIG_DFL : previous_sigpipe_);
}

bool LineWriter::Write(const QByteArray& line) {
    if (closed_) {
        return false;
    }
    const QByteArray bytes = line + '\n';
    const char* data = bytes.constData();
    auto left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t written = ::write(fd_, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            // EPIPE: the reader has gone. Any other error ends the stream as well, and is kept
            // to be told: the samples did not get where they were asked to go.
            closed_ = true;
            if (errno != EPIPE) {
                error_ = errno;
            }
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

bool LineWriter::Closed() {
    if (!closed_) {
        // A pipe with no reader left reports an error condition on its writing end.
        pollfd p{fd_, 0, 0};
        if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            closed_ = true;
        }
    }
    return closed_;
}

ReaderWatch::ReaderWatch(LineWriter& writer, int fd, std::function<void()> on_gone)
    : writer_(writer), on_gone_(std::move(on_gone)) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return;
    }
    if (S_ISFIFO(st.st_mode)) {
        // The writing end of a pipe is never readable: the watch for reading wakes only on the
        // error (POLLERR) it reports once the reading end has closed.
        notifier_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                         [this] { Look(); });
    } else if (S_ISSOCK(st.st_mode)) {
        timer_ = std::make_unique<QTimer>();
        QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] { Look(); });
        timer_->start(250);
    }
}

ReaderWatch::~ReaderWatch() = default;

bool ReaderWatch::Watching() const {
    return notifier_ != nullptr || timer_ != nullptr;
}

void ReaderWatch::Look() {
    if (!writer_.Closed()) {
        return;
    }
    // Told once: the descriptor stays in error for good, and would wake the loop on and on.
    if (notifier_) {
        notifier_->setEnabled(false);
    }
    if (timer_) {
        timer_->stop();
    }
    if (const auto on_gone = std::exchange(on_gone_, nullptr)) {
        on_gone();
    }
}

}  // namespace CliLiveOutput
