// DataFillingWindow: the data window whose data set is being filled (FillingDataForm), as the
// progress logic reads it.
#pragma once

#include <QString>

class DataFillingWindow {
  public:
    virtual ~DataFillingWindow() = default;
    virtual QString Caption() const = 0;
    // Percent 0..100 of the samples already put into the window.
    virtual double DataSettingProgressRatio() const = 0;
};
