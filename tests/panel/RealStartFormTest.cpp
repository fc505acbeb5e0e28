// The real-time start dialog: opened by the panel's real-time button, its interval choice, what
// start and cancel hand on, and its place over the main window.
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>

#include "PanelGuiRig.h"
#include "panel/RealStartForm.h"
#include "support/Screenshot.h"

namespace {

// The dialog opened from the panel of a connected logger; the texts it starts with go to opened.
RealStartForm* OpenFromPanel(PanelGuiRig& rig, QStringList& opened) {
    // The hook replaces the panel's real-time window opener, so each text the dialog hands on
    // lands in the caller's list; it captures opened by reference, so the list must outlive the
    // dialog.
    rig.panel->open_real_time_window = [&opened](const QString& text) { opened << text; };
    rig.Click("RealCommand");
    // OpenDialog gives null when no dialog of this type is open; the tests use that after start or
    // cancel to see the dialog has gone.
    RealStartForm* form = rig.OpenDialog<RealStartForm>();
    // EXPECT rather than ASSERT, since ASSERT cannot return a value from this helper; each caller
    // asserts on the result itself.
    EXPECT_NE(form, nullptr);
    return form;
}

TEST(RealStartForm, StartAtOnceMeasuresEveryTenSeconds) {
    PanelGuiRig rig;
    rig.ConnectLogger();
    QStringList opened;
    RealStartForm* form = OpenFromPanel(rig, opened);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "リアルタイム測定");
    EXPECT_TRUE(form->isModal());
    EXPECT_EQ(form->size(), QSize(rig.Pixels(5040), rig.Pixels(2115)));
    EXPECT_EQ(rig.Find<QLabel>(form, "MessLabel")->text(),
              "※リアルタイム測定は50万点で記録停止します。");
    auto* combo = rig.Find<QComboBox>(form, "IntervalCombo");
    EXPECT_FALSE(combo->isEditable());
    EXPECT_FALSE(combo->accessibleName().isEmpty());
    // 58 entries run from 2 to 59 seconds in steps of one, so index 0 is 2秒 and index 57 is 59秒.
    ASSERT_EQ(combo->count(), 58);
    EXPECT_EQ(combo->itemText(0), "2秒");
    EXPECT_EQ(combo->itemText(57), "59秒");
    EXPECT_EQ(combo->currentText(), "10秒");
    EXPECT_TRUE(SaveScreenshot(*form, "RealStartForm"));
    // ActionCommand0 is start: the hook receives the combo's current text, here the untouched
    // default.
    rig.Click(rig.Find<QAbstractButton>(form, "ActionCommand0"));
    EXPECT_EQ(opened, QStringList{"10秒"});
    // After start the dialog is no longer open.
    EXPECT_EQ(rig.OpenDialog<RealStartForm>(), nullptr);
    // The dialog itself sends nothing to the logger.
    EXPECT_FALSE(rig.status.Chain().ChainRunning());
}

TEST(RealStartForm, SwitchingUnitSelectsTheDialogsOwnNumber) {
    PanelGuiRig rig;
    rig.ConnectLogger();
    QStringList opened;
    RealStartForm* form = OpenFromPanel(rig, opened);
    ASSERT_NE(form, nullptr);
    auto* combo = rig.Find<QComboBox>(form, "IntervalCombo");
    combo->setCurrentIndex(combo->findText("30秒"));
    // 30秒 was chosen first, yet the minute list opens on 10分, not 30分: this dialog picks its own
    // value on a unit change instead of carrying the number across.
    rig.Click(rig.Find<QAbstractButton>(form, "IntervalUnitMinOption"));
    // 240 entries, 1 to 240 minutes.
    ASSERT_EQ(combo->count(), 240);
    EXPECT_EQ(combo->itemText(239), "240分");
    EXPECT_EQ(combo->currentText(), "10分");
    rig.Click(rig.Find<QAbstractButton>(form, "ActionCommand0"));
    EXPECT_EQ(opened, QStringList{"10分"});
}

TEST(RealStartForm, CancelStartsNothing) {
    PanelGuiRig rig;
    rig.ConnectLogger();
    QStringList opened;
    RealStartForm* form = OpenFromPanel(rig, opened);
    ASSERT_NE(form, nullptr);
    // ActionCommand1 is cancel: the hook is never called and the dialog closes.
    rig.Click(rig.Find<QAbstractButton>(form, "ActionCommand1"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(rig.OpenDialog<RealStartForm>(), nullptr);
}

TEST(RealStartForm, CentredOverTheMainWindowsClientArea) {
    PanelGuiRig rig;
    QMainWindow main;
    // The client widget belongs to the main window, so no separate delete is needed.
    auto* client = new QWidget(&main);
    main.setCentralWidget(client);
    main.setGeometry(100, 80, 900, 700);
    main.show();
    // The dialog is made directly, not through the panel, so only the main window and its client
    // widget decide where it appears.
    auto* form = new RealStartForm(rig.status.Record(), client, nullptr, &main);
    // ShowModal returns here without blocking, so the geometry can be read and the dialog closed
    // afterwards.
    form->ShowModal();
    // The client area's centre in screen coordinates, the point the dialog's frame should sit on.
    const QPoint centre = client->mapToGlobal(client->rect().center());
    // One pixel of slack allows for halving odd widths or heights.
    EXPECT_LE((form->frameGeometry().center() - centre).manhattanLength(), 1);
    form->close();
}

}  // namespace
