// Writing and reading the real-time journal.
#include "dataview/RealTimeJournal.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <variant>

#include "dataview/DataSetInfo.h"
#include "text/LangageSet.h"

namespace RealTimeJournal {

namespace {

using F = HardStatusField;

constexpr char kMagic[8] = {'V', 'R', 'N', 'L', 'J', 'R', 'N', 'L'};
// The header starts with the magic, the version, the header size and the run number.
constexpr std::size_t kHeaderLead = 24;
// Headers larger than this are not this program's (a few channels and short texts).
constexpr std::uint32_t kMaxHeaderSize = 64 * 1024;
constexpr std::size_t kMaxChannels = 64;
// Buffered records go out at this size even within the second.
constexpr qsizetype kBufferLimit = 64 * 1024;

// The catalogue's texts of a journal that does not read, and of one that cannot be written.
constexpr int kUnreadableText = 300;
constexpr int kNotAJournalText = 301;
constexpr int kUnknownVersionText = 302;
constexpr int kBadHeaderText = 303;
constexpr int kBadRecordText = 304;
constexpr int kNoSampleText = 305;
constexpr int kWriteFailedText = 306;

// The information fields kept: what a data window shows of a real-time run and what a data file
// writes in its head.
constexpr std::array<F, 5> kInfoFields = {F::RecognitionName, F::ModelName, F::FirmwareVersion,
                                          F::IntervalValue, F::IntervalUnit};

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

template <typename T>
void Put(QByteArray& out, T value) {
    static_assert(std::is_integral_v<T>);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out.append(static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFFU));
    }
}

void PutDouble(QByteArray& out, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Put(out, bits);
}

void PutText(QByteArray& out, const QByteArray& utf8, bool wide) {
    if (wide) {
        Put(out, static_cast<std::uint32_t>(utf8.size()));
    } else {
        Put(out, static_cast<std::uint16_t>(utf8.size()));
    }
    out.append(utf8);
}

// Reads little-endian values from a byte range; a read past the end sets `ok` false.
class Cursor {
  public:
    Cursor(const char* data, std::size_t size) : data_(data), size_(size) {}

