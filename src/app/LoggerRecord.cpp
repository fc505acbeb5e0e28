// The published logger information.
#include "app/LoggerRecord.h"

void LoggerRecord::Publish(const HardStatus& record) {
    published_ = record;
    Q_EMIT LoggerStateChanged();
    Q_EMIT HardStatusPublished(published_);
}
