// The data file reader: title line, column and head-line names, sample columns and the
// information record.
#include "datafile/DataFileReader.h"

#include <QByteArray>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "common/Format.h"
#include "common/LeadingNumber.h"
#include "datafile/DataFile.h"
#include "platform/ShiftJisCodec.h"
#include "text/LangageSet.h"

namespace {

constexpr int kLanguages[] = {static_cast<int>(Language::Japanese),
                              static_cast<int>(Language::English)};

// A catalogue text with its key, looked up once.
struct KeyedText {
    int key;
    QString text;
};

// The non-empty texts of keys first..last of a lookup, Japanese ones first, in key order.
template <typename Lookup>
std::vector<KeyedText> NonEmptyTexts(Lookup lookup, int first, int last) {
    std::vector<KeyedText> texts;
    for (const int language : kLanguages) {
        for (int key = first; key <= last; ++key) {
            QString text = lookup(language, key);
            if (!text.isEmpty()) {
                texts.push_back({key, std::move(text)});
            }
        }
    }
    return texts;
}

const std::vector<KeyedText>& ColumnTitles() {
    static const std::vector<KeyedText> titles =
        NonEmptyTexts([](int language, int key) { return ColumnTitle(language, key); }, 0, 20);
    return titles;
}

const std::vector<KeyedText>& InfoLabels() {
    static const std::vector<KeyedText> labels =
        NonEmptyTexts([](int language, int key) { return InfoFieldLabel(language, key); }, 0, 21);
    return labels;
}

const std::vector<KeyedText>& StatusWords() {
    static const std::vector<KeyedText> words =
        NonEmptyTexts([](int language, int key) { return StatusWord(language, key); }, 0, 17);
    return words;
}

// The first key whose text occurs in `text`, or none.
std::optional<int> FirstKeyIn(const std::vector<KeyedText>& texts, QStringView text) {
    for (const KeyedText& t : texts) {
        if (text.contains(t.text)) {
            return t.key;
        }
    }
    return std::nullopt;
}

// The code-page-932 bytes of the number and date titles of each language.
struct TitleBytes {
    QByteArray number;
    QByteArray date;
};

const std::vector<TitleBytes>& TitleLineBytes() {
    static const std::vector<TitleBytes> bytes = [] {
        std::vector<TitleBytes> b;
        for (const int language : kLanguages) {
            b.push_back({EncodeShiftJis(ColumnTitle(language, kKindNumber)),
                         EncodeShiftJis(ColumnTitle(language, kKindDate))});
        }
        return b;
    }();
    return bytes;
}

// The code-page-932 bytes of the labels of the head lines that are read (0, 3, 5 and 6). A head
// line holding none of them is never decoded.
const std::vector<QByteArray>& ReadLabelBytes() {
    static const std::vector<QByteArray> bytes = [] {
        std::vector<QByteArray> b;
        for (const int language : kLanguages) {
            for (const int key : {0, 3, 5, 6}) {
                b.push_back(EncodeShiftJis(InfoFieldLabel(language, key)));
            }
        }
        return b;
    }();
    return bytes;
}

// Length of the code-page-932 character at `pos`: two bytes for a lead byte followed by a trail
// byte, one otherwise.
std::size_t CharacterLength(std::string_view bytes, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(bytes[pos]);
    if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) ||
        pos + 1 >= bytes.size()) {
        return 1;
    }
    const auto trail = static_cast<unsigned char>(bytes[pos + 1]);
    return (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC) ? 2 : 1;
}

// Whether the bytes of a text occur in the line as whole characters. The bytes alone can match
// across characters ("温" ends in the byte of "x"), so a match must start where a character does.
bool ContainsText(std::string_view line, const QByteArray& text) {
    const std::string_view needle(text.constData(), static_cast<std::size_t>(text.size()));
    std::size_t start = 0;  // a character start, never past `pos`
    for (std::size_t pos = line.find(needle); pos != std::string_view::npos;
         pos = line.find(needle, pos + 1)) {
        while (start < pos) {
            start += CharacterLength(line, start);
        }
        if (start == pos) {
            return true;
        }
    }
    return false;
}

