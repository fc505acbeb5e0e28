// VersionForm: the version window: the edition's logo, the version and the company name.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// VersionLogoPicture: the edition's logo, stretched over the picture (LogoPicture).
class VersionLogoPicture final : public QWidget {
    Q_OBJECT

  public:
    explicit VersionLogoPicture(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

class VersionForm final : public QDialog {
    Q_OBJECT

  public:
    explicit VersionForm(QWidget* parent = nullptr);

    QLabel* AppVerLabel() const { return app_ver_label_; }
    QLabel* CompanyNameLabel() const { return company_name_label_; }
    QPushButton* OK_Command() const { return ok_command_; }

  private:
    VersionLogoPicture* logo_;
    QLabel* app_ver_label_;
    QLabel* company_name_label_;
    QPushButton* ok_command_;
};
