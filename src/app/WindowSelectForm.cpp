// The window selection dialog.
#include "app/WindowSelectForm.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Twips.h"
#include "text/LangageSet.h"

WindowSelectForm::WindowSelectForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      window_list_(new QListWidget(this)),
      ok_command_(new QPushButton(MessageText(22), this)),
      cancel_command_(new QPushButton(MessageText(38), this)) {
    setObjectName(QStringLiteral("WindowSelectForm"));
    setWindowTitle(MessageText(35));
    window_list_->setObjectName(QStringLiteral("WindowList"));
    // The list is announced with the same text as the window title.
    window_list_->setAccessibleName(MessageText(35));
    ok_command_->setObjectName(QStringLiteral("OKCommand"));
    cancel_command_->setObjectName(QStringLiteral("CancelCommand"));
    ok_command_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_command_);
    buttons->addWidget(cancel_command_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(window_list_);
    layout->addLayout(buttons);
    // A fixed size in 1/1440 inch, wide enough for a data window's caption.
    setFixedSize(Twips::ToPixels(7200, 4200));

    // OK and a double-click on a line both choose; Cancel only closes the dialog.
    connect(ok_command_, &QPushButton::clicked, this, &WindowSelectForm::Choose);
    connect(window_list_, &QListWidget::itemDoubleClicked, this, &WindowSelectForm::Choose);
    connect(cancel_command_, &QPushButton::clicked, this, &QDialog::reject);
}

void WindowSelectForm::WindowListUpdate(const QList<QMdiSubWindow*>& load_windows) {
    // Guarded pointers let Choose tell whether a listed window was closed while the dialog was
    // open.
    windows_.clear();
    for (QMdiSubWindow* w : load_windows) {
        windows_ << QPointer<QMdiSubWindow>(w);
    }
    hide();
    window_list_->clear();
    for (QMdiSubWindow* w : load_windows) {
        window_list_->addItem(w->windowTitle());
    }
    // On an empty list this selects nothing and currentRow stays -1, which Choose then ignores.
    window_list_->setCurrentRow(0);
    // Blocks until Choose accepts or Cancel rejects.
    exec();
}

void WindowSelectForm::Choose() {
    // The row is read before accept() closes the dialog; the window is activated after it closes.
    const int row = window_list_->currentRow();
    accept();
    // No selection, a row beyond the kept list, or a window closed meanwhile all end with the
    // dialog closed and nothing activated.
    if (row < 0 || row >= windows_.size() || windows_[row].isNull()) {
        return;
    }
    // Brought to the front as it is: a minimised window stays minimised.
    QMdiSubWindow* w = windows_[row];
    // The window is activated in its MDI area if it still belongs to one, and is raised either
    // way.
    if (QMdiArea* area = w->mdiArea()) {
        area->setActiveSubWindow(w);
    }
    w->raise();
}
