// Small makers shared by the data window's pieces: controls with the object names the window
// gives them (tests and settings find them so) and the names a person reads, the rectangles of the
// layout rules as pixels, and a scroll bar placed as the rules say.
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

// The widget with `name` as its object name. Its accessible name stays its own: a screen reader
// reads what the widget shows, never the name the code finds it by.
template <typename Widget>
Widget* Named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// A button with the object name `name`; a screen reader reads its caption.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text);
// A small button showing `text`, or the style's picture when there is no text, reached with Tab
// but not taking the focus on a click; `spoken` says what it does (its symbol says nothing).
QPushButton* MakePictureButton(QWidget* parent, const QString& name, const QString& spoken,
                               QStyle::StandardPixmap icon, const QString& text = QString());
// A frame whose caption sits on its top line, so that what lies inside it keeps its place.
void CaptionOnTheLine(QGroupBox* frame);
// A hidden scroll bar without focus; `spoken` is its name for a screen reader.
QScrollBar* MakeScrollBar(QWidget* parent, Qt::Orientation orientation, const QString& name,
                          const QString& spoken);
// The tab strip of a data window with its two tabs, on top of a framed body (its parent).
QTabBar* MakeTabStrip(QWidget* parent);
// The small button that collapses the top panel, `size` in pixels; reached with Tab, not taking
// the focus on a click.
QToolButton* MakeCollapseToggle(QWidget* parent, QSize size);
// The sub-window of a window shown in a multi-window area (when it has one) shown, raised, made
// active and moved back inside the area as far as its size allows.
void ShowInArea(QWidget* window);
// Range, steps, value, place and visibility as the layout rules give them, without announcing
// the value.
void PlaceScrollBar(QScrollBar* bar, const DataFormLayout::ScrollBar& place);

}  // namespace DataViewWidgets