QString Decode(std::string_view bytes) {
    return DecodeShiftJis(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

bool IsValueKind(int code) {
    return code >= kKindTemperatureC && code <= kKindDewPointF;
}

}  // namespace

bool IsTitleLine(QStringView line) {
    for (const int language : kLanguages) {
        if (line.contains(ColumnTitle(language, kKindNumber)) &&
            line.contains(ColumnTitle(language, kKindDate))) {
            return true;
        }
    }
    return false;
}

bool IsTitleLine(std::string_view line) {
    if (line.size() > kMaxTitleLineBytes) {
        return false;
    }
    const std::vector<TitleBytes>& titles = TitleLineBytes();
    return std::any_of(titles.begin(), titles.end(), [line](const TitleBytes& t) {
        return ContainsText(line, t.number) && ContainsText(line, t.date);
    });
}

std::optional<std::size_t> FindTitleLine(const TextLines& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsTitleLine(lines[i])) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<int> ColumnCodeOf(QStringView title) {
    return FirstKeyIn(ColumnTitles(), title);
}

int InfoCodeOf(QStringView line) {
    return FirstKeyIn(InfoLabels(), line).value_or(-1);
}

int IntervalUnitOf(QStringView line) {
    const std::optional<int> word = FirstKeyIn(StatusWords(), SecondField(line));
    return word == 1 ? 1 : 0;
}

QStringView SecondField(QStringView line) {
    const qsizetype first = line.indexOf(u',');
    if (first < 0) {
        return {};
    }
    const qsizetype second = line.indexOf(u',', first + 1);
    return second < 0 ? line.mid(first + 1) : line.mid(first + 1, second - first - 1);
}

QString FileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

namespace {

// Names the columns from the title line's fields: the value columns go into `out` and each used
// field gets its role (up to the last used field). The failure when the title line has too many
// fields, or names no date or no value column.
std::optional<DataFileFailure> ReadTitleLine(std::string_view title_line, ParsedColumns& out,
                                             std::vector<int>& roles) {
    std::optional<std::size_t> date_column;
    std::size_t pos = 0;
    for (std::size_t j = 0;; ++j) {
        if (j >= kMaxDataFileColumns) {
            return DataFileFailure::TooManyColumns;
        }
        const std::size_t comma = title_line.find(',', pos);
        const QString title = Decode(title_line.substr(
            pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos));
        const int code = ColumnCodeOf(title).value_or(kKindNumber);
        if (code == kKindDate) {
            roles.resize(j + 1, kIgnoredField);
            if (date_column) {
                roles[*date_column] = kIgnoredField;  // the last date column is the one used
            }
            date_column = j;
            roles[j] = kDateField;
            out.date_title = title;
        } else if (IsValueKind(code)) {
            roles.resize(j + 1, kIgnoredField);
            roles[j] = static_cast<int>(out.channels.size());
            out.channels.push_back({code, {}});
        }
        if (comma == std::string_view::npos) {
            break;
        }
        pos = comma + 1;
    }
    if (!date_column) {
        return DataFileFailure::NoDateColumn;
    }
    if (out.channels.empty()) {
        return DataFileFailure::NoValueColumn;
    }
    // Fields past the last used column are never looked at.
    while (roles.back() == kIgnoredField) {
        roles.pop_back();
    }
    return std::nullopt;
}

bool IsNumberBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether a value cell stops before its number is complete: blanks aside, it is empty, a sign or
// a point with no digit yet, or a number whose exponent mark has no digit after it ("1E-"). Text
// that cannot begin a number is not cut; it reads as a leading number like in any other row.
bool EndsInsideNumber(std::string_view cell) {
    std::size_t i = 0;
    auto next = [&]() {
        while (i < cell.size() && IsNumberBlank(cell[i])) {
            ++i;
        }
        return i < cell.size() ? cell[i] : '\0';
    };
    auto skip_digits = [&]() {
        bool any = false;
        while (i < cell.size() && IsDigit(next())) {
            any = true;
            ++i;
        }
        return any;
    };
    char c = next();
    if (c == '+' || c == '-') {
        ++i;
    }
    bool digits = skip_digits();
    if (next() == '.') {
        ++i;
        digits = skip_digits() || digits;
    }
    c = next();
    if (i >= cell.size()) {
        return !digits;
    }
    if (!digits || (c != 'e' && c != 'E' && c != 'd' && c != 'D')) {
        return false;
    }
    ++i;
    c = next();
    if (c == '+' || c == '-') {
        ++i;
        next();
    }
    return i >= cell.size();
}

// Whether the last line of a file that stops without a line end was cut while it was written:
// it has fewer cells than the title line, or its last cell is the date or a value and stops
// before it reads whole. Cells followed by a comma were written in full and read as in any row.
bool IsCutLastRow(std::string_view line, std::size_t title_fields, const std::vector<int>& roles) {
    const auto fields = static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
    if (fields != title_fields) {
        return fields < title_fields;
    }
    const std::size_t last = title_fields - 1;
    const int role = last < roles.size() ? roles[last] : kIgnoredField;
    const std::string_view cell = line.substr(line.rfind(',') + 1);
    if (role == kDateField) {
        return !ParseGeneralDateText(cell).has_value();
    }
    return role >= 0 && EndsInsideNumber(cell);
}

}  // namespace

namespace {

// Whether the last line of `bytes` is followed by a line end (CR, or CR LF).
bool LastLineEnded(std::string_view bytes) {
    return !bytes.empty() && (bytes.back() == '\r' || (bytes.size() >= 2 && bytes.back() == '\n' &&
                                                       bytes[bytes.size() - 2] == '\r'));
}

// Where the last line of `bytes` starts: past the last line end before it.
std::size_t LastLineStart(std::string_view bytes) {
    const std::size_t cr = bytes.rfind('\r');
    if (cr == std::string_view::npos) {
        return 0;
    }
    return cr + 1 < bytes.size() && bytes[cr + 1] == '\n' ? cr + 2 : cr + 1;
}

// The 1-based line number of line `index`.
qsizetype LineNumber(std::size_t index) {
    return static_cast<qsizetype>(index) + 1;
}

// The lines above the title line, the title line and where the lines after it begin.
struct TitleSearch {
    std::vector<std::string_view> head;
    std::string_view title_line;
    std::size_t samples_begin = 0;
};

// Finds the first title line of a file's bytes, looking at no line past the line limit.
ReadResult<TitleSearch> FindTitle(std::string_view bytes) {
    TitleSearch found;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (found.head.size() >= kMaxDataFileLines) {
            return DataFileError{DataFileFailure::TooManyLines, LineNumber(kMaxDataFileLines)};
        }
        const std::size_t cr = bytes.find('\r', pos);
        const std::size_t end = cr == std::string_view::npos ? bytes.size() : cr;
        const std::string_view line = bytes.substr(pos, end - pos);
        pos = end + 1;
        if (pos < bytes.size() && bytes[pos] == '\n') {
            ++pos;
        }
        if (IsTitleLine(line)) {
            found.title_line = line;
            found.samples_begin = std::min(pos, bytes.size());
            return found;
        }
        found.head.push_back(line);
    }
    return DataFileError{DataFileFailure::NoTitleLine, 0};
}

}  // namespace