    template <typename T>
    T Get() {
        static_assert(std::is_integral_v<T>);
        if (!Need(sizeof(T))) {
            return T{};
        }
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(data_[at_ + i])) << (8 * i);
        }
        at_ += sizeof(T);
        return static_cast<T>(v);
    }
    double GetDouble() {
        const auto bits = Get<std::uint64_t>();
        double value = 0.0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    QString GetText(std::size_t length) {
        if (!Need(length)) {
            return {};
        }
        const QString text = QString::fromUtf8(data_ + at_, static_cast<qsizetype>(length));
        at_ += length;
        return text;
    }
    bool Ok() const { return ok_; }
    std::size_t At() const { return at_; }

  private:
    bool Need(std::size_t n) {
        if (!ok_ || size_ - at_ < n) {
            ok_ = false;
        }
        return ok_;
    }
    const char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

void PutField(QByteArray& out, const FieldValue& value) {
    Put(out, static_cast<std::uint8_t>(value.kind()));
    switch (value.kind()) {
        case FieldValue::Kind::Text:
            PutText(out, value.text().toUtf8(), true);
            break;
        case FieldValue::Kind::Integer:
            Put(out, value.ToInteger());
            break;
        case FieldValue::Kind::Real:
        case FieldValue::Kind::DateTime:
            PutDouble(out, value.ToReal());
            break;
        case FieldValue::Kind::Empty:
            break;
    }
}

std::optional<FieldValue> GetField(Cursor& in) {
    switch (static_cast<FieldValue::Kind>(in.Get<std::uint8_t>())) {
        case FieldValue::Kind::Empty:
            return FieldValue();
        case FieldValue::Kind::Text: {
            const auto length = in.Get<std::uint32_t>();
            return FieldValue::Text(in.GetText(length));
        }
        case FieldValue::Kind::Integer:
            return FieldValue::Integer(in.Get<std::int64_t>());
        case FieldValue::Kind::Real:
            return FieldValue::Real(in.GetDouble());
        case FieldValue::Kind::DateTime:
            return FieldValue::DateTime(in.GetDouble());
    }
    return std::nullopt;
}

QByteArray EncodeHeader(const Header& header, std::uint64_t run) {
    QByteArray out(kMagic, sizeof kMagic);
    Put(out, kFormatVersion);
    Put(out, std::uint32_t{0});  // the size, set below
    Put(out, run);
    Put(out, static_cast<std::uint16_t>(header.channel_kinds.size()));
    for (const int kind : header.channel_kinds) {
        Put(out, static_cast<std::int32_t>(kind));
    }
    PutText(out, header.interval_text.toUtf8(), false);
    Put(out, static_cast<std::uint8_t>(kInfoFields.size()));
    for (const F field : kInfoFields) {
        Put(out, static_cast<std::uint8_t>(field));
        PutField(out, header.info[field]);
    }
    QByteArray size;
    Put(size, static_cast<std::uint32_t>(out.size() + 4));
    out.replace(12, 4, size);
    Put(out, Crc32(out.constData(), static_cast<std::size_t>(out.size())));
    return out;
}

std::size_t RecordSize(std::size_t channels) {
    return 8 * (1 + channels) + 4;
}

std::uint32_t RecordCrc(std::uint64_t index, const char* record, std::size_t payload) {
    QByteArray number;
    Put(number, static_cast<std::uint32_t>(index));
    return Crc32(record, payload, Crc32(number.constData(), 4));
}

ReadResult Reject(Problem problem, std::uint64_t bad_record = 0) {
    ReadResult result;
    result.outcome = ReadResult::Outcome::Rejected;
    result.problem = problem;
    result.bad_record = bad_record;
    return result;
}

// The header from the start of the file; its size in `size`. Rejected with the problem found.
std::variant<Header, Problem> DecodeHeader(const QByteArray& bytes, std::size_t& size) {
    const auto total = static_cast<std::size_t>(bytes.size());
    if (total == 0) {
        // Made, but the header never came (the disk was full, or the program went at once):
        // a journal without a sample, not some other file.
        return Problem::NoSample;
    }
    if (std::memcmp(bytes.constData(), kMagic, std::min(total, sizeof kMagic)) != 0) {
        return Problem::NotAJournal;
    }
    if (total < sizeof kMagic) {
        return Problem::BadHeader;  // cut inside the magic
    }
    Cursor lead(bytes.constData() + sizeof kMagic, total - sizeof kMagic);
    const auto version = lead.Get<std::uint32_t>();
    const auto header_size = lead.Get<std::uint32_t>();
    lead.Get<std::uint64_t>();  // the run number
    if (!lead.Ok()) {
        return Problem::BadHeader;
    }
    if (version != kFormatVersion) {
        return Problem::UnknownVersion;
    }
    if (header_size < kHeaderLead + 4 || header_size > kMaxHeaderSize || header_size > total) {
        return Problem::BadHeader;
    }
    size = header_size;
    Cursor crc_at(bytes.constData() + size - 4, 4);
    if (crc_at.Get<std::uint32_t>() != Crc32(bytes.constData(), size - 4)) {
        return Problem::BadHeader;
    }
    Cursor in(bytes.constData() + kHeaderLead, size - 4 - kHeaderLead);
    Header header;
    const auto channels = in.Get<std::uint16_t>();
    if (channels == 0 || channels > kMaxChannels) {
        return Problem::BadHeader;
    }
    for (std::size_t c = 0; c < channels; ++c) {
        header.channel_kinds.push_back(in.Get<std::int32_t>());
    }
    header.interval_text = in.GetText(in.Get<std::uint16_t>());
    const auto fields = in.Get<std::uint8_t>();
    for (std::size_t i = 0; i < fields && in.Ok(); ++i) {
        const auto number = in.Get<std::uint8_t>();
        const auto value = GetField(in);
        if (!value || number >= kHardStatusFieldCount) {
            return Problem::BadHeader;
        }
        header.info[std::size_t{number}] = *value;
    }
    if (!in.Ok() || in.At() != size - 4 - kHeaderLead) {
        return Problem::BadHeader;
    }
    return header;
}

}  // namespace

std::uint32_t Crc32(const void* data, std::size_t size, std::uint32_t crc) {
    const auto* p = static_cast<const unsigned char*>(data);
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) {
        crc = kCrcTable[(crc ^ p[i]) & 0xFFU] ^ (crc >> 8);
    }
    return ~crc;
}

QString DefaultFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state)) {
        state = QDir::homePath() + QStringLiteral("/.local/state");
    }
    return state + QStringLiteral("/varnel-controller");
}

QString NewPath(const QString& folder) {
    return folder + QStringLiteral("/realtime-") +
           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + u'-' +
           QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0') +
           QStringLiteral(".journal");
}

