// The operation panel's status list and its centred words, painted at font size 10.
#include "panel/PindleStatusPicture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

#include "app/Twips.h"
#include "panel/PanelWidgets.h"
#include "panel/StatusListLayout.h"
#include "text/LangageSet.h"

namespace {

// This size is passed to PanelFont in the constructor, and paintEvent reads the result back
// through font().
constexpr double kFontPoints = 10;

// PlaceStatusList works in twips, so the widget's pixel width and line height are converted before
// the call.
double PixelsToTwips(double pixels) {
    return Twips::FromPixels(pixels);
}

// The drawing area as screen readers see it: read-only text, one row per line, so that a reader
// can go through the rows one by one.
class StatusPictureAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    // The StaticText role together with the text interface below lets a reader treat the painted
    // rows as read-only text.
    explicit StatusPictureAccessible(QWidget* widget)
        : QAccessibleWidget(widget, QAccessible::StaticText) {}

    // Only the text interface is served here. Every other interface request falls back to the
    // widget's default.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }
    // The Value text is the whole shown text. Name, description and the other kinds come from the
    // widget as usual.
    QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? Shown() : QAccessibleWidget::text(kind);
    }

    // The selection and cursor members are fixed: there is never a selection, the cursor stays at
    // 0, and every setter does nothing. That keeps the text read-only.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // The range is cut from the full text. For example, with "ab\ncd", text(1, 4) gives "b\nc".
    QString text(int start, int end) const override { return Shown().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Shown().size()); }
    // No per-character geometry is kept, so rectangles are empty and no point maps to an offset.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // The whole text is reported as one run with no attributes.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

  private:
    // Shown reads the accessible description that Describe keeps in step with what is painted.
    QString Shown() const { return static_cast<const PindleStatusPicture*>(widget())->Text(); }
};

// Returning nullptr for any other class lets Qt go on to its other factories and its default
// interfaces.
QAccessibleInterface* StatusPictureAccessibleFactory(const QString& class_name, QObject* object) {
    if (class_name == QLatin1String("PindleStatusPicture") && object != nullptr &&
        object->isWidgetType()) {
        return new StatusPictureAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}

}  // namespace

// The static local runs the lambda once per process, when the first picture is constructed. Later
// pictures reuse the installed factory.
PindleStatusPicture::PindleStatusPicture(QWidget* parent) : QWidget(parent) {
    // Installed before anything below can make the toolkit build (and keep) this widget's
    // accessible interface without it.
    static const bool factory_installed = [] {
        QAccessible::installFactory(&StatusPictureAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factory_installed);
    setFont(PanelFont(font(), kFontPoints));
    setAccessibleName(MessageText(19));  // "Varnel 状態"
}

// Black, and any colour not listed, ends up as black.
QColor PindleStatusPicture::ColourOf(StatusLine::Colour colour) {
    switch (colour) {
        case StatusLine::Colour::Red:
            return QColor(255, 0, 0);
        case StatusLine::Colour::Green:
            return QColor(0, 255, 0);
        case StatusLine::Colour::Black:
            break;
    }
    return QColor(0, 0, 0);
}

// Clearing word_ matters because Describe and paintEvent both show the word whenever it is not
// empty. A list alone is shown only with word_ empty.
void PindleStatusPicture::ShowLines(std::vector<StatusLine> lines) {
    lines_ = std::move(lines);
    word_.clear();
    Describe();
    update();
}

// The list is cleared so that only the word is left to describe and paint.
void PindleStatusPicture::ShowWord(const QString& word, const QColor& colour) {
    lines_.clear();
    word_ = word;
    word_colour_ = colour;
    Describe();
    update();
}

// The description is either the word or one line per row, as "label value", or just the value when
// the label is empty. A text-change event goes out only when the text really changed and an
// accessibility client is active.
void PindleStatusPicture::Describe() {
    const QString before = Text();
    if (!word_.isEmpty()) {
        setAccessibleDescription(word_);
    } else {
        QStringList text;
        for (const StatusLine& line : lines_) {
            text << (line.label.isEmpty() ? line.value : line.label + u' ' + line.value);
        }
        setAccessibleDescription(text.join(u'\n'));
    }
    if (Text() != before && QAccessible::isActive()) {
        QAccessibleTextUpdateEvent changed(this, 0, before, Text());
        QAccessible::updateAccessibility(&changed);
    }
}

// In word mode the word is centred in the whole area and no list is drawn.
void PindleStatusPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    if (!word_.isEmpty()) {
        painter.setPen(word_colour_);
        painter.drawText(rect(), Qt::AlignCenter, word_);
        return;
    }
    const QFontMetrics metrics(font());
    // Placement is computed in twips and converted back to pixels for each row.
    const std::vector<StatusLinePlacement> places =
        PlaceStatusList(lines_, PixelsToTwips(width()), PixelsToTwips(metrics.height()));
    // places is read by row index, so PlaceStatusList must return at least one placement per line.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const StatusLine& line = lines_[i];
        // Label and value share one baseline: the Japanese glyphs come from a fallback face
        // whose line box differs from that of the digits, so aligning boxes would shift them.
        const int baseline = Twips::ToPixels(places[i].top) + metrics.ascent();
        const int label_right = Twips::ToPixels(places[i].label_right);
        const int value_left = Twips::ToPixels(places[i].value_left);
        if (!line.label.isEmpty()) {
            painter.setPen(Qt::black);
            // The label is right-aligned: it starts at label_right minus its own advance, so every
            // label ends at the same x.
            painter.drawText(label_right - metrics.horizontalAdvance(line.label), baseline,
                             line.label);
        }
        painter.setPen(ColourOf(line.colour));
        painter.drawText(value_left, baseline, line.value);
    }
}
