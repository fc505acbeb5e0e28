// FileOpenQueue: data files dropped on the main window, named on the command line or handed
// over by a second instance open in the busy state, one list at a time. A list that arrives
// while the progress display is up (a download, or another list being opened) waits until it
// closes: files never open in the middle of a download, and none handed over is forgotten.
// (The busy main window itself refuses drops; files from a second instance still come.)
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

#include "common/DataSet.h"

class ProgressLogic;

class FileOpenQueue {
  public:
    FileOpenQueue(ProgressLogic& progress, std::function<void(DataSet)> open_window);
    FileOpenQueue(const FileOpenQueue&) = delete;
    FileOpenQueue& operator=(const FileOpenQueue&) = delete;

    // Opens the files now, or after the progress display has closed.
    void Open(const QStringList& paths);
    // The files waiting for the progress display to close.
    const QStringList& Pending() const { return pending_; }

  private:
    ProgressLogic& progress_;
    std::function<void(DataSet)> open_window_;
    QStringList pending_;
    // Receives the application state's signals for as long as the queue lives.
    QObject context_;
};
