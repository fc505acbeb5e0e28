// WindowSelectForm: the window selection dialog of the Window menu, offered when more windows
// are open than the menu lists. It lists every window of the window list by caption; OK or a
// double-click brings the chosen one to the front.
#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class QListWidget;
class QMdiSubWindow;
class QPushButton;

class WindowSelectForm final : public QDialog {
    Q_OBJECT

  public:
    explicit WindowSelectForm(QWidget* parent = nullptr);

    // Keeps a copy of the list, fills the dialog from it, selects the first line and shows the
    // dialog modally.
    void WindowListUpdate(const QList<QMdiSubWindow*>& load_windows);

    QListWidget* WindowList() const { return window_list_; }
    QPushButton* OKCommand() const { return ok_command_; }
    QPushButton* CancelCommand() const { return cancel_command_; }

  private:
    void Choose();

    QList<QPointer<QMdiSubWindow>> windows_;
    QListWidget* window_list_;
    QPushButton* ok_command_;
    QPushButton* cancel_command_;
};
