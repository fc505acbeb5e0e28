// DataViewModel: what a data window shows, without the window: its copy of the data set, each
// channel's extremes and shown values, the shared shown dates, the graph commands (fit, zoom,
// move, the drag box, the read-out), the real-time samples taken in, the saved flag and how far
// the window is filled. The window draws what it holds and redraws when it announces a change.
#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/DataSet.h"
#include "dataview/ChannelStatistics.h"
#include "dataview/DataSetInfo.h"
#include "dataview/GraphNavigation.h"
#include "dataview/RangeIndex.h"

class DataListModel;

// Per-channel state: the shown value range, the extremes of the whole column and the index its
// graph's curve is drawn from. The view statistics and the stored picture live with the
// channel's graph (GraphPicture).
struct ChannelRecord {
    int kind = 0;
    ChannelExtremes extremes;  // 0-based sample indices
    double shown_top = 0;
    double shown_bottom = 0;
    RangeIndex index;  // of the channel's values, kept up with every sample taken in
};

// The commands of the graph buttons; each has its busy flag.
enum class GraphCommand {
    Fit,
    ValueZoomIn,
    ValueZoomOut,
    ValueUp,
    ValueDown,
    DateZoomIn,
    DateZoomOut,
    DateLeft,
    DateRight,
};

class DataViewModel final : public QObject {
    Q_OBJECT

  public:
    using Range = GraphNavigation::Range;
    using Point = GraphNavigation::Point;

    // How far the window may be laid out and painted. Only NotReady stops it; the other states
    // say how the window got ready.
    enum class LayoutState {
        NotReady = 0,       // being filled or emptied: no layout, the panel paints nothing
        Ready = 1,          // filled
        FillingList = 2,    // the list is taking its rows in
        GrownBySample = 3,  // a real-time sample was taken in
    };

    // The drawn picture of one graph that a mouse point refers to: its date centre and the
    // ranges it was drawn with (they lag behind the shown ranges until the next redraw).
    struct Plot {
        double centre = 0;
        Range dates;
        Range values;
    };

    // The box being dragged, both corners clamped into the plot.
    struct DragBox {
        Point from;
        Point to;
        bool valid = false;
    };

    // What a release on a graph did.
    enum class Release {
        NoBox,    // no box was being dragged on this graph
        Refused,  // the box was too small: nothing changed
        Applied,  // the box's dates and values are shown now
    };

    // The read-out of one graph: the sample's date and value, and where its point lies.
    struct ReadOut {
        QString text;
        Point point;
        bool point_shown = false;  // the value lies within the drawn values
    };

    explicit DataViewModel(QObject* parent = nullptr);

    // --- The data set ---
    // Takes a data set in as the window holds it: dates clamped and non-decreasing, information
    // dates and count set, every column and the marks cut to the sample count (a column short of
    // it is filled with missing values, the marks with 0). The first view fits every sample; file
    // data counts as saved, other data not.
    void Load(DataSet data_set);
    const DataSet& Data() const { return data_; }
    const std::vector<ChannelRecord>& Channels() const { return channels_; }
    // The samples whose date lies before the one before them (only a real-time run whose
    // computer clock was set back has any): the graphs draw each stretch on its own.
    const std::vector<std::size_t>& Descents() const { return descents_; }
    QString Caption() const { return caption_; }
    QString DefaultFileName() const { return default_file_name_; }
    // The information panel's title: the caption for file data, the kind of data otherwise.
    QString PanelTitle() const;
    // The text of information row `row` (0..6) in the temperature unit given.
    QString InfoText(int row, std::uint8_t temp_mode) const;
    // The information block of a printout: caption, identification, model and version.
    QString PrintInformation(std::uint8_t temp_mode) const;

    // --- Filling ---
    LayoutState Layout() const { return layout_; }
    void SetLayout(LayoutState state) { layout_ = state; }
    // The list that takes the rows in; the fill progress reads it.
    void SetList(const DataListModel* list) { list_ = list; }
    // Percent 0..100 of the rows in the list.
    double FillProgress() const;

