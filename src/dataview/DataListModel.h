// DataListModel: the data list as a table model over a data set it does not copy. Cells are
// formatted when asked for; the model keeps only how many rows are in and their order, so a
// list of 500,000 samples costs no memory per row.
#pragma once

#include <QAbstractTableModel>
#include <cstddef>
#include <functional>

#include "common/DataSet.h"
#include "dataview/DataListRules.h"

class DataListModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit DataListModel(QObject* parent = nullptr);

    // Shows a data set: the list is emptied and ascending. The data set is not copied; it must
    // stay alive while shown and may only grow (real-time samples), never shrink.
    void SetDataSet(const DataSet* data);
    const DataSet* Data() const { return data_; }

    // Brings rows in up to `count` (at most the sample count), each at its place in the order.
    void ShowRows(std::size_t count);

    // Brings every row in, in steps up to the next multiple of 1,000 rows, calling
    // `yield_events` after every step that ends on such a multiple. Ends in ascending order.
    void Fill(const std::function<void()>& yield_events);

    // Brings in the rows of samples added to the data set since.
    void Append();

    std::size_t ShownRows() const { return shown_; }
    std::size_t SampleCount() const;
    // Percent of the samples in the list, 0..100.
    double FillRatio() const;

    ListOrder Order() const { return order_; }
    void SetOrder(ListOrder order);
    // A click on a column header: only "番号" flips the order.
    void HeaderClicked(int column);
    // The header mark picture of "番号": 1 ascending, 2 descending.
    int HeaderMark() const { return HeaderMarkPicture(order_); }

    // The 0-based sample a row shows.
    std::size_t SampleOfRow(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  Q_SIGNALS:
    void OrderChanged();

  private:
    const DataSet* data_ = nullptr;
    std::size_t shown_ = 0;
    ListOrder order_ = ListOrder::Ascending;
    ListCellPatterns patterns_;
};
