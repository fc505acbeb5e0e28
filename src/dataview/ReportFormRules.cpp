// The report dialog's rules: the form's first contents and reading what the user typed.
#include "dataview/ReportFormRules.h"

#include <QLocale>
#include <cmath>

#include "protocol/LoggerRanges.h"
#include "text/LangageSet.h"

namespace ReportFormRules {

namespace {

constexpr int kUpperLabel = 262;
constexpr int kLowerLabel = 263;
constexpr int kNotANumberText = 269;
constexpr int kActivationEnergyText = 270;
constexpr int kFieldOfChannelText = 274;

QString LimitText(const std::optional<double>& limit) {
    // An absent limit shows as an empty field, which ReadLimit reads back as no limit.
    return limit ? NumberText(*limit) : QString();
}

// Reads one limit field into `limit`; false when it holds text that is not a number.
bool ReadLimit(const QString& text, std::optional<double>& limit) {
    // A blank or whitespace-only field means no limit and still reads; otherwise a text that does
    // not read leaves `limit` empty and returns false.
    if (text.trimmed().isEmpty()) {
        limit.reset();
        return true;
    }
    limit = ReadNumber(text);
    return limit.has_value();
}

// "温度[℃]の上限"
QString FieldName(const Row& row, Field field) {
    const int label = field == Field::kUpper ? kUpperLabel : kLowerLabel;
    return MessageText(kFieldOfChannelText).arg(row.label, MessageText(label));
}

// `row` is always an index Read took from form.rows, so the lookup stays in range.
Problem LimitProblem(const Form& form, int row, Field field) {
    const QString name = FieldName(form.rows[static_cast<std::size_t>(row)], field);
    return Problem{field, row, MessageText(kNotANumberText).arg(name)};
}

// A pair that reads but cannot be meant: a limit outside the kind's range, or the upper below
// the lower.
std::optional<Problem> PairProblem(const Row& row, int index, const ChannelLimits& limits) {
    const std::optional<LoggerRanges::Range> range = LoggerRanges::RangeOf(row.kind);
    // A kind without a measuring range gets no pair check: any two numbers that read are taken,
    // even an upper below the lower.
    if (!range) {
        return std::nullopt;
    }
    // Builds "field name value" for each side of the upper-below-lower message.
    const auto named = [&](Field field, double value) {
        return FieldName(row, field) + QStringLiteral(" ") + LoggerRanges::ValueText(value);
    };
    // The problem points at the field to change: the upper for an upper outside the range or below
    // the lower, the lower for a lower outside the range.
    switch (LoggerRanges::CheckPair(*range, limits.upper, limits.lower)) {
        case LoggerRanges::PairFault::UpperOutside:
            return Problem{Field::kUpper, index,
                           LoggerRanges::OutsideText(FieldName(row, Field::kUpper), *range, {})};
        case LoggerRanges::PairFault::LowerOutside:
            return Problem{Field::kLower, index,
                           LoggerRanges::OutsideText(FieldName(row, Field::kLower), *range, {})};
        case LoggerRanges::PairFault::UpperBelowLower:
            return Problem{Field::kUpper, index,
                           LoggerRanges::BelowText(named(Field::kUpper, *limits.upper),
                                                   named(Field::kLower, *limits.lower), 0, {})};
        case LoggerRanges::PairFault::None:
            break;
    }
    return std::nullopt;
}

}  // namespace

Form InitialForm(const DataSet& data) {
    const std::vector<ChannelLimits> logger = LoggerLimits(data);
    Form form;
    for (std::size_t c = 0; c < data.channels.size(); ++c) {
        Row row;
        row.kind = data.channels[c].kind;
        row.label = ColumnTitle(data.channels[c].kind);
        // LoggerLimits may give fewer entries than there are channels (none for a file), and those
        // rows stay blank.
        if (c < logger.size()) {
            row.upper = LimitText(logger[c].upper);
            row.lower = LimitText(logger[c].lower);
        }
        form.rows.push_back(row);
    }
    form.activation_energy = NumberText(kDefaultActivationEnergy);
    return form;
}

std::optional<double> ReadNumber(const QString& text) {
    // Full-width digits, signs and points become their half-width forms; a minus sign typed as
    // U+2212 reads as one too.
    QString plain = text.normalized(QString::NormalizationForm_KC).trimmed();
    // NFKC turns full-width digits, signs and points into half-width ones, so "－１２．５" becomes
    // "-12.5"; U+2212 is not changed by it and is replaced here.
    plain.replace(QChar(0x2212), QLatin1Char('-'));
    if (plain.isEmpty()) {
        return std::nullopt;
    }
    for (const QChar ch : plain) {
        if (!(ch.isDigit() || ch == u'.' || ch == u'-' || ch == u'+' || ch == u'e' || ch == u'E')) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const double value = plain.toDouble(&ok);
    // A text that passes the filter can still fail: "1-2" does not parse, and "1e400" does not
    // give a finite value.
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

QString NumberText(double value) {
    // The shortest text that reads back exactly, such as "83.144"; it uses only characters
    // ReadNumber accepts.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Rows are checked in order, upper, then lower, then the pair, and the first problem ends the
// reading with no limits; the energy is checked only after every row reads.
Reading Read(const Form& form) {
    Reading reading;
    for (std::size_t c = 0; c < form.rows.size(); ++c) {
        ChannelLimits limits;
        const int row = static_cast<int>(c);
        if (!ReadLimit(form.rows[c].upper, limits.upper)) {
            return Reading{{}, LimitProblem(form, row, Field::kUpper)};
        }
        if (!ReadLimit(form.rows[c].lower, limits.lower)) {
            return Reading{{}, LimitProblem(form, row, Field::kLower)};
        }
        if (auto problem = PairProblem(form.rows[c], row, limits)) {
            return Reading{{}, std::move(problem)};
        }
        reading.limits.push_back(limits);
    }
    const std::optional<double> energy = ReadNumber(form.activation_energy);
    // Zero or a negative energy is refused, since the MKT needs a positive one.
    if (!energy || *energy <= 0) {
        return Reading{{},
                       Problem{Field::kActivationEnergy, 0, MessageText(kActivationEnergyText)}};
    }
    // The one energy is copied into every channel's limits.
    for (ChannelLimits& limits : reading.limits) {
        limits.activation_energy = *energy;
    }
    return reading;
}

// Each field is read on its own, with no pair or range check: an upper of "30" and a lower of "3x"
// draw only 30, and an upper below the lower still draws both.
std::vector<std::vector<double>> LimitLines(const Form& form) {
    std::vector<std::vector<double>> lines(form.rows.size());
    for (std::size_t c = 0; c < form.rows.size(); ++c) {
        for (const QString* text : {&form.rows[c].upper, &form.rows[c].lower}) {
            if (const auto value = ReadNumber(*text)) {
                lines[c].push_back(*value);
            }
        }
    }
    return lines;
}

}  // namespace ReportFormRules