ReadResult<ParsedColumns> ParseColumns(std::string_view title_line, std::string_view sample_bytes,
                                       std::size_t title_index,
                                       const std::function<void()>& every_1000_rows,
                                       std::size_t parts, PartThreads threads) {
    ParsedColumns out;
    std::vector<int> roles;
    const std::optional<DataFileFailure> title_failure = ReadTitleLine(title_line, out, roles);
    // A file that stops without a line end inside its last row keeps its whole samples: the cut
    // row is left out (it still counts as a line).
    std::string_view samples = sample_bytes;
    std::size_t cut_lines = 0;
    if (!title_failure && !samples.empty() && !LastLineEnded(samples)) {
        const std::size_t last = LastLineStart(samples);
        const auto title_fields =
            static_cast<std::size_t>(std::count(title_line.begin(), title_line.end(), ',')) + 1;
        if (IsCutLastRow(samples.substr(last), title_fields, roles)) {
            samples = samples.substr(0, last);
            cut_lines = 1;
        }
    }
    const SampleLineParts lines(samples, parts, threads);
    if (title_index + 1 + lines.LineCount() + cut_lines > kMaxDataFileLines) {
        return DataFileError{DataFileFailure::TooManyLines, LineNumber(kMaxDataFileLines)};
    }
    if (title_failure) {
        return DataFileError{*title_failure, LineNumber(title_index)};
    }
    const std::size_t row_count = lines.RowCount();
    if (row_count == 0) {
        return DataFileError{DataFileFailure::NoSampleLine, LineNumber(title_index)};
    }
    if (out.channels.size() > kMaxDataFileValues / row_count) {
        return DataFileError{DataFileFailure::TooManyValues, 0};
    }
    // Columns are made once, for the number of rows, and each part fills its own stretch.
    std::vector<std::vector<double>*> columns = {&out.dates};
    for (DataChannel& channel : out.channels) {
        columns.push_back(&channel.values);
    }
    lines.MakeColumns(columns);
    std::vector<double*> values;
    for (DataChannel& channel : out.channels) {
        values.push_back(channel.values.data());
    }
    if (const auto failure = lines.Read(roles, out.dates.data(), values, every_1000_rows)) {
        return DataFileError{failure->reason, LineNumber(title_index + 1 + failure->line)};
    }
    // The samples whose dates a window forces into order, named with their lines.
    out.forced_dates = FindForcedDates(out.dates);
    if (!out.forced_dates.empty()) {
        std::vector<std::size_t> rows;
        rows.reserve(2 * out.forced_dates.size());
        for (const ForcedDateRun& run : out.forced_dates) {
            rows.push_back(run.first);
            rows.push_back(run.last);
        }
        const std::vector<std::size_t> found = lines.LinesOfRows(rows);
        for (std::size_t k = 0; k < out.forced_dates.size(); ++k) {
            out.forced_dates[k].first_line = LineNumber(title_index + 1 + found[2 * k]);
            out.forced_dates[k].last_line = LineNumber(title_index + 1 + found[2 * k + 1]);
        }
    }
    return out;
}

