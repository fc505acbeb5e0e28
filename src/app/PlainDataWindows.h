// Plain data windows: a data set shown by its caption and sample count, and a real-time
// measurement shown the same way while it runs. They stand in the main window until the data
// window with its graphs and list takes their place.
#pragma once

#include <QString>
#include <QWidget>

#include "common/DataSet.h"
#include "dataview/RealTimeRecorder.h"

class QLabel;

class PlainDataWindow final : public QWidget {
    Q_OBJECT

  public:
    // The data set as a data window keeps it (dates in their domain, information copy updated).
    explicit PlainDataWindow(const DataSet& data_set, QWidget* parent = nullptr);

    const DataSet& Data() const { return data_; }
    QSize sizeHint() const override;

  private:
    DataSet data_;
};

class PlainRealTimeWindow final : public QWidget {
    Q_OBJECT

  public:
    // host: what the recorder asks for measurements (the application state).
    explicit PlainRealTimeWindow(MeasurementRequester& host, QWidget* parent = nullptr);

    // Starts the measurement at an interval such as "10秒" or "5分".
    void Start(const QString& interval_text);
    RealTimeRecorder& Recorder() { return recorder_; }
    QLabel* CountLabel() const { return count_label_; }
    QSize sizeHint() const override;

  protected:
    // Closing the window ends the measurement.
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowSamples();

    RealTimeRecorder recorder_;
    QLabel* caption_label_;
    QLabel* count_label_;
    bool captioned_ = false;
};
