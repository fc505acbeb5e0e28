// FileOpenQueue: data files dropped on the main window, named on the command line or handed
// over by a second instance open in the busy state, one list at a time. A list that arrives
// while the progress display is up (a download, or another list being opened) waits until it
// closes: files never open in the middle of a download, and none handed over is forgotten.
// (The busy main window itself refuses drops; files from a second instance still come.) Files
// named on a command line that do not open are reported with why; dropped ones pass silently.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <vector>

#include "common/DataSet.h"
#include "datafile/DataFileFlow.h"

class ProgressLogic;
class QWidget;

class FileOpenQueue {
  public:
    // Whether a file that does not open is told (named on a command line: this program's or a
    // second start's) or passed over (dropped on the window).
    enum class Failures { Silent, Said };

    // The messages about a list (files that did not open, dates forced into order) are shown
    // over message_parent (the main window), or on their own when there is none.
    FileOpenQueue(ProgressLogic& progress, std::function<void(DataSet)> open_window,
                  QWidget* message_parent = nullptr);
    FileOpenQueue(const FileOpenQueue&) = delete;
    FileOpenQueue& operator=(const FileOpenQueue&) = delete;

    // Opens the files now, or after the progress display has closed.
    void Open(const QStringList& paths, Failures failures = Failures::Silent);
    // The files waiting for the progress display to close.
    QStringList Pending() const;

  private:
    ProgressLogic& progress_;
    std::function<void(DataSet)> open_window_;
    QPointer<QWidget> message_parent_;
    std::vector<FileToOpen> pending_;
    // Receives the application state's signals for as long as the queue lives.
    QObject context_;
};
