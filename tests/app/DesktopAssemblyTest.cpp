// The desktop as DesktopAssembly puts it together for the program and for the tests that drive
// it: the panel closes for good once the main window has closed, and the start-up reopens the
// runs left behind before the files named on the command line, then watches the bus.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <vector>

#include "app/DesktopAssembly.h"
#include "datafile/DataFile.h"
#include "dataview/DataForm.h"
#include "dataview/DataFormRig.h"
#include "dataview/RealTimeJournal.h"
#include "panel/PindleBaseForm.h"
#include "platform/Clock.h"
#include "platform/Ftd2xxSimulated.h"
#include "platform/SettingsStore.h"
#include "support/EventLoop.h"
#include "support/FakeSerialPort.h"

namespace {

class DesktopAssemblyTest : public testing::Test {
  protected:
    // The data windows of the main window, in the order they came.
    static std::vector<DataForm*> DataForms(const DesktopAssembly& desktop) {
        std::vector<DataForm*> forms;
        for (QMdiSubWindow* sub :
             desktop.Main().MdiArea()->subWindowList(QMdiArea::CreationOrder)) {
            if (auto* form = qobject_cast<DataForm*>(sub->widget())) {
                forms.push_back(form);
            }
        }
        return forms;
    }

    QTemporaryDir dir_;
    SettingsStore settings_{dir_.filePath("config")};
    ManualClock clock_{0, 25};
    FakeSerialPort port_;
    Ftd2xxSimulated ftdi_{dir_.filePath("bus")};
    QString journals_ = dir_.filePath("state");
};

// Regression: a test rig put the desktop together without telling the panel that the main
// window had closed, so the panel's close box went on only hiding it.
TEST_F(DesktopAssemblyTest, ThePanelClosesForGoodOnceTheMainWindowHasClosed) {
    DesktopAssembly desktop(settings_, clock_, port_, ftdi_, journals_);
    desktop.Start();
    PindleBaseForm* panel = desktop.Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->close()) << "while the program runs the close box only hides the panel";
    ASSERT_TRUE(desktop.Main().close());
    EXPECT_TRUE(panel->close());
    desktop.Finish();
}

TEST_F(DesktopAssemblyTest, StartReopensTheRunLeftBehindBeforeTheNamedFiles) {
    {
        // A run's journal with two samples, left as a killed program leaves it.
        RealTimeJournal::Writer writer;
        RealTimeJournal::Header header;
        header.interval_text = QStringLiteral("2秒");
        header.channel_kinds = {kKindTemperatureC, kKindHumidity};
        header.info[HardStatusField::RecognitionName] = FieldValue::Text("0012");
        ASSERT_TRUE(writer.Open(RealTimeJournal::NewPath(journals_), header));
        writer.Append(kStart, std::vector<double>{20, 50});
        writer.Append(kStart + 2 * kSecond, std::vector<double>{21, 51});
    }
    const QString named = dir_.filePath("named.csv");
    ASSERT_TRUE(WriteDataFile(named, Downloaded(5)));

    DesktopAssembly desktop(settings_, clock_, port_, ftdi_, journals_, nullptr, {named});
    EXPECT_EQ(desktop.Start(), 1);
    ASSERT_EQ(DataForms(desktop).size(), 1u) << "the named file waits for the event loop";
    EXPECT_TRUE(desktop.DeviceWatch().isActive());

    ASSERT_TRUE(ServeEventsUntil([&] { return DataForms(desktop).size() == 2; }, 10000));
    const std::vector<DataForm*> forms = DataForms(desktop);
    EXPECT_EQ(forms[0]->Data().SampleCount(), 2u);
    EXPECT_EQ(forms[1]->Data().SampleCount(), 5u);
    desktop.Finish();
    EXPECT_FALSE(desktop.DeviceWatch().isActive());
}

}  // namespace
