// What a data window makes of its data set, without the window: dates kept in the date domain
// and non-decreasing, the information copy's first/last dates and count, the caption, the
// default file name, and the samples whose dates were forced into order said in words. The
// statistics of a channel are in ChannelStatistics.h.
#pragma once

#include <QString>
#include <cstddef>
#include <vector>

#include "common/DataSet.h"

// Each date below 0 becomes 0 and above the domain end (kDateDomainEnd) the domain end; then a
// date smaller than the largest before it becomes that date.
void ClampDates(std::vector<double>& dates);

// The data set as a data window holds it: dates clamped, the information copy's first and last
// record time and record count taken from the samples. The samples whose dates the clamp moved
// are kept in forced_dates: those the data set names already (a file's reader names them with
// their lines), else those found here.
DataSet WindowDataSet(DataSet data);

// "ダウンロードデータ - 識別番号:0012 先頭記録日時:2019/01/11 10:00:00" for downloaded and
// real-time data; "ファイルデータ - "name.csv"" for file data.
QString DataCaption(int data_form_type, const HardStatus& info);

// The name proposed for saving: recognition name, "_", first sample date as yymmdd_hhnnss.
QString DefaultFileName(const HardStatus& info);

// The samples whose dates were forced into order, in a language (Language as int): "91 samples
// were dated before an earlier sample … : samples 12–102 (lines 22–112), sample 200 (line 210)
// and 3 more", the first `listed` runs named with their sample numbers (from 1) and lines, the
// rest counted. Empty when there is none.
QString ForcedDatesText(const std::vector<ForcedDateRun>& runs, int language,
                        std::size_t listed = 3);
// The runs alone, as ForcedDatesText lists them.
QString ForcedDateRunsText(const std::vector<ForcedDateRun>& runs, int language,
                           std::size_t listed = 3);
