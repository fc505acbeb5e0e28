// The data windows the core reaches: the one running a real-time measurement (RealDataForm) and
// the one whose data set is being filled (FillingDataForm).
#pragma once

#include <QString>
#include <vector>

#include "common/DataSet.h"

class RealTimeWindow {
  public:
    virtual ~RealTimeWindow() = default;
    // The first sample of a run: a whole data set of one sample.
    virtual void AllDataSet(const DataSet& data) = 0;
    // Every later sample: one value per channel (kind and value) and the sample's date.
    virtual void OneDataSet(const std::vector<DataChannel>& sample, double date) = 0;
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
