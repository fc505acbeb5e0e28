// The shell's dialogs: the version window, the temperature-unit dialog, and the progress window
// as the progress logic drives it (text, bar, refused close box, disabled main window).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <optional>

#include "app/AppSettingForm.h"
#include "app/DataFillingWindow.h"
#include "app/MessageForm.h"
#include "app/ShellFixture.h"
#include "app/TempModeSetting.h"
#include "app/VersionForm.h"
#include "support/Screenshot.h"

namespace {

using ShellDialogsTest = ShellTest;

TEST_F(ShellDialogsTest, VersionWindowShowsVersionAndCompany) {
    main_form_->show();
    VersionForm form(main_form_.get());
    form.show();
    EXPECT_EQ(form.windowTitle(), "ﾊﾞｰｼﾞｮﾝ");
    EXPECT_EQ(form.AppVerLabel()->text(), "ｱﾌﾟﾘｹｰｼｮﾝｿﾌﾄ ﾊﾞｰｼｮﾝ  v2.00");
    EXPECT_EQ(form.CompanyNameLabel()->text(), "ソレル分析株式会社");
    EXPECT_EQ(form.OK_Command()->text(), "OK");
    EXPECT_FALSE(form.windowIcon().isNull());
    // Every label is wide enough for its text: nothing is cut off.
    for (const QLabel* label : {form.AppVerLabel(), form.CompanyNameLabel()}) {
        EXPECT_GE(label->width(), label->sizeHint().width());
        EXPECT_LE(label->geometry().right(), form.width());
    }
    EXPECT_TRUE(SaveScreenshot(form, "VersionForm"));
    QTest::mouseClick(form.OK_Command(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}

// The unit dialog: what it opens with, and what OK and Cancel leave stored.
TEST_F(ShellDialogsTest, UnitDialogStoresOnOkOnly) {
    enum class Press { Ok, Cancel };
    struct Case {
        const char* name;
        std::optional<QString> stored;  // "TempMode" before opening
        int opens_with;                 // the option set on opening
        int click;                      // option clicked, -1 none
        Press press;
        std::optional<QString> after;  // "TempMode" after closing
    };
    const Case cases[] = {
        {"nothing stored, OK", std::nullopt, 0, -1, Press::Ok, "0"},
        {"Fahrenheit chosen, OK", std::nullopt, 0, 1, Press::Ok, "1"},
        {"Fahrenheit chosen, Cancel", std::nullopt, 0, 1, Press::Cancel, std::nullopt},
        {"stored Fahrenheit opens selected", "1", 1, -1, Press::Cancel, "1"},
        {"back to Celsius", "1", 1, 0, Press::Ok, "0"},
        // OK stores the unit shown, so an unreadable value becomes 0.
        {"unreadable value", "abc", 0, -1, Press::Ok, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        SettingsStore settings(dir.path());
        if (c.stored) {
            settings.Write("Varnel Controller", "Varnel Controller", "TempMode", *c.stored);
        }
        TempModeSetting temp_unit(settings);
        AppSettingForm form(temp_unit, main_form_.get());
        form.show();
        EXPECT_EQ(form.windowTitle(), "設定");
        EXPECT_TRUE(form.TempModeOption(c.opens_with)->isChecked());
        EXPECT_FALSE(form.TempModeOption(1 - c.opens_with)->isChecked());
        if (c.click >= 0) {
            QTest::mouseClick(form.TempModeOption(c.click), Qt::LeftButton);
            EXPECT_EQ(form.SelectedUnit(), c.click);
        }
        QTest::mouseClick(c.press == Press::Ok ? form.OKCommand() : form.CancelCommand(),
                          Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
        const QString after = settings.Read("Varnel Controller", "Varnel Controller", "TempMode");
        if (c.after) {
            EXPECT_EQ(after, *c.after);
        } else {
            EXPECT_TRUE(after.isNull()) << after.toStdString();
        }
    }
}

TEST_F(ShellDialogsTest, UnitDialogControlsAndPicture) {
    main_form_->show();
    AppSettingForm form(status_.TempUnit(), main_form_.get());
    form.show();
    EXPECT_EQ(form.findChild<QGroupBox*>("TempSettingFrame")->title(), "温度表示設定");
    EXPECT_EQ(form.findChild<QLabel*>("TempModeLabel0")->text(), "摂氏");
    EXPECT_EQ(form.findChild<QLabel*>("TempModeLabel1")->text(), "華氏");
    EXPECT_EQ(form.OKCommand()->text(), "設定");
    EXPECT_EQ(form.CancelCommand()->text(), "ｷｬﾝｾﾙ");
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (w->inherits("QLabel") || w->inherits("QRadioButton") ||
            w->inherits("TempModeUnitPicture")) {
            // Inside the frame, and the frame inside the dialog: nothing cut off.
            EXPECT_LE(w->geometry().right(), w->parentWidget()->width())
                << w->objectName().toStdString();
            EXPECT_LE(w->geometry().bottom(), w->parentWidget()->height())
                << w->objectName().toStdString();
            // What a screen reader reads as the control's name.
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
            ASSERT_NE(accessible, nullptr);
            EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
                << w->objectName().toStdString();
        }
    }
    EXPECT_TRUE(SaveScreenshot(form, "AppSettingForm"));
}

// A data window being filled, as the progress logic reads it.
class FillingWindow final : public DataFillingWindow {
  public:
    QString Caption() const override {
        return "ダウンロードデータ - 識別番号:0012 先頭記録日時:2019/01/11 10:00:00";
    }
    double DataSettingProgressRatio() const override { return ratio; }
    double ratio = 0;
};

TEST_F(ShellDialogsTest, ProgressWindowOverTheDisabledMainWindow) {
    main_form_->show();
    status_.StartProgress(0);
    EXPECT_FALSE(main_form_->isEnabled());
    MessageForm* form = frontend_.ProgressWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->isEnabled());  // not a child of the disabled main window
    EXPECT_EQ(form->windowTitle(), "Varnel Controller");
    EXPECT_EQ(form->MessageLabel()->text(), "ダウンロード中");

    // The close box is refused.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());

    // The window being filled: its caption on the second line, from 50 % on.
    FillingWindow filling;
    filling.ratio = 50;
    status_.Progress().SetFillingDataForm(&filling);
    status_.Progress().ProgressTick();
    EXPECT_EQ(form->MessageLabel()->text(),
              "データ展開中\nダウンロードデータ - 識別番号:0012 先頭記録日時:2019/01/11 10:00:00");
    EXPECT_EQ(form->Bar()->accessibleDescription(), "75%");
    status_.Progress().SetFillingDataForm(nullptr);

    status_.EndProgress();
    EXPECT_EQ(frontend_.ProgressWindow(), nullptr);
    EXPECT_TRUE(main_form_->isEnabled());
}

TEST_F(ShellDialogsTest, ProgressBarDrawnFromOnePercentWithRoundedText) {
    const QColor bar(128, 128, 255);
    struct Case {
        double rate;
        const char* text;
        bool bar_at_left;
        bool bar_at_middle;
    };
    const Case cases[] = {
        {0, "0%", false, false},
        {0.6, "1%", false, false},  // below 1 %: the text only
        {37.6, "38%", true, false},
        {100, "100%", true, true},
    };
    main_form_->show();
    for (const Case& c : cases) {
        frontend_.ShowProgress(c.rate, "ダウンロード中");
        RatePicture* picture = frontend_.ProgressWindow()->Bar();
        EXPECT_EQ(picture->accessibleDescription(), c.text) << c.rate;
        const QImage image = picture->grab().toImage();
        const int y = image.height() / 6;  // above the centred text
        EXPECT_EQ(image.pixelColor(1, y) == bar, c.bar_at_left) << c.rate;
        EXPECT_EQ(image.pixelColor(image.width() * 3 / 4, y) == bar, c.bar_at_middle) << c.rate;
    }
    frontend_.CloseProgress();
}

TEST_F(ShellDialogsTest, DataSettingProgressShowsNothingUntilAWindowIsFilled) {
    main_form_->show();
    status_.StartProgress(1);
    EXPECT_FALSE(main_form_->isEnabled());
    EXPECT_EQ(frontend_.ProgressWindow(), nullptr);
    FillingWindow filling;
    filling.ratio = 37.6;
    status_.Progress().SetFillingDataForm(&filling);
    status_.Progress().ProgressTick();
    MessageForm* form = frontend_.ProgressWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Bar()->accessibleDescription(), "38%");
    // Both lines of the message, the long caption included, fit above the bar.
    const QLabel* label = form->MessageLabel();
    EXPECT_GE(label->height(), label->sizeHint().height());
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_LE(label->geometry().right(), form->width());
    EXPECT_LE(label->geometry().bottom(), form->Bar()->geometry().top());
    EXPECT_LE(form->Bar()->geometry().bottom(), form->height());
    EXPECT_TRUE(SaveScreenshot(*form, "MessageForm"));
    status_.Progress().SetFillingDataForm(nullptr);
    status_.EndProgress();
    EXPECT_TRUE(main_form_->isEnabled());
}

}  // namespace