HardStatus ParseInfoLines(const std::vector<std::string_view>& head_lines,
                          const std::vector<double>& dates, const QString& path) {
    using F = HardStatusField;
    HardStatus record;
    const std::vector<QByteArray>& read_labels = ReadLabelBytes();
    for (const std::string_view bytes : head_lines) {
        const bool may_be_read =
            std::any_of(read_labels.begin(), read_labels.end(),
                        [&](const QByteArray& label) { return ContainsText(bytes, label); });
        if (!may_be_read) {
            continue;
        }
        const QString line = Decode(bytes);
        const QStringView value = SecondField(line);
        switch (InfoCodeOf(line)) {
            case 0:
                record[F::RecognitionName] = FieldValue::Text(value.toString());
                break;
            case 3: {
                // "10秒" reads as 10; an interval too large to be a number is left unset.
                const double interval = LeadingNumber(value);
                if (std::isfinite(interval)) {
                    const bool whole =
                        std::trunc(interval) == interval && std::fabs(interval) < 1e15;
                    record[F::IntervalValue] =
                        whole ? FieldValue::Integer(static_cast<std::int64_t>(interval))
                              : FieldValue::Real(interval);
                    record[F::IntervalUnit] = FieldValue::Integer(IntervalUnitOf(line));
                }
                break;
            }
            case 5:
                record[F::ModelName] = FieldValue::Text(value.toString());
                break;
            case 6:
                record[F::FirmwareVersion] = FieldValue::Text(value.toString());
                break;
            default:
                break;  // the kind of data, dates and count are not read
        }
    }
    if (!dates.empty()) {
        record[F::FirstRecordTime] = FieldValue::DateTime(dates.front());
        record[F::LastRecordTime] = FieldValue::DateTime(dates.back());
    }
    record[F::RecordCount] = FieldValue::Integer(static_cast<std::int64_t>(dates.size()));
    record[F::DataFileName] = FieldValue::Text(FileNameOf(path));
    return record;
}

