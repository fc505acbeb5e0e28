// Plain real-time window: a real-time measurement shown by its caption and sample count while it
// runs. It stands in the main window until the real-time data window takes its place.
#pragma once

#include <QString>
#include <QWidget>

#include "common/DataSet.h"
#include "dataview/RealTimeRecorder.h"

class QLabel;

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
