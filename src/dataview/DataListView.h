// DataListView: the list page of a data window, one row per sample (number, date, one value per
// channel), over DataListModel. The window only draws; the texts and the order are core rules.
#pragma once

#include <QTableView>
#include <functional>

#include "common/DataSet.h"

class DataListModel;

class DataListView : public QTableView {
    Q_OBJECT

  public:
    explicit DataListView(QWidget* parent = nullptr);
    ~DataListView() override;

    // Shows the data set (not copied: the caller keeps it alive and unchanged while shown). The
    // list starts empty, in ascending order; Fill() brings the rows in.
    void SetDataSet(const DataSet* data_set);

    // Fills the list: rows made visible in steps, yielding to pending events
    // (QCoreApplication::processEvents) after every 1,000 rows; returns when all rows are in.
    // The pointer shows busy meanwhile. Ends in ascending order with its mark on "番号".
    void Fill();

    // The data set has grown (a real-time sample): adds the rows of the new samples at their
    // place in the current order.
    void Append();

    // Percent 0..100 of the rows filled so far (drives the progress window while filling).
    double FillRatio() const;

    // Rows in the list now.
    int RowCount() const;

    // True while the order is descending (the header of column 0 shows the descending mark).
    bool IsDescending() const;

    // What Fill() calls to let pending events run; QCoreApplication::processEvents unless set.
    // Tests count the yields through it.
    using EventYield = std::function<void()>;
    void SetEventYield(EventYield yield);

    const DataListModel* ListModel() const { return model_; }

  private:
    void OnHeaderClicked(int column);
    void ShowOrderMark();
    void FitColumnWidths();

    DataListModel* model_ = nullptr;
    EventYield yield_;
};
