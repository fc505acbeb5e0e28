// The data file reader: title line, column and head-line names, sample columns and the
// information record.
#include "datafile/DataFileReader.h"
#include "platform/HugePages.h"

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

// What a field of a sample line is used for.
constexpr int kIgnoredField = -2;
constexpr int kDateField = -1;  // other roles are the index of a value column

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

// Whether every cell of a line is empty or blank (",,,," from a spreadsheet, or an empty line):
// such a row holds no sample and is skipped.
bool IsBlankRow(std::string_view line) {
    return line.find_first_not_of(" \t,") == std::string_view::npos;
}

// Adds the date and the values of one non-empty sample line. The failure when its date cell is
// missing, blank or not a date, or a value is not finite.
std::optional<DataFileFailure> ReadSampleLine(std::string_view line, const std::vector<int>& roles,
                                              ParsedColumns& out) {
    // A missing value cell reads as 0.
    for (DataChannel& channel : out.channels) {
        channel.values.push_back(0.0);
    }
    bool has_date = false;
    std::size_t pos = 0;
    for (const int role : roles) {
        const std::size_t comma = line.find(',', pos);
        const std::string_view cell =
            line.substr(pos, comma == std::string_view::npos ? line.size() - pos : comma - pos);
        if (role == kDateField) {
            const std::optional<double> date = ParseGeneralDateText(cell);
            if (!date) {
                return IsBlankRow(cell) ? DataFileFailure::DateMissing : DataFileFailure::NotADate;
            }
            out.dates.push_back(*date);
            has_date = true;
        } else if (role >= 0) {
            const double value = LeadingNumber(cell);
            if (!std::isfinite(value)) {
                return DataFileFailure::ValueNotFinite;
            }
            out.channels[static_cast<std::size_t>(role)].values.back() = value;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        pos = comma + 1;
    }
    return has_date ? std::nullopt : std::optional(DataFileFailure::DateMissing);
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

// One past the last sample line: the end of the file, or the line before it when the file stops
// without a line end inside its last row (a file cut short while it was written keeps its whole
// samples).
std::size_t SampleLinesEnd(const TextLines& lines, std::size_t title_index,
                           const std::vector<int>& roles) {
    std::size_t end = lines.size();
    if (end > title_index + 1 && !lines.LastLineEnded()) {
        const std::string_view title_line = lines[title_index];
        const auto title_fields =
            static_cast<std::size_t>(std::count(title_line.begin(), title_line.end(), ',')) + 1;
        if (IsCutLastRow(lines[end - 1], title_fields, roles)) {
            --end;
        }
    }
    return end;
}

// The 1-based line number of line `index`.
qsizetype LineNumber(std::size_t index) {
    return static_cast<qsizetype>(index) + 1;
}

}  // namespace

ReadResult<ParsedColumns> ParseColumns(const TextLines& lines, std::size_t title_index,
                                       const std::function<void()>& every_1000_rows) {
    if (title_index >= lines.size()) {
        return DataFileError{DataFileFailure::NoTitleLine, 0};
    }
    ParsedColumns out;
    std::vector<int> roles;
    if (const auto failure = ReadTitleLine(lines[title_index], out, roles)) {
        return DataFileError{*failure, LineNumber(title_index)};
    }
    const std::size_t end = SampleLinesEnd(lines, title_index, roles);
    // Columns are made once, for the number of sample lines.
    std::size_t row_count = 0;
    for (std::size_t r = title_index + 1; r < end; ++r) {
        row_count += IsBlankRow(lines[r]) ? 0 : 1;
    }
    if (row_count == 0) {
        return DataFileError{DataFileFailure::NoSampleLine, LineNumber(title_index)};
    }
    if (out.channels.size() > kMaxDataFileValues / row_count) {
        return DataFileError{DataFileFailure::TooManyValues, 0};
    }
    out.dates.reserve(row_count);
    AdviseHugePages(out.dates.data(), row_count * sizeof(double));
    for (DataChannel& channel : out.channels) {
        channel.values.reserve(row_count);
        AdviseHugePages(channel.values.data(), row_count * sizeof(double));
    }
    for (std::size_t r = title_index + 1; r < end; ++r) {
        if (every_1000_rows && (r - title_index) % 1000 == 0) {
            every_1000_rows();
        }
        // Empty lines and rows of empty cells are skipped: they are not samples.
        if (IsBlankRow(lines[r])) {
            continue;
        }
        if (const auto failure = ReadSampleLine(lines[r], roles, out)) {
            return DataFileError{*failure, LineNumber(r)};
        }
    }
    return out;
}

HardStatus ParseInfoLines(const TextLines& lines, std::size_t title_index,
                          const std::vector<double>& dates, const QString& path) {
    using F = HardStatusField;
    HardStatus record;
    const std::vector<QByteArray>& read_labels = ReadLabelBytes();
    for (std::size_t i = 0; i < title_index && i < lines.size(); ++i) {
        const bool may_be_read =
            std::any_of(read_labels.begin(), read_labels.end(),
                        [&](const QByteArray& label) { return ContainsText(lines[i], label); });
        if (!may_be_read) {
            continue;
        }
        const QString line = lines.Text(i);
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

DataFileResult ReadDataFile(const QString& path, const std::function<void()>& every_1000_rows) {
    ReadResult<TextLines> lines = ReadTextLines(path);
    if (!lines) {
        return lines.error();
    }
    if (lines->empty()) {
        return DataFileError{DataFileFailure::Empty, 0};
    }
    const std::optional<std::size_t> title = FindTitleLine(*lines);
    if (!title) {
        return DataFileError{DataFileFailure::NoTitleLine, 0};
    }
    ReadResult<ParsedColumns> columns = ParseColumns(*lines, *title, every_1000_rows);
    if (!columns) {
        return columns.error();
    }
    DataSet data;
    data.hard_stat = ParseInfoLines(*lines, *title, columns->dates, path);
    data.channels = std::move(columns->channels);
    data.dates = std::move(columns->dates);
    data.date_title = std::move(columns->date_title);
    data.data_form_type = kFileData;
    return data;
}
