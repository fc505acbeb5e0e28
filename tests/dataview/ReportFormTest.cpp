// The report dialog over a data window: the limits drawn on the graphs while it is open and gone
// when it closes, a field that does not read named before anything is asked, and the report
// written where the user says.
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include "datafile/DataFileFlow.h"
#include "dataview/DataFormRig.h"
#include "dataview/DataListView.h"
#include "dataview/ReportForm.h"
#include "support/BoxAnswerer.h"

namespace {

class ReportFormTest : public DataFormTest {
  protected:
    ReportFormTest() {
        DataFileFlowUser user;
        user.run_file_dialog = [this](QFileDialog& dialog) {
            ++file_dialogs_;
            dialog_title_ = dialog.windowTitle();
            return answer_.isEmpty() ? QStringList() : QStringList{answer_};
        };
        user.ask_yes_no = [this](QWidget*, const QString& text) {
            questions_ << text;
            return replace_;
        };
        SetDataFileFlowUser(user);
    }
    ~ReportFormTest() override { SetDataFileFlowUser({}); }

    // A download whose logger had its alarms on at 22.0 °C and 20.8 °C.
    DataForm* OpenWithAlarms() {
        DataSet data = Downloaded(600);
        using F = HardStatusField;
        data.hard_stat[F::UpperAlarmSwitch] = FieldValue::Integer(kAlarmOn);
        data.hard_stat[F::LowerAlarmSwitch] = FieldValue::Integer(kAlarmOn);
        data.hard_stat[F::UpperAlarmC] = FieldValue::Real(22.0);
        data.hard_stat[F::LowerAlarmC] = FieldValue::Real(20.8);
        DataForm* form = Open(data);
        form->resize(900, 700);
        form->LayOut();
        form->FlushGraphs();
        return form;
    }
    static int LimitPixels(GraphPicture* graph) {
        const QImage image = graph->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                count += QColor(image.pixel(x, y)) == GraphColours::kLimit ? 1 : 0;
            }
        }
        return count;
    }
    ReportForm* NewDialog(DataForm* form) {
        auto* dialog = new ReportForm(*form, settings_);
        dialog->show_message = [this](QWidget*, const QString& text) { messages_ << text; };
        return dialog;
    }

    QString answer_;
    QString dialog_title_;
    int file_dialogs_ = 0;
    QStringList messages_;
    QStringList questions_;
    bool replace_ = false;
};

TEST_F(ReportFormTest, TheGraphsShowTheLimitsWhileTheDialogIsOpen) {
    DataForm* form = OpenWithAlarms();
    EXPECT_EQ(LimitPixels(form->Graph(0)), 0);
    {
        std::unique_ptr<ReportForm> dialog(NewDialog(form));
        EXPECT_EQ(dialog->UpperEdit(0)->text(), "22");
        EXPECT_EQ(dialog->LowerEdit(0)->text(), "20.8");
        EXPECT_EQ(dialog->UpperEdit(1)->text(), "");
        EXPECT_EQ(form->Graph(0)->LimitLines(), std::vector<double>({22.0, 20.8}));
        EXPECT_GT(LimitPixels(form->Graph(0)), 100);
        EXPECT_EQ(LimitPixels(form->Graph(1)), 0);

        // Typed limits are drawn as they read; one beyond the shown values is not drawn.
        dialog->UpperEdit(1)->setText(QStringLiteral("５８"));
        EXPECT_EQ(form->Graph(1)->LimitLines(), std::vector<double>({58.0}));
        EXPECT_GT(LimitPixels(form->Graph(1)), 100);
        dialog->UpperEdit(1)->setText(QStringLiteral("500"));
        EXPECT_EQ(LimitPixels(form->Graph(1)), 0);
        EXPECT_EQ(dialog->UpperEdit(1)->accessibleName(), ColumnTitle(kKindHumidity) + "の上限");
    }
    EXPECT_TRUE(form->Graph(0)->LimitLines().empty());
    EXPECT_EQ(LimitPixels(form->Graph(0)), 0);
}

TEST_F(ReportFormTest, CreateNamesABadFieldOrWritesThePdfWhereTheUserSays) {
    DataForm* form = OpenWithAlarms();
    std::unique_ptr<ReportForm> dialog(NewDialog(form));
    dialog->show();

    dialog->LowerEdit(1)->setText(QStringLiteral("abc"));
    EXPECT_FALSE(dialog->Create());
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(ColumnTitle(kKindHumidity))) << messages_[0].toStdString();
    EXPECT_TRUE(messages_[0].contains("下限"));
    EXPECT_EQ(file_dialogs_, 0);
    EXPECT_TRUE(dialog->LowerEdit(1)->hasFocus() || !QGuiApplication::focusWindow());

    // Cancelled file dialog: nothing written, the dialog stays.
    dialog->LowerEdit(1)->clear();
    EXPECT_FALSE(dialog->Create());
    EXPECT_EQ(file_dialogs_, 1);
    EXPECT_EQ(dialog_title_, "ﾚﾎﾟｰﾄの保存");
    EXPECT_TRUE(dialog->isVisible());

    // A name without ".pdf" gets it; the report is written whole and the dialog closes.
    answer_ = dir_.filePath("kitchen");
    dialog->TitleEdit()->setText(QStringLiteral("冷蔵庫 1"));
    EXPECT_TRUE(dialog->Create());
    const QString path = dir_.filePath("kitchen.pdf");
    EXPECT_EQ(dialog->WrittenPath(), path);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(messages_.last().contains(path));

    // The same name again: ".pdf" was added after the dialog, so the replace question is asked
    // here; No writes nothing and keeps the dialog, Yes replaces the report.
    const QByteArray first = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    std::unique_ptr<ReportForm> same(NewDialog(form));
    same->TitleEdit()->setText(QStringLiteral("冷蔵庫 2"));
    EXPECT_FALSE(same->Create());
    ASSERT_EQ(questions_.size(), 1);
    EXPECT_TRUE(questions_[0].contains("kitchen.pdf"));
    QFile unchanged(path);
    ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
    EXPECT_EQ(unchanged.readAll(), first);
    replace_ = true;
    EXPECT_TRUE(same->Create());
    EXPECT_EQ(questions_.size(), 2);

    // A folder that is not there: told why, nothing left, the dialog open again.
    std::unique_ptr<ReportForm> again(NewDialog(form));
    answer_ = dir_.filePath("missing/folder/report.pdf");
    EXPECT_FALSE(again->Create());
    EXPECT_FALSE(QFile::exists(answer_));
    EXPECT_NE(again->result(), QDialog::Accepted);
}

// Regression: after OK on "ﾚﾎﾟｰﾄを作成しました" no window had the focus until a click (the news was
// told over the dialog, which then went). Told over the window the report came from, the focus
// is back in that window once it is answered, as after its other messages.
TEST_F(ReportFormTest, AfterTheReportIsWrittenTheFocusIsBackInItsWindow) {
    DataForm* form = OpenWithAlarms();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QWidget* list = form->ListView();
    list->setFocus();
    auto* dialog = new ReportForm(*form, settings_, form);
    std::unique_ptr<ReportForm> owner(dialog);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    answer_ = dir_.filePath("focus.pdf");
    BoxAnswerer box;  // OK on the real message box
    ASSERT_TRUE(dialog->Create());
    ASSERT_EQ(box.Texts().size(), 1);
    EXPECT_TRUE(box.Texts().front().contains("focus.pdf"));
    QTest::qWait(50);
    EXPECT_EQ(QApplication::activeWindow(), form->window());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(form->isAncestorOf(QApplication::focusWidget()));
}

}  // namespace
