// Small makers shared by the data window's pieces: controls named as the window names them,
// the rectangles of the layout rules as pixels, and a scroll bar placed as the rules say.
#pragma once

#include <QRect>
#include <QString>
#include <QStyle>
#include <QWidget>

#include "dataview/DataFormLayout.h"

class QGroupBox;
class QPushButton;
class QScrollBar;
class QTabBar;
class QToolButton;

namespace DataViewWidgets {

// A rectangle of the layout rules as pixels: edges rounded one by one, so that stacked controls
// meet without a gap.
QRect ToPixels(const DataFormLayout::Rect& r);

// The widget with `name` as its object and accessible names.
template <typename Widget>
Widget* Named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    widget->setAccessibleName(name);
    return widget;
}

// A button whose object and accessible names are `name`.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text);
// A small button without focus showing `text`, or the style's picture when there is no text.
QPushButton* MakePictureButton(QWidget* parent, const QString& name, QStyle::StandardPixmap icon,
                               const QString& text = QString());
// A frame whose caption sits on its top line, so that what lies inside it keeps its place.
void CaptionOnTheLine(QGroupBox* frame);
// A hidden scroll bar without focus.
QScrollBar* MakeScrollBar(QWidget* parent, Qt::Orientation orientation, const QString& name);
// The tab strip of a data window with its two tabs, on top of a framed body (its parent).
QTabBar* MakeTabStrip(QWidget* parent);
// The small button without focus that collapses the top panel, `size` in pixels.
QToolButton* MakeCollapseToggle(QWidget* parent, QSize size);
// The sub-window of a window shown in a multi-window area (when it has one) shown, raised, made
// active and moved back inside the area as far as its size allows.
void ShowInArea(QWidget* window);
// Range, steps, value, place and visibility as the layout rules give them, without announcing
// the value.
void PlaceScrollBar(QScrollBar* bar, const DataFormLayout::ScrollBar& place);

}  // namespace DataViewWidgets
