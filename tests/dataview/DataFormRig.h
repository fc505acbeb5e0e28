// A data window without a main window, over an application state with a fake port: the rig of
// the data window's tests, and data sets as the download makes them.
#pragma once

#include <gtest/gtest.h>

#include <QPointer>
#include <QTemporaryDir>
#include <cmath>
#include <vector>

#include "app/ApplicationStatus.h"
#include "common/DayNumber.h"
#include "common/Identity.h"
#include "dataview/DataForm.h"
#include "dataview/GraphPicture.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/SettingsStore.h"
#include "support/FakeSerialPort.h"
#include "support/RecordingFrontend.h"
#include "text/LangageSet.h"

inline const double kStart = DayNumberFromParts(2019, 1, 11, 9, 5, 3);
// One second as a fraction of a day, since dates are day numbers: ten samples apart is 10 *
// kSecond.
inline constexpr double kSecond = 1.0 / 86400;

// A data set as the download makes it: temperature, humidity and dew point every 10 s.
inline DataSet Downloaded(std::size_t samples, const QString& name = QStringLiteral("0012")) {
    // Downloaded(3) gives dates kStart, +10 s and +20 s, marks {1, 0, 0}, and three channels of
    // three values each.
    DataSet data;
    data.data_form_type = kDownloadedData;
    data.channels = {{kKindTemperatureC, {}}, {kKindHumidity, {}}, {kKindDewPointC, {}}};
    for (std::size_t i = 0; i < samples; ++i) {
        const double x = static_cast<double>(i);
        data.dates.push_back(kStart + 10 * x * kSecond);
        data.channels[0].values.push_back(21.5 + std::sin(x / 50));
        data.channels[1].values.push_back(55.0 - 5 * std::cos(x / 70));
        data.channels[2].values.push_back(12.0 + std::sin(x / 60));
    }
    data.marks.assign(samples, 0);
    // An empty set has no first mark to set.
    if (samples > 0) {
        data.marks[0] = 1;
    }
    HardStatus& info = data.hard_stat;
    info[HardStatusField::RecognitionName] = FieldValue::Text(name);
    info[HardStatusField::ModelName] = FieldValue::Text(QStringLiteral("VRN10-TH"));
    info[HardStatusField::FirmwareVersion] = FieldValue::Text(QStringLiteral("1.05"));
    info[HardStatusField::IntervalValue] = FieldValue::Integer(10);
    info[HardStatusField::IntervalUnit] = FieldValue::Integer(0);
    return data;
}

// The destructor body runs before the members are destroyed, so every window is deleted while
// status_ and settings_ still exist.
class DataFormTest : public testing::Test {
  protected:
    DataFormTest() { frontend_.Listen(status_); }
    ~DataFormTest() override {
        // A window already deleted, for instance by closing, leaves a null QPointer, and deleting
        // null does nothing.
        for (const QPointer<DataForm>& form : forms_) {
            delete form.data();
        }
    }

    // A window of its own (no main window), filled with the data set.
    DataForm* Open(const DataSet& data) {
        auto* form = new DataForm(DataFormPartsOf(status_, frontend_), settings_);
        forms_.push_back(form);
        // The stub save flow counts runs, notes how many samples it was handed, reports a fixed
        // path and returns save_result_. Tests set save_result_ before closing to pick success or
        // failure.
        form->SetSaveFlow([this](QWidget*, SettingsStore&, const DataSet& saved, QString* path) {
            ++saves_;
            saved_count_ = saved.SampleCount();
            *path = QStringLiteral("/tmp/saved.csv");
            return save_result_;
        });
        form->AllDataSet(data);
        return form;
    }
    QString Stored(const char* key) const { return settings_.Read(AppTitle(), "DataForm", key); }

    // Member order matters: dir_ comes before settings_ and ftdi_, which take paths inside it.
    // status_ comes after everything it is built from, so those are built before it and outlive
    // it.
    QTemporaryDir dir_;
    SettingsStore settings_{dir_.filePath("config")};
    ManualClock clock_{0, 25};
    FakeSerialPort port_;
    Ftd2xxSimulated ftdi_{dir_.filePath("bus")};
    RecordingFrontend frontend_;
    ApplicationStatus status_{settings_, clock_, frontend_, port_, ftdi_};
    // Held as QPointer so the destructor skips windows that closed and deleted themselves.
    std::vector<QPointer<DataForm>> forms_;
    int saves_ = 0;
    std::size_t saved_count_ = 0;
    bool save_result_ = true;
};
