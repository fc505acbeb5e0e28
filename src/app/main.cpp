// varnel-controller: the desktop program.
#include <QApplication>

#include "app/MainForm.h"
#include "platform/SingleInstance.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // A second instance ends at once, silently; the first is not brought forward.
    SingleInstance instance(QStringLiteral("varnel-controller"));
    if (!instance.TryAcquire()) {
        return 0;
    }
    MainForm main_form;
    main_form.show();
    return QApplication::exec();
}
