#include "app/FileOpenQueue.h"

#include <QTimer>
#include <utility>

#include "app/ProgressLogic.h"
#include "datafile/DataFileFlow.h"
#include "protocol/ProtocolHost.h"

FileOpenQueue::FileOpenQueue(ProgressLogic& progress, std::function<void(DataSet)> open_window)
    : progress_(progress), open_window_(std::move(open_window)) {
    // Opened on the next turn of the event loop, once whoever closed the progress display (a
    // download filling its window) has finished.
    QObject::connect(&progress_, &ProgressLogic::ProgressClosed, &context_, [this] {
        if (!pending_.isEmpty()) {
            QTimer::singleShot(0, &context_, [this] { Open(QStringList()); });
        }
    });
}

void FileOpenQueue::Open(const QStringList& paths) {
    pending_ << paths;
    if (pending_.isEmpty() || progress_.ProgressShown()) {
        return;
    }
    const QStringList files = std::exchange(pending_, QStringList());
    progress_.StartProgress(ProtocolHost::kFileFillProgress);
    OpenDataFiles(files, open_window_);
    progress_.EndProgress();
}
