// The data window's graph page controls: one channel's graph with its side panel (close button,
// value buttons) and its box in the row of channel boxes; and the bar of shared controls (the
// row of boxes, the date buttons, the fit and the graph print button).
#pragma once

#include <QString>
#include <cstddef>
#include <vector>

#include "dataview/DataFormLayout.h"

class GraphPicture;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

struct DataViewChannelControls {
    GraphPicture* graph = nullptr;
    QWidget* side_panel = nullptr;
    QPushButton* close = nullptr;
    QGroupBox* value_frame = nullptr;
    QCheckBox* check = nullptr;
    QLabel* label = nullptr;

    // Graph c of a channel of `kind` and its side panel on the page, its box and label in the
    // frame of boxes. The close button unticks the box; dew point starts unticked.
    static DataViewChannelControls Build(QWidget* page, QWidget* boxes, std::size_t c, int kind);
    // The controls go (the box's frame and the page stay).
    void Delete() const;
    // Graph and side panel placed as the layout rules say.
    void Stack(const DataFormLayout::ChannelPlace& place) const;
    // Shown or hidden, enabled and placed as the layout rules say; the value buttons follow
    // navigation.
    void Place(const DataFormLayout::ChannelPlace& place, bool navigation) const;
};

struct DataViewGraphBar {
    QFrame* bar = nullptr;
    QGroupBox* boxes = nullptr;
    QGroupBox* date_frame = nullptr;
    QPushButton* fit = nullptr;
    QPushButton* print = nullptr;

    static DataViewGraphBar Build(QWidget* page);
    void SetCaptions() const;
    // The boxes and labels of the channels in one row; the frame as wide as the row.
    void PlaceBoxes(const std::vector<DataViewChannelControls>& channels) const;
    // The sizes of the bar's controls, for the page's layout.
    void AddSizes(DataFormLayout::GraphPageInput& in) const;
    // Placed as the layout rules say; fit and date buttons follow navigation.
    void Place(const DataFormLayout::GraphPageLayout& layout, bool navigation) const;
};