HardStatus ParseInfoLines(const TextLines& lines, std::size_t title_index,
                          const std::vector<double>& dates, const QString& path) {
    std::vector<std::string_view> head;
    for (std::size_t i = 0; i < title_index && i < lines.size(); ++i) {
        head.push_back(lines[i]);
    }
    return ParseInfoLines(head, dates, path);
}

const char* FailureKey(DataFileFailure reason) {
    switch (reason) {
        case DataFileFailure::NotReadable:
            return "not_readable";
        case DataFileFailure::TooLarge:
            return "too_large";
        case DataFileFailure::TooManyLines:
            return "too_many_lines";
        case DataFileFailure::Empty:
            return "empty";
        case DataFileFailure::NoTitleLine:
            return "no_title_line";
        case DataFileFailure::TooManyColumns:
            return "too_many_columns";
        case DataFileFailure::NoDateColumn:
            return "no_date_column";
        case DataFileFailure::NoValueColumn:
            return "no_value_column";
        case DataFileFailure::NoSampleLine:
            return "no_sample_line";
        case DataFileFailure::TooManyValues:
            return "too_many_values";
        case DataFileFailure::DateMissing:
            return "date_missing";
        case DataFileFailure::NotADate:
            return "not_a_date";
        case DataFileFailure::ValueNotFinite:
            return "value_not_finite";
    }
    return "";
}

QString DataFileFailureText(const DataFileError& error, int language) {
    QString cause = ReadFailureText(language, static_cast<int>(error.reason));
    switch (error.reason) {
        case DataFileFailure::TooLarge:
            cause = cause.arg(kMaxDataFileBytes >> 20);
            break;
        case DataFileFailure::TooManyLines:
            cause = cause.arg(kMaxDataFileLines);
            break;
        case DataFileFailure::TooManyColumns:
            cause = cause.arg(kMaxDataFileColumns);
            break;
        case DataFileFailure::TooManyValues:
            cause = cause.arg(kMaxDataFileValues);
            break;
        default:
            break;
    }
    return error.line > 0 ? FileLineText(language, error.line) + QStringLiteral(": ") + cause
                          : cause;
}

namespace {

DataFileResult ReadData(std::string_view all, const QString& path,
                        const std::function<void()>& every_1000_rows, std::size_t parts,
                        PartThreads threads) {
    if (all.size() > static_cast<std::size_t>(kMaxDataFileBytes)) {
        return DataFileError{DataFileFailure::TooLarge, 0};
    }
    if (all.empty()) {
        return DataFileError{DataFileFailure::Empty, 0};
    }
    const ReadResult<TitleSearch> title = FindTitle(all);
    if (!title) {
        return title.error();
    }
    ReadResult<ParsedColumns> columns =
        ParseColumns(title->title_line, all.substr(title->samples_begin), title->head.size(),
                     every_1000_rows, parts, threads);
    if (!columns) {
        return columns.error();
    }
    DataSet data;
    data.hard_stat = ParseInfoLines(title->head, columns->dates, path);
    data.channels = std::move(columns->channels);
    data.dates = std::move(columns->dates);
    data.date_title = std::move(columns->date_title);
    data.forced_dates = std::move(columns->forced_dates);
    data.data_form_type = kFileData;
    return data;
}

}  // namespace

DataFileResult ReadDataFileBytes(const QByteArray& bytes, const QString& path,
                                 const std::function<void()>& every_1000_rows, std::size_t parts,
                                 PartThreads threads) {
    return ReadData(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                    path, every_1000_rows, parts, threads);
}

DataFileResult ReadDataFile(const QString& path, const std::function<void()>& every_1000_rows) {
    const ReadResult<FileBytes> bytes = ReadFileBytes(path);
    if (!bytes) {
        return bytes.error();
    }
    return ReadData(bytes->View(), path, every_1000_rows, kAnyPartCount, PartThreads::kOwn);
}