QStringList LeftBehind(const QString& folder) {
    QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("realtime*.journal")}, QDir::Files, QDir::Time);
    QStringList left;
    // Newest first from the listing; the oldest run is recovered first.
    for (auto it = files.crbegin(); it != files.crend(); ++it) {
        if (!FileLock::HeldElsewhere(it->filePath())) {
            left << it->filePath();
        }
    }
    return left;
}

QStringList InUse(const QString& folder) {
    QStringList held;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("realtime*.journal")}, QDir::Files, QDir::Time);
    for (const QFileInfo& file : files) {
        if (FileLock::HeldElsewhere(file.filePath())) {
            held << file.filePath();
        }
    }
    return held;
}

Header HeaderOf(const DataSet& first, const QString& interval_text) {
    Header header;
    header.interval_text = interval_text;
    for (const DataChannel& channel : first.channels) {
        header.channel_kinds.push_back(channel.kind);
    }
    for (const F field : kInfoFields) {
        header.info[field] = first.hard_stat[field];
    }
    return header;
}

namespace {

// The run number in the header of the journal at path, when it is one.
std::optional<std::uint64_t> RunOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const auto lead_size = static_cast<qsizetype>(kHeaderLead);
    const QByteArray lead = file.read(lead_size);
    if (lead.size() != lead_size || !lead.startsWith(QByteArray(kMagic, sizeof kMagic))) {
        return std::nullopt;
    }
    Cursor in(lead.constData() + 16, 8);
    return in.Get<std::uint64_t>();
}

}  // namespace

Claim Claim::Of(const QString& path) {
    Claim claim;
    const std::optional<std::uint64_t> run = RunOf(path);
    if (!run) {
        return claim;
    }
    claim.lock_ = FileLock::TryLock(path);
    if (claim.lock_ == nullptr) {
        return claim;
    }
    claim.path_ = path;
    claim.run_ = *run;
    return claim;
}

void Claim::Release() {
    if (Holds() && RunOf(path_) == run_) {
        QFile::remove(path_);
    }
    *this = Claim();
}

Writer::~Writer() {
    Close();
}

bool Writer::Open(const QString& path, const Header& header) {
    Close();
    failed_ = false;
    error_.clear();
    written_ = 0;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A file already there (not one a run makes: each has a path of its own) is replaced by a
    // new one, never rewritten in place under a holder's lock.
    QFile::remove(path);
    file_.setFileName(path);
    // Unbuffered: every write goes to the operating system at once; the buffering is ours.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        failed_ = true;
        error_ = file_.errorString();
        return false;
    }
    const QByteArray head = EncodeHeader(header, QRandomGenerator::system()->generate64());
    if (WriteAll(head) != head.size()) {
        // Without its whole header the file is no journal; left there, the next start would
        // take it for a run it cannot read.
        failed_ = true;
        file_.close();
        QFile::remove(path);
        return false;
    }
    claim_ = Claim::Of(path);
    channels_ = header.channel_kinds.size();
    records_ = 0;
    buffer_.clear();
    buffer_.reserve(kBufferLimit + static_cast<qsizetype>(RecordSize(channels_)));
    return true;
}

void Writer::Append(double date, std::span<const double> values) {
    if (!file_.isOpen()) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (buffer_.isEmpty()) {
        oldest_ = now;
    }
    const qsizetype start = buffer_.size();
    PutDouble(buffer_, date);
    for (std::size_t c = 0; c < channels_; ++c) {
        PutDouble(buffer_, c < values.size() ? values[c] : 0.0);
    }
    const auto payload = static_cast<std::size_t>(buffer_.size() - start);
    Put(buffer_, RecordCrc(records_, buffer_.constData() + start, payload));
    ++records_;
    if (buffer_.size() >= kBufferLimit || now - oldest_ >= std::chrono::seconds(1)) {
        Flush();
    }
}

qint64 Writer::WriteAll(const QByteArray& bytes) {
    // The system may take part of a write (the disk filled up in the middle of it); asking for
    // the rest then gives the error that says why.
    qint64 taken = 0;
    while (taken < bytes.size()) {
        const qint64 n = file_.write(bytes.constData() + taken, bytes.size() - taken);
        if (n <= 0) {
            error_ = file_.errorString();
            break;
        }
        taken += n;
    }
    return taken;
}

bool Writer::Flush() {
    if (!file_.isOpen() || buffer_.isEmpty()) {
        return !failed_;
    }
    const qint64 taken = WriteAll(buffer_);
    written_ += taken;
    const bool whole = taken == buffer_.size();
    buffer_.clear();
    if (!whole) {
        Fail();
    }
    return !failed_;
}

