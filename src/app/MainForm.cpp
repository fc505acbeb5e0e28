// Main window: caption and the MDI client area.
#include "app/MainForm.h"

#include <QMdiArea>

#include "common/Identity.h"

MainForm::MainForm(QWidget* parent) : QMainWindow(parent), mdi_area_(new QMdiArea(this)) {
    setWindowTitle(AppTitle() + u' ' + VersionText());
    setCentralWidget(mdi_area_);
    resize(1024, 720);
}
