// LoggerRecord: the published copy of the logger's information and the recording settings on
// their way to the logger, both held by value, and the news that what the logger's state shows
// has changed.
#pragma once

#include <QObject>

#include "common/HardStatus.h"

class LoggerRecord final : public QObject {
    Q_OBJECT

  public:
    // Stores a new published copy and announces it: first that the shown state changed, then
    // the record itself.
    void Publish(const HardStatus& record);
    HardStatus GetHardStatus() const { return published_; }

    void SetRecordSettings(const HardStatus& record) { record_settings_ = record; }
    HardStatus GetRecordSettings() const { return record_settings_; }

    // What the logger's state shows changed without a new record (the logger left, a real-time
    // run began or ended).
    void AnnounceStateChanged() { Q_EMIT LoggerStateChanged(); }

  Q_SIGNALS:
    // The operation panel (or the status bar) shows the logger's state again.
    void LoggerStateChanged();
    // A new copy of the logger information was published.
    void HardStatusPublished(const HardStatus& record);

  private:
    HardStatus published_;
    HardStatus record_settings_;
};