void Writer::Fail() {
    // A failed write (a full disk) loses the journal's protection, not the run: the samples
    // stay in the program. Writing on would only fail again, or leave a gap in the records.
    failed_ = true;
    file_.close();
    // The file ends at the last record written whole; without one it gives nothing back and
    // goes, rather than be found as a run at the next start.
    if (written_ < static_cast<qint64>(RecordSize(channels_))) {
        claim_.Release();
    }
}

void Writer::Close() {
    if (file_.isOpen()) {
        Flush();
        file_.close();
    }
}

ReadResult Read(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return Reject(Problem::Unreadable);
    }
    const QByteArray bytes = file.readAll();
    std::size_t header_size = 0;
    auto decoded = DecodeHeader(bytes, header_size);
    if (const Problem* problem = std::get_if<Problem>(&decoded)) {
        return Reject(*problem);
    }
    ReadResult result;
    result.header = std::get<Header>(std::move(decoded));
    const std::size_t channels = result.header.channel_kinds.size();
    const std::size_t record_size = RecordSize(channels);
    const std::size_t body = static_cast<std::size_t>(bytes.size()) - header_size;
    const std::size_t whole = body / record_size;
    const bool short_tail = body % record_size != 0;

    DataSet data;
    for (const int kind : result.header.channel_kinds) {
        data.channels.push_back(DataChannel{kind, {}});
        data.channels.back().values.reserve(whole);
    }
    data.dates.reserve(whole);
    for (std::size_t i = 0; i < whole; ++i) {
        const char* record = bytes.constData() + header_size + i * record_size;
        Cursor in(record, record_size);
        const double date = in.GetDouble();
        std::vector<double> values(channels);
        for (double& v : values) {
            v = in.GetDouble();
        }
        if (in.Get<std::uint32_t>() != RecordCrc(i, record, record_size - 4)) {
            // Only the very last record may be damaged: the one being written when the run was
            // cut off.
            if (i + 1 < whole || short_tail) {
                return Reject(Problem::BadRecord, i + 1);
            }
            result.torn_end = true;
            break;
        }
        data.dates.push_back(std::isnan(date) ? 0.0 : std::clamp(date, 0.0, kDateDomainEnd));
        for (std::size_t c = 0; c < channels; ++c) {
            data.channels[c].values.push_back(values[c]);
        }
    }
    result.torn_end = result.torn_end || short_tail;
    if (data.dates.empty()) {
        return Reject(Problem::NoSample);
    }
    // The dates stay as the run took them: after a change of the computer's clock they may go
    // back, and such a sample starts a segment, as it did in the run.
    data.marks.assign(data.dates.size(), 0);
    data.marks.front() = 1;
    for (std::size_t i = 1; i < data.dates.size(); ++i) {
        data.marks[i] = data.dates[i] < data.dates[i - 1] ? 1 : 0;
    }
    data.data_form_type = kRealTimeData;
    data.hard_stat = result.header.info;
    data.hard_stat[F::FirstRecordTime] = FieldValue::DateTime(data.dates.front());
    data.hard_stat[F::LastRecordTime] = FieldValue::DateTime(data.dates.back());
    data.hard_stat[F::RecordCount] =
        FieldValue::Integer(static_cast<std::int64_t>(data.dates.size()));
    result.data = std::move(data);
    result.outcome = ReadResult::Outcome::Recovered;
    return result;
}

QString ProblemText(const ReadResult& result, bool japanese) {
    const int language = static_cast<int>(japanese ? Language::Japanese : Language::English);
    switch (result.problem) {
        case Problem::Unreadable:
            return MessageText(language, kUnreadableText);
        case Problem::NotAJournal:
            return MessageText(language, kNotAJournalText);
        case Problem::UnknownVersion:
            return MessageText(language, kUnknownVersionText);
        case Problem::BadHeader:
            return MessageText(language, kBadHeaderText);
        case Problem::BadRecord:
            return MessageText(language, kBadRecordText).arg(result.bad_record);
        case Problem::NoSample:
            return MessageText(language, kNoSampleText);
        case Problem::None:
            break;
    }
    return {};
}

QString WriteFailedText(const QString& path, const QString& why, bool japanese) {
    const int language = static_cast<int>(japanese ? Language::Japanese : Language::English);
    return MessageText(language, kWriteFailedText).arg(path, why);
}

std::optional<QString> SetAside(const QString& path) {
    const QString base = path + QStringLiteral(".rejected-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n) {
        target = base + u'-' + QString::number(n);
    }
    if (!QFile::rename(path, target)) {
        return std::nullopt;
    }
    return target;
}

}  // namespace RealTimeJournal
