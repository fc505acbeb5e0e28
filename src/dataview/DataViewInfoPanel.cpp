// The data window's top panel: the information painted in its fonts, and its two frames.
#include "dataview/DataViewInfoPanel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <vector>

#include "app/Twips.h"
#include "dataview/DataFormLayout.h"
#include "dataview/DataViewWidgets.h"
#include "text/InfoTexts.h"
#include "text/LangageSet.h"

using DataViewWidgets::MakeButton;

namespace {

// A copy of the widget's font with the given point size and boldness; the title uses 12-point bold
// and the rows 10-point regular.
QFont PanelFont(const QFont& base, double points, bool bold) {
    QFont font = base;
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// The information panel's lines, in twips: the title's left and the rows' tops.
struct PanelLines {
    // Horizontal position of the panel title, in twips.
    double title_left = 0;
    // Top of each information row, in twips, as DataFormLayout::InfoRowTops lays them out.
    std::vector<double> row_tops;
    double row_height = 0;
};

PanelLines LinesFor(const QFont& base, int data_form_type) {
    const QFontMetricsF title(PanelFont(base, 12, true));
    const QFontMetricsF row(PanelFont(base, 10, false));
    PanelLines lines;
    // The title is centred on x = 2000 twips. Example: a title 1000 twips wide starts at 2000 −
    // 500 = 1500.
    lines.title_left =
        2000 - Twips::FromPixels(title.horizontalAdvance(DataKindName(data_form_type))) / 2;
    lines.row_height = Twips::FromPixels(row.height());
    // The rows start below a title whose top is 100 twips down; paintEvent draws the title at that
    // same top.
    lines.row_tops =
        DataFormLayout::InfoRowTops(100, Twips::FromPixels(title.height()), lines.row_height);
    return lines;
}

}  // namespace

DataViewInfoPanel::DataViewInfoPanel(const DataViewModel& model,
                                     std::function<std::uint8_t()> temp_mode, QWidget* parent)
    : QWidget(parent), model_(model), temp_mode_(std::move(temp_mode)) {
    setObjectName(QStringLiteral("MianControlPicture"));
    // Nothing of its own painted: the rows stay as the panel paints them.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // The labels carry no text. RefreshRows gives each the row's label as accessible name and
        // its text as description, and lays it over the painted row, so a screen reader finds what
        // paintEvent draws.
        rows_[i] = new QLabel(this);
        rows_[i]->setObjectName(QStringLiteral("InfoRow") + QString::number(i));
        rows_[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    BuildSaveFrame();
    BuildRealFrame();
}

void DataViewInfoPanel::BuildSaveFrame() {
    save_frame_ = new QGroupBox(this);
    save_frame_->setObjectName(QStringLiteral("DataSaveFrame"));
    save_frame_->setAccessibleName(MessageText(216));  // "保存と印刷"
    // The panel buttons start without text; SetCaptions gives them their captions.
    print_out_command_ = MakeButton(save_frame_, QStringLiteral("PrintOutCommand"), QString());
    print_out_command_->setGeometry(
        Twips::RectToPixels(DataFormLayout::kPrintButtonLeft, DataFormLayout::kPanelButtonTop,
                            DataFormLayout::kPanelButtonWidth, DataFormLayout::kPanelButtonHeight));
    file_save_command_ = MakeButton(save_frame_, QStringLiteral("FileSaveCommand"), QString());
    file_save_command_->setGeometry(
        Twips::RectToPixels(DataFormLayout::kSaveButtonLeft, DataFormLayout::kPanelButtonTop,
                            DataFormLayout::kPanelButtonWidth, DataFormLayout::kPanelButtonHeight));
}

void DataViewInfoPanel::BuildRealFrame() {
    real_frame_ = new QGroupBox(this);
    real_frame_->setObjectName(QStringLiteral("RealFrame"));
    DataViewWidgets::CaptionOnTheLine(real_frame_);
    real_end_command_ = MakeButton(real_frame_, QStringLiteral("RealCommand1"), QString());
    real_end_command_->setGeometry(Twips::RectToPixels(120, 200, 1095, 420));
    // The end button stays disabled until ShowRunning enables it.
    real_end_command_->setEnabled(false);
    real_auto_check_ = new QCheckBox(real_frame_);
    real_auto_check_->setObjectName(QStringLiteral("RealAutoCheck"));
    real_auto_check_->setAccessibleName(MessageText(92));  // "自動スクロール", its label's text
    real_auto_check_->setGeometry(Twips::RectToPixels(1335, 300, 300, 200));
    real_auto_label_ = new QLabel(real_frame_);
    real_auto_label_->setObjectName(QStringLiteral("RealAutoLabel"));
    real_auto_label_->move(Twips::PointToPixels(1635, 280));
    // The real-time frame starts hidden; ShowRealFrame shows it.
    real_frame_->hide();
}

double DataViewInfoPanel::RowsHeight(int data_form_type) const {
    const PanelLines lines = LinesFor(font(), data_form_type);
    // The bottom edge of the last information row, in twips.
    return lines.row_tops.back() + lines.row_height;
}

void DataViewInfoPanel::SetCaptions() {
    save_frame_->setTitle(QString());
    file_save_command_->setText(MessageText(115));
    print_out_command_->setText(MessageText(71));
    real_frame_->setTitle(MessageText(62));
    real_end_command_->setText(MessageText(93));
    real_auto_label_->setText(MessageText(92));
    real_auto_label_->adjustSize();
    // The label was just resized to the new text, so the frame is widened to end 100 twips past
    // it.
    real_frame_->resize(real_auto_label_->geometry().right() + Twips::ToPixels(100),
                        Twips::ToPixels(DataFormLayout::kRealFrameHeight));
    real_auto_check_->setAccessibleName(MessageText(92));
    save_frame_->setAccessibleName(MessageText(216));
    // The row labels depend on the language, so the accessible rows are rebuilt too.
    RefreshRows();
}

void DataViewInfoPanel::RefreshRows() {
    const QString title = model_.PanelTitle();
    // Every setter in this method is guarded by a comparison. paintEvent calls RefreshRows, so a
    // repaint with nothing changed leaves the labels alone.
    if (accessibleName() != title) {
        setAccessibleName(title);
    }
    const PanelLines lines = LinesFor(font(), model_.Data().data_form_type);
    const QFontMetricsF m(PanelFont(font(), 10, false));
    // Pixels per twip. Example: at 96 dpi this is 96 / 1440 ≈ 0.0667, so 1900 twips come to about
    // 126.7 px.
    const double px = Twips::LogicalDpi() / 1440.0;
    // All rows' texts from one pass over the data set's information.
    const auto texts = InfoTexts(model_.Data().hard_stat, temp_mode_());
    for (int i = 0; i < 7; ++i) {
        QLabel* row = rows_[static_cast<std::size_t>(i)];
        const QString label = InfoFieldLabel(i).trimmed();
        const QString& text = texts[static_cast<std::size_t>(i)];
        if (row->accessibleName() != label) {
            row->setAccessibleName(label);
        }
        if (row->accessibleDescription() != text) {
            row->setAccessibleDescription(text);
        }
        // Over the painted row, from its label to the end of its text.
        const double left = 1900 * px - m.horizontalAdvance(InfoFieldLabel(i));
        const double right = 2100 * px + m.horizontalAdvance(text);
        // The extra pixel on width and height covers what the conversion to int truncates.
        const QRect place(static_cast<int>(left),
                          static_cast<int>(lines.row_tops[static_cast<std::size_t>(i)] * px),
                          static_cast<int>(right - left) + 1, static_cast<int>(m.height()) + 1);
        if (row->geometry() != place) {
            row->setGeometry(place);
        }
    }
}

void DataViewInfoPanel::ShowRealFrame() {
    // The label right after its box, at the same top; the frame ends a little after the label.
    real_auto_label_->move(real_auto_check_->geometry().right() + 1, real_auto_check_->y());
    real_frame_->resize(real_auto_label_->geometry().right() + Twips::ToPixels(100),
                        real_frame_->height());
    real_frame_->show();
}

void DataViewInfoPanel::ShowRunning() {
    // The window's own tick: the box's effect follows from the run, not from this change.
    const QSignalBlocker quiet(real_auto_check_);
    real_end_command_->setText(MessageText(93));
    real_end_command_->setEnabled(true);
    real_frame_->setEnabled(true);
    // Saving and printing stay disabled while a run is going; the auto-scroll box is enabled and
    // ticked.
    file_save_command_->setEnabled(false);
    print_out_command_->setEnabled(false);
    real_auto_check_->setEnabled(true);
    real_auto_check_->setChecked(true);
}

void DataViewInfoPanel::ShowRunEnded() {
    // The window applies the end of the run to the view itself.
    const QSignalBlocker quiet(real_auto_check_);
    // Save and print are enabled again and the real-time frame is hidden. The box is unticked with
    // its signals blocked, so no toggle is reported.
    file_save_command_->setEnabled(true);
    print_out_command_->setEnabled(true);
    real_frame_->hide();
    real_auto_check_->setChecked(false);
}

void DataViewInfoPanel::paintEvent(QPaintEvent*) {
    // Nothing is painted before the layout is ready; until then the model's data and the row tops
    // may not be usable.
    if (model_.Layout() == DataViewModel::LayoutState::NotReady) {
        return;
    }
    // What is painted and what a screen reader is told stay the same (the unit may have changed).
    RefreshRows();
    QPainter p(this);
    p.setPen(Qt::black);
    const PanelLines lines = LinesFor(font(), model_.Data().data_form_type);
    const QFont title = PanelFont(font(), 12, true);
    p.setFont(title);
    const double px = Twips::LogicalDpi() / 1440.0;
    // The baseline is 100 twips plus the font's ascent, so the title's top lies at 100 twips, the
    // same start LinesFor gives InfoRowTops.
    p.drawText(QPointF(lines.title_left * px, 100 * px + QFontMetricsF(title).ascent()),
               model_.PanelTitle());
    const QFont row = PanelFont(font(), 10, false);
    const QFontMetricsF m(row);
    p.setFont(row);
    for (int i = 0; i < 7; ++i) {
        const double baseline = lines.row_tops[static_cast<std::size_t>(i)] * px + m.ascent();
        const QString label = InfoFieldLabel(i);
        p.drawText(QPointF(1900 * px - m.horizontalAdvance(label), baseline), label);
        // The text for each row is fetched with the current temperature mode on every paint, so a
        // change of unit shows at the next repaint.
        p.drawText(QPointF(2100 * px, baseline), model_.InfoText(i, temp_mode_()));
    }
}
