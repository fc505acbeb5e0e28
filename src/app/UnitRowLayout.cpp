// Unit row placement of the temperature-unit dialog.
#include "app/UnitRowLayout.h"

UnitRowPlacement PlaceUnitRow(const QRect& option, const QSize& label, int label_gap,
                              int picture_gap) {
    UnitRowPlacement p;
    // Centres the label on the button using integer halves: a top of 10, a button height of 21 and
    // a label height of 13 give 10 + 10 - 6 = 14.
    p.label.setY(option.top() + option.height() / 2 - label.height() / 2);
    p.label.setX(option.left() + option.width() + label_gap);
    p.picture.setY(p.label.y());
    // The picture starts after the label's right edge plus the gap, on the label's top line.
    p.picture.setX(p.label.x() + label.width() + picture_gap);
    return p;
}
