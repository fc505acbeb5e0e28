// Placement of one row of the temperature-unit dialog: an option button, its label centred on
// the button's height beside it, and the unit picture beside the label.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

struct UnitRowPlacement {
    QPoint label;    // top-left of the label
    QPoint picture;  // top-left of the unit picture
};

// option: the option button's rectangle; label: the label's size; the gaps are the spaces
// between button and label and between label and picture, in the same unit as the rest.
UnitRowPlacement PlaceUnitRow(const QRect& option, const QSize& label, int label_gap,
                              int picture_gap);
