// The data windows the core reaches: the one running a real-time measurement (RealDataForm) and
// the one whose data set is being filled (FillingDataForm).
#pragma once

#include <QString>

class RealTimeWindow {
  public:
    virtual ~RealTimeWindow() = default;
    // Ends the real-time measurement.
    virtual void RealEnd() = 0;
};

class DataFillingWindow {
  public:
    virtual ~DataFillingWindow() = default;
    virtual QString Caption() const = 0;
    // Percent 0..100 of the samples already put into the window.
    virtual double DataSettingProgressRatio() const = 0;
};
