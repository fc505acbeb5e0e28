// Why an output could not be written, in words: the catalogue's texts for OutputProblem, and a
// failure message with its reason ("ファイル保存できませんでした（ディスクがいっぱいです）").
#pragma once

#include <QString>

#include "common/OutputProblem.h"

// The reason in the given language (the current one when none is given); Other gives the
// system's words for the error number.
QString OutputProblemText(int language, OutputProblem problem, int error_number = 0);
QString OutputProblemText(OutputProblem problem, int error_number = 0);

// "failure（reason）" in Japanese, "failure: reason" in English; the failure alone when the
// reason is empty.
QString FailureWithReason(int language, const QString& failure, const QString& reason);
QString FailureWithReason(const QString& failure, const QString& reason);
