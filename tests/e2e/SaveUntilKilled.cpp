// The desktop program's save, in a process of its own so that a test can kill it halfway: shows
// the samples of SOURCE.csv in the main window as an unsaved downloaded data window, then saves
// that window over TARGET.csv through its save button, the dialog answered with TARGET.csv and
// the replace question with Yes. Prints "saving" just before the button is pressed and "saved"
// after.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <optional>

#include "app/ApplicationStatus.h"
#include "app/GuiFrontend.h"
#include "app/MainForm.h"
#include "datafile/DataFile.h"
#include "datafile/DataFileFlow.h"
#include "dataview/DataForm.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/QtSerialPortAdapter.h"
#include "platform/SettingsStore.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: %s SOURCE.csv TARGET.csv\n", argv[0]);
        return 2;
    }
    const QString source = args[1];
    const QString target = args[2];

    // No logger: an empty simulated bus of its own.
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath("config"));
    SystemClock clock;
    QtSerialPortAdapter port(PortPaths(dir.filePath("bus")));
    Ftd2xxSimulated ftdi(dir.filePath("bus"));
    GuiFrontend frontend;
    ApplicationStatus status(settings, clock, frontend, port, ftdi);
    frontend.Listen(status);
    MainForm main_form(settings);
    frontend.SetMainForm(&main_form);
    main_form.SetApplicationStatus(&status, &frontend);
    main_form.show();
    std::optional<DataSet> data = ReadDataFile(source);
    if (!data.has_value()) {
        std::fprintf(stderr, "%s is not a data file\n", qPrintable(source));
        return 1;
    }
    data->data_form_type = kDownloadedData;
    frontend.OpenDataWindow(*data);

    DataForm* form = nullptr;
    for (QMdiSubWindow* sub : main_form.MdiArea()->subWindowList()) {
        if (auto* f = qobject_cast<DataForm*>(sub->widget()); f != nullptr) {
            form = f;
        }
    }
    if (form == nullptr) {
        std::fprintf(stderr, "%s did not open\n", qPrintable(source));
        return 1;
    }
    DataFileFlowUser user;
    user.run_file_dialog = [&target](QFileDialog&) { return QStringList{target}; };
    user.ask_yes_no = [](QWidget*, const QString&) { return true; };
    user.show_message = [](QWidget*, const QString& text) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    };
    SetDataFileFlowUser(std::move(user));

    std::printf("saving\n");
    std::fflush(stdout);
    form->FileSaveCommand()->click();
    if (!form->SavedFlag()) {
        return 1;
    }
    std::printf("saved\n");
    return 0;
}
