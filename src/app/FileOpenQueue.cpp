#include "app/FileOpenQueue.h"

#include <QTimer>
#include <utility>

#include "app/ApplicationStatus.h"
#include "datafile/DataFileFlow.h"

FileOpenQueue::FileOpenQueue(ApplicationStatus& status, std::function<void(DataSet)> open_window)
    : status_(status), open_window_(std::move(open_window)) {
    // Opened on the next turn of the event loop, once whoever closed the progress display (a
    // download filling its window) has finished.
    QObject::connect(&status_, &ApplicationStatus::ProgressClosed, &context_, [this] {
        if (!pending_.isEmpty()) {
            QTimer::singleShot(0, &context_, [this] { Open(QStringList()); });
        }
    });
}

void FileOpenQueue::Open(const QStringList& paths) {
    pending_ << paths;
    if (pending_.isEmpty() || status_.ProgressShown()) {
        return;
    }
    const QStringList files = std::exchange(pending_, QStringList());
    status_.StartProgress(ProtocolHost::kFileFillProgress);
    OpenDataFiles(files, open_window_);
    status_.EndProgress();
}
