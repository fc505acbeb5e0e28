// RealTimeWindow: the data window that runs a real-time measurement (RealDataForm), as the
// protocol and the device watch reach it; and MeasurementRequester, what a real-time recorder
// needs of the application to run its measurement.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "common/DataSet.h"

class Clock;

class RealTimeWindow {
  public:
    virtual ~RealTimeWindow() = default;
    // The first sample of a run: a whole data set of one sample.
    virtual void AllDataSet(const DataSet& data) = 0;
    // Every later sample: one value per channel (kind and value) and the sample's date.
    virtual void OneDataSet(const std::vector<DataChannel>& sample, double date) = 0;
    // Ends the real-time measurement.
    virtual void RealEnd() = 0;
    // A measurement failed (why: "TimeOut", "ComPortError" or the communication error's text).
    // True when the run takes it as a gap and asks again later: the protocol then says nothing
    // and ends nothing. False (as a window does) when the failure is to end the run as any failed
    // operation does.
    virtual bool RideOutFailedMeasurement(const QString& why) {
        static_cast<void>(why);
        return false;
    }
};

class MeasurementRequester {
  public:
    virtual ~MeasurementRequester() = default;
    // The window that measures now (it becomes RealDataForm), or none.
    virtual void SetRealDataForm(RealTimeWindow* window) = 0;
    virtual RealTimeWindow* RealDataForm() const = 0;
    // Asks the logger for one measurement: the first of a run, or the next.
    virtual void RequestMeasurement(bool first) = 0;
    // Ends the exchange with the logger (the port is closed) when the run ends.
    virtual void EndMeasurements() = 0;
    // Tells whatever shows the logger's state that a run began or ended.
    virtual void RealTimeStateChanged() = 0;
    // The message that the run stops at its limit.
    virtual void ShowLimitReached() = 0;
    virtual Clock& GetClock() = 0;
};
