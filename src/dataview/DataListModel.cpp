// The data list's table model: rows in, their order and the cell texts made on demand.
#include "dataview/DataListModel.h"

#include <algorithm>

DataListModel::DataListModel(QObject* parent)
    : QAbstractTableModel(parent), patterns_(ListCellPatterns::FromCatalogue()) {}

// The list empties and turns ascending inside one reset. OrderChanged is emitted only when the
// order was descending before, and after the reset, so its listeners read the new order.
void DataListModel::SetDataSet(const DataSet* data) {
    const bool order_changes = order_ != ListOrder::Ascending;
    beginResetModel();
    data_ = data;
    shown_ = 0;
    order_ = ListOrder::Ascending;
    endResetModel();
    if (order_changes) {
        Q_EMIT OrderChanged();
    }
}

std::size_t DataListModel::SampleCount() const {
    return data_ == nullptr ? 0 : data_->SampleCount();
}

// Rows only ever come in here: the count is cut to the sample count, and a count at or below what
// is shown does nothing. With 3 rows shown and 5 samples, ascending inserts rows 3 and 4, while
// descending inserts rows 0 and 1, because there row 0 shows the highest sample.
void DataListModel::ShowRows(std::size_t count) {
    count = std::min(count, SampleCount());
    if (count <= shown_) {
        return;
    }
    const int added = static_cast<int>(count - shown_);
    // New samples carry the highest numbers: last when ascending, first when descending.
    const int first = order_ == ListOrder::Ascending ? static_cast<int>(shown_) : 0;
    beginInsertRows({}, first, first + added - 1);
    shown_ = count;
    endInsertRows();
}

// Each step runs to the next fill stop. With 2,500 samples the steps end at 1000, 2000 and 2500,
// and events are yielded after 1000 and 2000 only. An empty yield function is skipped.
void DataListModel::Fill(const std::function<void()>& yield_events) {
    const std::size_t total = SampleCount();
    while (shown_ < total) {
        ShowRows(NextFillStop(shown_, total));
        if (FillYieldsAt(shown_) && yield_events) {
            yield_events();
        }
    }
    SetOrder(ListOrder::Ascending);
}

void DataListModel::Append() {
    ShowRows(SampleCount());
}

double DataListModel::FillRatio() const {
    return ListFillRatio(shown_, SampleCount());
}

void DataListModel::SetOrder(ListOrder order) {
    if (order == order_) {
        return;
    }
    // There are only two orders, so a change is always a reversal. Each persistent index at row r
    // moves to shown_ - 1 - r: with 10 rows, row 2 becomes row 7.
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Reversing the rows: the selection and the current row follow their samples.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        after.append(this->index(static_cast<int>(shown_) - 1 - index.row(), index.column()));
    }
    order_ = order;
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    Q_EMIT OrderChanged();
}

void DataListModel::HeaderClicked(int column) {
    SetOrder(OrderAfterHeaderClick(order_, column));
}

// The leading :: reaches the free function in the list rules rather than this member. It maps the
// row through the rows shown now.
std::size_t DataListModel::SampleOfRow(int row) const {
    return ::SampleOfRow(static_cast<std::size_t>(row), shown_, order_);
}

int DataListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_);
}

int DataListModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    // Without a data set only the columns before the first value column remain.
    return data_ == nullptr ? kListFirstValueColumn : ListColumnCount(*data_);
}

QVariant DataListModel::data(const QModelIndex& index, int role) const {
    // Rows past those shown yield nothing, even when the data set already holds their samples.
    if (data_ == nullptr || !index.isValid() || index.row() >= static_cast<int>(shown_)) {
        return {};
    }
    switch (role) {
        case Qt::DisplayRole:
            return ListCellText(*data_, SampleOfRow(index.row()), index.column(), patterns_);
        case Qt::TextAlignmentRole:
            // Numbers line up on their last digit; the date reads from the left.
            return static_cast<int>(index.column() == kListDateColumn
                                        ? Qt::AlignLeft | Qt::AlignVCenter
                                        : Qt::AlignRight | Qt::AlignVCenter);
        default:
            return {};
    }
}

QVariant DataListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    if (data_ == nullptr) {
        // An empty data set still gives the titles of the number and date columns, so the header
        // reads the same before any data is shown.
        static const DataSet kEmpty;
        return ListColumnTitle(kEmpty, section);
    }
    return ListColumnTitle(*data_, section);
}

Qt::ItemFlags DataListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
