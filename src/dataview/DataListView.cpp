// The data list window: a read-only table of rows of one height over DataListModel, whose
// header of "番号" flips the order and carries its mark.
#include "dataview/DataListView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPalette>
#include <algorithm>

#include "app/Twips.h"
#include "dataview/DataListModel.h"
#include "text/LangageSet.h"

namespace {

constexpr int kListTabCaptionKey = 70;  // "一覧"

// Room around a cell's text: the item view's focus frame and a little air on each side.
constexpr int kCellTextPadding = 10;
constexpr int kRowTextPadding = 6;

// Texts as wide as the widest a column shows, for sizing it so that nothing is clipped.
QString WidestCellText(int column, std::size_t samples) {
    if (column == kListNumberColumn) {
        return QString(QString::number(std::max<std::size_t>(samples, 1)).size(), u'0');
    }
    if (column == kListDateColumn) {
        return QStringLiteral("0000/00/00 00:00:00");
    }
    return QStringLiteral("-0000.00");
}

// Restores the pointer when the fill ends, however it ends.
class BusyPointer {
  public:
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace

DataListView::DataListView(QWidget* parent)
    : QTableView(parent),
      model_(new DataListModel(this)),
      yield_([] { QCoreApplication::processEvents(); }) {
    setModel(model_);
    setAccessibleName(MessageText(kListTabCaptionKey));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setShowGrid(true);
    setWordWrap(false);
    setSortingEnabled(false);  // the order is the model's; only "番号" changes it

    // The selected row stays highlighted when the list loses the focus.
    QPalette colours = palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    }
    setPalette(colours);

    // Every row has one height, so the view never measures rows: a list of 500,000 samples
    // scrolls as fast as one of ten.
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    const int row_height = fontMetrics().height() + kRowTextPadding;
    rows->setMinimumSectionSize(row_height);
    rows->setDefaultSectionSize(row_height);

    QHeaderView* columns = horizontalHeader();
    columns->setSectionsClickable(true);
    columns->setHighlightSections(false);
    columns->setSortIndicatorShown(true);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    connect(columns, &QHeaderView::sectionClicked, this, &DataListView::OnHeaderClicked);
    connect(model_, &DataListModel::OrderChanged, this, &DataListView::ShowOrderMark);
    ShowOrderMark();
    FitColumnWidths();
}

DataListView::~DataListView() = default;

void DataListView::SetDataSet(const DataSet* data_set) {
    model_->SetDataSet(data_set);
    ShowOrderMark();
    FitColumnWidths();
}

void DataListView::Fill() {
    const BusyPointer busy;
    // Repainting a list shown while it fills would cost more than the fill itself; it is drawn
    // once when all rows are in.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    model_->Fill(yield_);
    setUpdatesEnabled(updates);
    FitColumnWidths();
}

void DataListView::Append() {
    model_->Append();
}

double DataListView::FillRatio() const {
    return model_->FillRatio();
}

int DataListView::RowCount() const {
    return model_->rowCount();
}

bool DataListView::IsDescending() const {
    return model_->Order() == ListOrder::Descending;
}

void DataListView::SetEventYield(EventYield yield) {
    yield_ = std::move(yield);
}

void DataListView::OnHeaderClicked(int column) {
    model_->HeaderClicked(column);
    // The header moves its own indicator to whatever was clicked; put the mark back on "番号".
    ShowOrderMark();
}

void DataListView::ShowOrderMark() {
    const Qt::SortOrder order = model_->HeaderMark() == HeaderMarkPicture(ListOrder::Descending)
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    QHeaderView* columns = horizontalHeader();
    const QSignalBlocker quiet(columns);
    columns->setSortIndicator(kListNumberColumn, order);
    columns->viewport()->update();
}

// Each column is as wide as its width in twips, or wider when its title or its widest text
// needs more.
void DataListView::FitColumnWidths() {
    QHeaderView* columns = horizontalHeader();
    for (int column = 0; column < model_->columnCount(); ++column) {
        const int text_width =
            fontMetrics().horizontalAdvance(WidestCellText(column, model_->SampleCount())) +
            kCellTextPadding;
        const int width = std::max({Twips::ToPixels(ListColumnWidthTwips(column)), text_width,
                                    columns->sectionSizeHint(column)});
        columns->resizeSection(column, width);
    }
}
