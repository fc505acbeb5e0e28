// What the progress window draws for a rate in percent: the percent text, how much of the bar
// is filled, and the message as display lines.
#pragma once

#include <QString>

// The rate as a whole number, rounded, followed by "%": 37.6 gives "38%", 0.4 gives "0%".
QString ProgressPercentText(double rate);

// The filled part of the bar as a fraction of its width: nothing below 1 % (nor for a rate that
// is not a number), the rate up to the full bar otherwise.
double ProgressBarFill(double rate);

// The message with its CR LF line ends as single line breaks, the way a label breaks lines.
QString ProgressMessageLines(const QString& message);
