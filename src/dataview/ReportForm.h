// ReportForm: the dialog that makes a temperature-record report of a data window as a PDF. It
// shows a row per channel with its upper and lower limit (the logger's alarms for a download,
// empty for a file), the activation energy for the mean kinetic temperature and the title. While
// it is open the window's graphs show the limits typed so far as dashed lines; they go when it
// closes. "作成..." asks for the file name (the remembered folder) and writes the report.
#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <vector>

#include "dataview/ReportFormRules.h"

class DataForm;
class QLabel;
class QLineEdit;
class QPushButton;
class SettingsStore;

class ReportForm final : public QDialog {
    Q_OBJECT

  public:
    ReportForm(DataForm& window, SettingsStore& settings, QWidget* parent = nullptr);
    ~ReportForm() override;

    // The create button's action: reads the form (a field that does not read is named and gets
    // the focus), asks for the file and writes the report. True when it was written; the dialog
    // then closes.
    bool Create();

    // What the dialog holds now.
    ReportFormRules::Form CurrentForm() const;

    QLineEdit* UpperEdit(int c) const { return rows_.at(static_cast<std::size_t>(c)).upper; }
    QLineEdit* LowerEdit(int c) const { return rows_.at(static_cast<std::size_t>(c)).lower; }
    QLineEdit* ActivationEnergyEdit() const { return energy_; }
    QLineEdit* TitleEdit() const { return title_; }
    QPushButton* CreateCommand() const { return create_; }
    QPushButton* CloseCommand() const { return close_; }
    // The path the last report was written to.
    QString WrittenPath() const { return written_path_; }

    // How the dialog tells the user something (a message box titled with the application's
    // title by default); tests answer it without a modal loop.
    std::function<void(QWidget* parent, const QString& text)> show_message;

  private:
    struct RowEdits {
        QLineEdit* upper = nullptr;
        QLineEdit* lower = nullptr;
    };

    void BuildControls(const ReportFormRules::Form& form);
    // The graphs show the limits as they are typed.
    void ShowLines();
    // Tells the user over the dialog, or over another window.
    void Tell(const QString& text, QWidget* over = nullptr);
    // The window the report came from takes the focus again.
    void ReturnFocus();

    QPointer<DataForm> window_;
    SettingsStore& settings_;
    std::vector<RowEdits> rows_;
    QLineEdit* energy_ = nullptr;
    QLineEdit* title_ = nullptr;
    QPushButton* create_ = nullptr;
    QPushButton* close_ = nullptr;
    QString written_path_;
};
