// The queue of data files to open: see FileOpenQueue.h.
#include "app/FileOpenQueue.h"

#include <QTimer>
#include <QWidget>
#include <utility>

#include "app/ProgressLogic.h"
#include "protocol/ProtocolHost.h"

FileOpenQueue::FileOpenQueue(ProgressLogic& progress, std::function<void(DataSet)> open_window,
                             QWidget* message_parent)
    : progress_(progress), open_window_(std::move(open_window)), message_parent_(message_parent) {
    // Opened on the next turn of the event loop, once whoever closed the progress display (a
    // download filling its window) has finished.
    QObject::connect(&progress_, &ProgressLogic::ProgressClosed, &context_, [this] {
        if (!pending_.empty()) {
            QTimer::singleShot(0, &context_, [this] { Open(QStringList()); });
        }
    });
}

void FileOpenQueue::Open(const QStringList& paths, Failures failures) {
    for (const QString& path : paths) {
        pending_.push_back({path, failures == Failures::Said});
    }
    if (pending_.empty() || progress_.ProgressShown()) {
        return;
    }
    const std::vector<FileToOpen> files = std::exchange(pending_, {});
    progress_.StartProgress(ProtocolHost::kFileFillProgress);
    OpenDataFiles(files, open_window_, message_parent_.data());
    progress_.EndProgress();
}

QStringList FileOpenQueue::Pending() const {
    QStringList paths;
    for (const FileToOpen& file : pending_) {
        paths << file.path;
    }
    return paths;
}
