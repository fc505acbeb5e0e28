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

// The code-page-932 bytes of the number and date titles of each language. A line whose bytes do
// not hold both titles of some language cannot be a title line, so most lines are never decoded.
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

bool Contains(std::string_view haystack, const QByteArray& needle) {
    return haystack.find(
               std::string_view(needle.constData(), static_cast<std::size_t>(needle.size()))) !=
           std::string_view::npos;
}

QString Decode(std::string_view bytes) {
    return DecodeShiftJis(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// The fields of a line split at every comma.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (true) {
        const std::size_t comma = line.find(',', pos);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(pos));
            return fields;
        }
        fields.push_back(line.substr(pos, comma - pos));
        pos = comma + 1;
    }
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

std::optional<std::size_t> FindTitleLine(const TextLines& lines) {
    const std::vector<TitleBytes>& titles = TitleLineBytes();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const bool may_be_title = std::any_of(titles.begin(), titles.end(), [&](const auto& t) {
            return Contains(line, t.number) && Contains(line, t.date);
        });
        // The bytes can match across character boundaries, so the decoded text decides.
        if (may_be_title && IsTitleLine(lines.Text(i))) {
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

std::optional<ParsedColumns> ParseColumns(const TextLines& lines, std::size_t title_index,
                                          const std::function<void()>& every_1000_rows) {
    if (title_index >= lines.size()) {
        return std::nullopt;
    }
    const std::vector<std::string_view> titles = SplitFields(lines[title_index]);
    ParsedColumns out;
    std::vector<int> roles(titles.size(), kIgnoredField);
    std::optional<std::size_t> date_column;
    for (std::size_t j = 0; j < titles.size(); ++j) {
        const QString title = Decode(titles[j]);
        const int code = ColumnCodeOf(title).value_or(kKindNumber);
        if (code == kKindDate) {
            if (date_column) {
                roles[*date_column] = kIgnoredField;  // the last date column is the one used
            }
            date_column = j;
            roles[j] = kDateField;
            out.date_title = title;
        } else if (IsValueKind(code)) {
            roles[j] = static_cast<int>(out.channels.size());
            out.channels.push_back({code, {}});
        }
    }
    if (!date_column || out.channels.empty()) {
        return std::nullopt;
    }
    // Fields past the last used column are never looked at.
    std::size_t used_fields = 0;
    for (std::size_t j = 0; j < roles.size(); ++j) {
        if (roles[j] != kIgnoredField) {
            used_fields = j + 1;
        }
    }

    // Columns are made once, for the number of sample lines.
    std::size_t row_count = 0;
    for (std::size_t r = title_index + 1; r < lines.size(); ++r) {
        row_count += lines[r].empty() ? 0 : 1;
    }
    if (row_count == 0) {
        return std::nullopt;
    }
    out.dates.reserve(row_count);
    for (DataChannel& channel : out.channels) {
        channel.values.reserve(row_count);
    }

    for (std::size_t r = title_index + 1; r < lines.size(); ++r) {
        if (every_1000_rows && (r - title_index) % 1000 == 0) {
            every_1000_rows();
        }
        const std::string_view line = lines[r];
        if (line.empty()) {
            continue;
        }
        // A missing value cell reads as 0; a missing date cell fails the read.
        for (DataChannel& channel : out.channels) {
            channel.values.push_back(0.0);
        }
        bool has_date = false;
        std::size_t pos = 0;
        for (std::size_t j = 0; j < used_fields; ++j) {
            const std::size_t comma = line.find(',', pos);
            const std::string_view cell =
                line.substr(pos, comma == std::string_view::npos ? line.size() - pos : comma - pos);
            const int role = roles[j];
            if (role == kDateField) {
                const std::optional<double> date = ParseGeneralDateText(cell);
                if (!date) {
                    return std::nullopt;
                }
                out.dates.push_back(*date);
                has_date = true;
            } else if (role >= 0) {
                const double value = LeadingNumber(cell);
                if (!std::isfinite(value)) {
                    return std::nullopt;
                }
                out.channels[static_cast<std::size_t>(role)].values.back() = value;
            }
            if (comma == std::string_view::npos) {
                break;
            }
            pos = comma + 1;
        }
        if (!has_date) {
            return std::nullopt;
        }
    }
    return out;
}

HardStatus ParseInfoLines(const TextLines& lines, std::size_t title_index,
                          const std::vector<double>& dates, const QString& path) {
    using F = HardStatusField;
    HardStatus record;
    for (std::size_t i = 0; i < title_index && i < lines.size(); ++i) {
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

std::optional<DataSet> ReadDataFile(const QString& path,
                                    const std::function<void()>& every_1000_rows) {
    const std::optional<TextLines> lines = ReadTextLines(path);
    if (!lines || lines->empty()) {
        return std::nullopt;
    }
    const std::optional<std::size_t> title = FindTitleLine(*lines);
    if (!title) {
        return std::nullopt;
    }
    std::optional<ParsedColumns> columns = ParseColumns(*lines, *title, every_1000_rows);
    if (!columns) {
        return std::nullopt;
    }
    DataSet data;
    data.hard_stat = ParseInfoLines(*lines, *title, columns->dates, path);
    data.channels = std::move(columns->channels);
    data.dates = std::move(columns->dates);
    data.date_title = std::move(columns->date_title);
    data.data_form_type = kFileData;
    return data;
}
