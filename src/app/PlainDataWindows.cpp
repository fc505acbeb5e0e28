// Plain real-time window: caption and sample count.
#include "app/PlainDataWindows.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "app/ShellTexts.h"
#include "app/Twips.h"
#include "dataview/DataSetInfo.h"
#include "text/LangageSet.h"

namespace {

// The size the plain real-time window opens with, in 1/1440 inch.
constexpr double kWidth = 9000;
constexpr double kHeight = 1800;

// Each line is a plain-text label, so markup in a caption shows literally; the labels are stacked
// in creation order, caption above count.
QLabel* AddLine(QWidget* window, QVBoxLayout* layout, const QString& name) {
    auto* label = new QLabel(window);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    return label;
}

}  // namespace

// The recorder's sample callback captures this window, so each new sample refreshes the labels;
// the window owns the recorder, which keeps the capture from outliving it.
PlainRealTimeWindow::PlainRealTimeWindow(MeasurementRequester& host, QWidget* parent)
    : QWidget(parent), recorder_(host) {
    setObjectName(QStringLiteral("DataForm"));
    auto* layout = new QVBoxLayout(this);
    caption_label_ = AddLine(this, layout, QStringLiteral("CaptionLabel"));
    count_label_ = AddLine(this, layout, QStringLiteral("CountLabel"));
    layout->addStretch();
    // Until the first sample arrives, the caption is only the data kind's name and the count reads
    // zero.
    setWindowTitle(DataKindName(kRealTimeData));
    caption_label_->setText(windowTitle());
    count_label_->setText(SampleCountText(0));
    recorder_.on_sample = [this] { ShowSamples(); };
}

QSize PlainRealTimeWindow::sizeHint() const {
    return Twips::ToPixels(kWidth, kHeight);
}

void PlainRealTimeWindow::Start(const QString& interval_text) {
    recorder_.RealStart(interval_text);
}

void PlainRealTimeWindow::ShowSamples() {
    const DataSet& samples = recorder_.Data();
    // The caption is set once, from the first sample's information.
    if (!captioned_ && !samples.dates.empty()) {
        captioned_ = true;
        setWindowTitle(DataCaption(kRealTimeData, samples.hard_stat));
        caption_label_->setText(windowTitle());
    }
    count_label_->setText(SampleCountText(samples.SampleCount()));
}

void PlainRealTimeWindow::closeEvent(QCloseEvent* event) {
    // The measurement is ended before the close is accepted, and the close is never refused.
    recorder_.RealEnd();
    event->accept();
}
