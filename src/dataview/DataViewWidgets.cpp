// Makers of the data window's controls and the conversions of its layout.
#include "dataview/DataViewWidgets.h"

#include <QFrame>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>

#include "app/Twips.h"
#include "text/LangageSet.h"

namespace DataViewWidgets {

QRect ToPixels(const DataFormLayout::Rect& r) {
    const QPoint top_left = Twips::PointToPixels(r.left, r.top);
    const QPoint bottom_right = Twips::PointToPixels(r.Right(), r.Bottom());
    return {top_left, QSize(bottom_right.x() - top_left.x(), bottom_right.y() - top_left.y())};
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QPushButton* MakePictureButton(QWidget* parent, const QString& name, const QString& spoken,
                               QStyle::StandardPixmap icon, const QString& text) {
    QPushButton* b = MakeButton(parent, name, text);
    if (text.isEmpty()) {
        b->setIcon(parent->style()->standardIcon(icon));
    }
    b->setAccessibleName(spoken);
    // A click leaves the focus where it was (the graph keeps its keys); Tab reaches the button.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

void CaptionOnTheLine(QGroupBox* frame) {
    frame->setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid #a0a0a0; border-radius: 2px; margin-top: 0.5em; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));
}

QScrollBar* MakeScrollBar(QWidget* parent, Qt::Orientation orientation, const QString& name,
                          const QString& spoken) {
    auto* bar = new QScrollBar(orientation, parent);
    bar->setObjectName(name);
    bar->setAccessibleName(spoken);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->hide();
    return bar;
}

QTabBar* MakeTabStrip(QWidget* parent) {
    auto* body = Named(new QFrame(parent), QStringLiteral("MainTabStrip"));
    body->setFrameShape(QFrame::StyledPanel);
    auto* strip = new QTabBar(body);
    strip->setObjectName(QStringLiteral("MainTabBar"));
    strip->setAccessibleName(MessageText(221));  // "グラフと一覧"; each tab is read by its text
    strip->setDrawBase(false);
    // Tabs low enough for the pages that begin 350 below the strip's top.
    strip->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 1px 14px; margin-top: 2px; margin-right: 1px;"
        " border: 1px solid #a0a0a0; border-bottom: none; border-top-left-radius: 3px;"
        " border-top-right-radius: 3px; background: #e2e2e2; }"
        "QTabBar::tab:selected { margin-top: 0px; background: palette(window); }"));
    strip->addTab(QString());
    strip->addTab(QString());
    strip->move(0, 0);
    return strip;
}

QToolButton* MakeCollapseToggle(QWidget* parent, QSize size) {
    auto* toggle = Named(new QToolButton(parent), QStringLiteral("MianControlDispSelectCommand"));
    toggle->setFocusPolicy(Qt::TabFocus);
    QFont small = toggle->font();
    small.setPointSizeF(6);
    toggle->setFont(small);
    toggle->resize(size);
    return toggle;
}

void ShowInArea(QWidget* window) {
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (sub == nullptr) {
        return;
    }
    sub->show();
    sub->raise();
    if (QMdiArea* area = sub->mdiArea(); area != nullptr) {
        // The area's own placement may push a large window past its right or bottom edge,
        // hiding the graphs' buttons: it is moved back inside as far as its size allows.
        const QSize room = area->viewport()->size();
        sub->move(std::max(0, std::min(sub->x(), room.width() - sub->width())),
                  std::max(0, std::min(sub->y(), room.height() - sub->height())));
        area->setActiveSubWindow(sub);
    }
}

void PlaceScrollBar(QScrollBar* bar, const DataFormLayout::ScrollBar& place) {
    const QSignalBlocker block(bar);
    bar->setRange(0, place.maximum);
    bar->setSingleStep(std::max(1, place.small_step));
    bar->setPageStep(std::max(1, place.large_step));
    bar->setValue(place.value);
    bar->setGeometry(ToPixels(place.rect));
    bar->setVisible(place.shown);
}

}  // namespace DataViewWidgets
