// Desktop front end of the core.
#include "app/GuiFrontend.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStatusBar>

#include "app/ApplicationStatus.h"
#include "app/MessageForm.h"
#include "common/DataSet.h"
#include "common/Identity.h"
#include "text/InfoTexts.h"
#include "text/LangageSet.h"

GuiFrontend::GuiFrontend(MainForm* main_form) : main_form_(main_form) {}

GuiFrontend::~GuiFrontend() = default;

void GuiFrontend::Listen(ApplicationStatus& app) {
    app_ = &app;
    app.Presence().EnableBridgeDoctor();
    QObject::connect(&app.Chain(), &OperationChain::PanelEnabled, &listening_,
                     [this](bool enabled) { EnablePanel(enabled); });
    QObject::connect(&app.Record(), &LoggerRecord::LoggerStateChanged, &listening_,
                     [this] { UpdatePindleInfomation(); });
    QObject::connect(&app.Progress(), &ProgressLogic::ProgressChanged, &listening_,
                     [this](double rate, const QString& message) { ShowProgress(rate, message); });
    QObject::connect(&app.Progress(), &ProgressLogic::ProgressClosed, &listening_,
                     [this] { CloseProgress(); });
    QObject::connect(&app, &ApplicationStatus::DataSetReady, &listening_,
                     [this](const DataSet& data) { OpenDataWindow(data); });
}

void GuiFrontend::SetPanel(std::function<void(bool)> enable, std::function<void()> update) {
    enable_panel_ = std::move(enable);
    update_panel_ = std::move(update);
}

void GuiFrontend::EnablePanel(bool enabled) {
    if (enable_panel_) {
        enable_panel_(enabled);
    }
}

void GuiFrontend::UpdatePindleInfomation() {
    if (update_panel_) {
        update_panel_();
    } else {
        ShowStateInStatusBar();
    }
}

void GuiFrontend::ShowStateInStatusBar() {
    if (app_ == nullptr || main_form_.isNull()) {
        return;
    }
    if (app_->Presence().GetConnectionState() == LoggerPresence::kNoLogger) {
        main_form_->statusBar()->showMessage(MessageText(MessageId::NotConnected));
        return;
    }
    const auto texts = InfoTexts(app_->Record().GetHardStatus(), app_->GetTempMode());
    main_form_->statusBar()->showMessage(texts[5] + u' ' + texts[6] + QStringLiteral("  ") +
                                         texts[7] + QStringLiteral("  ") + InfoFieldLabel(0) +
                                         u' ' + texts[0]);
}

void GuiFrontend::EnableMainWindow(bool enabled) {
    if (!main_form_.isNull()) {
        main_form_->setEnabled(enabled);
    }
}

void GuiFrontend::ShowMessage(const QString& text) {
    QMessageBox::information(main_form_, AppTitle(), text);
}

namespace {

// A Yes/No question that takes only Yes or No. The toolkit's box answers No on Escape and on its
// close box, and for "…のデータを保存しますか？" No discards the data: a user who presses Escape to
// step back would lose it. Here Escape and the close box do nothing, as the logger's users know
// such questions from their own system.
class YesNoBox final : public QMessageBox {
  public:
    YesNoBox(QWidget* parent, const QString& text)
        : QMessageBox(QMessageBox::Question, AppTitle(), text, QMessageBox::Yes | QMessageBox::No,
                      parent) {}

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

}  // namespace

bool GuiFrontend::AskYesNo(const QString& text) {
    YesNoBox box(main_form_, text);
    return box.exec() == QMessageBox::Yes;
}

void GuiFrontend::SetBusyPointer(bool busy) {
    if (busy == busy_) {
        return;
    }
    busy_ = busy;
    if (busy) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

void GuiFrontend::ShowProgress(double rate, const QString& message) {
    if (!message_form_) {
        message_form_ = std::make_unique<MessageForm>(main_form_);
    }
    message_form_->Disp_ProgressRatio(rate, message, AppTitle());
    // The progress window is put above the main window rather than the main window sent behind
    // every other program's windows; but not above a message box or a question that is showing
    // (its buttons would be hidden): it comes up again at the next refresh after the box.
    QWidget* modal = QApplication::activeModalWidget();
    if (message_form_->isVisible() && (modal == nullptr || modal == message_form_.get())) {
        message_form_->raise();
    }
}

void GuiFrontend::CloseProgress() {
    if (message_form_) {
        message_form_->CloseByProgram();
        message_form_.reset();
    }
}

void GuiFrontend::RaiseMainWindow() {
    if (!main_form_.isNull()) {
        main_form_->raise();
        main_form_->activateWindow();
    }
}

void GuiFrontend::OpenDataWindow(const DataSet& data) {
    if (!main_form_.isNull()) {
        main_form_->OpenDataWindow(data);
    }
}
