// Desktop front end of the core.
#include "app/GuiFrontend.h"
#include "text/InfoTexts.h"

#include <QApplication>
#include <QMessageBox>
#include <QStatusBar>

#include "app/ApplicationStatus.h"
#include "app/MainForm.h"
#include "common/DataSet.h"
#include "common/Format.h"
#include "common/Identity.h"
#include "protocol/CommandZRK02001.h"
#include "text/LangageSet.h"

void GuiFrontend::UpdatePindleInfomation() {
    if (app_ == nullptr) {
        return;
    }
    if (app_->GetConnectionState() == 0) {
        main_form_.statusBar()->showMessage(MessageText(116));
        return;
    }
    const auto texts = InfoTexts(app_->GetHardStatus(), app_->GetTempMode());
    main_form_.statusBar()->showMessage(texts[5] + u' ' + texts[6] + QStringLiteral("  ") +
                                        texts[7] + QStringLiteral("  ") + InfoFieldLabel(0) + u' ' +
                                        texts[0]);
}

void GuiFrontend::EnableMainWindow(bool enabled) {
    main_form_.setEnabled(enabled);
}

void GuiFrontend::ShowMessage(const QString& text) {
    QMessageBox::information(&main_form_, AppTitle(), text);
}

bool GuiFrontend::AskYesNo(const QString& text) {
    return QMessageBox::question(&main_form_, AppTitle(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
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

void GuiFrontend::ShowProgress(double rate, const QString& message, const QString&) {
    main_form_.statusBar()->showMessage(
        QString(message).replace(QStringLiteral("\r\n"), QStringLiteral(" ")) + u' ' +
        FormatNumber(rate, u"0") + u'%');
}

void GuiFrontend::CloseProgress() {
    UpdatePindleInfomation();
}

void GuiFrontend::RaiseMainWindow() {
    main_form_.raise();
}

void GuiFrontend::OpenDataWindow(const DataSet& data) {
    main_form_.statusBar()->showMessage(DataKindName(data.data_form_type) + u' ' +
                                        QString::number(data.SampleCount()) + StatusWord(17));
}