    // --- Saving ---
    bool Saved() const { return saved_; }
    void SetSaved(bool saved);
    // Samples that would be lost on closing: the save question is asked for them.
    bool HasUnsavedSamples() const { return data_.SampleCount() >= 1 && !saved_; }
    // The question asked before unsaved samples are let go: " 'caption' のデータを保存しますか？".
    QString SaveQuestion() const;

    // --- The shown ranges and the graph commands ---
    Range ShownDates() const { return {shown_start_, shown_end_}; }
    Range ShownValues(int c) const;
    // Each announces a change, and only a change.
    void SetShownDates(const Range& dates);
    void SetShownValues(int c, const Range& values);
    // Navigation (the buttons, the drag box) is off while a real-time view follows its samples.
    bool NavigationEnabled() const { return navigation_enabled_; }
    void SetNavigationEnabled(bool enabled) { navigation_enabled_ = enabled; }
    // Runs a graph command; the value commands act on channel c. Nothing without samples, and
    // nothing for a command that is still running.
    void RunCommand(GraphCommand command, int c = 0);

    // --- The mouse on a graph ---
    // A press on graph c starts a box there, when navigation is on and no box is dragged.
    void PressGraph(int c, const Point& p, const Plot& plot);
    bool Dragging() const { return dragging_; }
    // The box dragged to p on graph c; none when no box is dragged on that graph.
    std::optional<DragBox> DragTo(int c, const Point& p, const Plot& plot) const;
    // The box ends at p: a valid box shows its dates on every graph and its values on graph c.
    Release ReleaseGraph(int c, const Point& p, const Plot& plot);
    // The sample nearest the mouse at p on a graph, as a sample number 1..N; 0 for none.
    std::size_t NearestSample(const Point& p, const Plot& plot) const;
    // The read-out of sample `sample` (1..N) on graph c drawn as `plot`.
    ReadOut ReadOutOf(std::size_t sample, int c, const Plot& plot) const;

    // --- Real time ---
    // Room for a whole run in every column, so that taking samples in never moves them.
    void ReserveForRun(std::size_t samples);
    // The room kept for a run given back once it has ended.
    void GiveBackRoom();
    // Takes in the newest sample of `taken` (its last date, and the last value of each channel,
    // missing for a channel without values): one more sample, the extremes, the information
    // record's last date and count, unsaved. False, and nothing taken, when `taken` holds no sample
    // or the window holds a whole run already.
    bool AppendSample(const DataSet& taken);
    // The view a moving real-time window asks for: its dates, and each channel's running
    // extremes with a margin around them.
    void FollowMovingWindow(const Range& dates, const std::vector<double>& top,
                            const std::vector<double>& bottom);

  Q_SIGNALS:
    // The shown dates changed, and maybe the values of every channel: every graph again.
    void DatesChanged();
    // The shown values of one channel changed.
    void ValuesChanged(int channel);
    // A real-time sample was taken in; the data set holds `count` samples now.
    void SampleAppended(std::size_t count);
    void SavedChanged(bool saved);

  private:
    void Fit();
    void ChangeValues(int c, Range (*rule)(const Range&, const GraphNavigation::Axis&));

    DataSet data_;
    std::vector<std::size_t> descents_;
    std::vector<ChannelRecord> channels_;
    QString caption_;
    QString default_file_name_;
    bool saved_ = false;
    LayoutState layout_ = LayoutState::NotReady;
    const DataListModel* list_ = nullptr;
    bool navigation_enabled_ = false;
    double shown_start_ = 0;
    double shown_end_ = 0;
    std::vector<bool> busy_;
    // The drag box: pressed on graph drag_channel_ at drag_from_.
    bool dragging_ = false;
    int drag_channel_ = -1;
    Point drag_from_;
};
