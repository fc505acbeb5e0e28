// MainForm: the multiple-document main window that hosts the data windows.
#pragma once

#include <QMainWindow>

class QMdiArea;

class MainForm : public QMainWindow {
    Q_OBJECT

  public:
    explicit MainForm(QWidget* parent = nullptr);

    QMdiArea* MdiArea() const { return mdi_area_; }

  private:
    QMdiArea* mdi_area_;
};
