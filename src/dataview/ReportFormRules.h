// ReportFormRules: what the report dialog shows and what it takes from the user, without the
// dialog. One row per channel with its upper and lower limit as the user typed them, the
// activation energy for the mean kinetic temperature, and the title. A downloaded data set fills
// the limits in from its logger's alarms; a file leaves them empty.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "common/DataSet.h"
#include "dataview/RecordAnalysis.h"

namespace ReportFormRules {

struct Row {
    int kind = 0;   // the channel's value kind
    QString label;  // the channel's column title ("温度[℃]")
    QString upper;  // as typed; empty: not checked
    QString lower;
};

struct Form {
    std::vector<Row> rows;  // one per channel of the data set, in order
    QString activation_energy;
    QString title;
};

// The field a problem was found in: a row's upper or lower limit, or the activation energy.
enum class Field { kUpper, kLower, kActivationEnergy };

struct Problem {
    Field field = Field::kUpper;
    int row = 0;   // the channel, for a limit
    QString text;  // what the user is told
};

// The form as the dialog opens for `data`: the limits the logger reported at the read (a
// download), otherwise empty; the default activation energy; an empty title.
Form InitialForm(const DataSet& data);

// A number as the user may type it: half-width or full-width digits, sign and point, spaces
// around it. nullopt for anything else, and for a value that is not finite.
std::optional<double> ReadNumber(const QString& text);

// A number as the form shows it: the shortest text that reads back as the same value.
QString NumberText(double value);

// The limits of each channel and the activation energy for the analysis, or the first field
// (in the form's order) that does not read, lies outside what the logger measures for the
// channel's kind, or is an upper limit below its lower one (the two may be equal: a single value
// then counts every other one as out of limits).
struct Reading {
    std::vector<ChannelLimits> limits;
    std::optional<Problem> problem;
};
Reading Read(const Form& form);

// The limit values to draw on each channel's graph now: those of its fields that read, upper
// first. A field that does not read yet draws nothing; the others still do.
std::vector<std::vector<double>> LimitLines(const Form& form);

}  // namespace ReportFormRules
