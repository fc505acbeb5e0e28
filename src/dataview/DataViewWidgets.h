// Small makers shared by the data window's pieces: controls named as the window names them,
// the twips of the layout rules as pixels and back, and a scroll bar placed as the rules say.
#pragma once

#include <QRect>
#include <QString>
#include <QStyle>

#include "dataview/DataFormLayout.h"

class QGroupBox;
class QPushButton;
class QScrollBar;
class QWidget;

namespace DataViewWidgets {

// A length in pixels as twips, not rounded.
double ToTwips(double pixels);
// A rectangle of the layout rules as pixels: edges rounded one by one, so that stacked controls
// meet without a gap.
QRect ToPixels(const DataFormLayout::Rect& r);

// A button whose object and accessible names are `name`.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text);
// A small button without focus showing `text`, or the style's picture when there is no text.
QPushButton* MakePictureButton(QWidget* parent, const QString& name, QStyle::StandardPixmap icon,
                               const QString& text = QString());
// A frame whose caption sits on its top line, so that what lies inside it keeps its place.
void CaptionOnTheLine(QGroupBox* frame);
// A hidden scroll bar without focus.
QScrollBar* MakeScrollBar(QWidget* parent, Qt::Orientation orientation, const QString& name);
// Range, steps, value, place and visibility as the layout rules give them, without announcing
// the value.
void PlaceScrollBar(QScrollBar* bar, const DataFormLayout::ScrollBar& place);

}  // namespace DataViewWidgets
