// The smallest and the largest value of any run of samples of one column without walking the run:
// a tree over the values, sixteen samples to a node at the first level and sixteen nodes to a node
// at each level above, every node keeping its extremes and their sample indices. A query takes at
// most fifteen pieces on each side at each level, so it costs O(log n) whatever the run's length,
// and reads the values only at its two ends. Built once per data set; samples appended later are
// taken in by updating the last node of each level. A missing value (NaN) takes no part in any
// extreme; its place is kept in a list, so that a curve can break there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class RangeIndex {
  public:
    // The extremes of a run as 0-based sample indices. Of equal values (compared with ==, so that
    // -0 and 0 are equal) both the earliest and the latest sample are named. Missing values are
    // passed over; a run of nothing but missing values has NaN extremes (HasValue() false).
    struct Extremes {
        std::size_t largest_first = 0;
        std::size_t largest_last = 0;
        std::size_t smallest_first = 0;
        std::size_t smallest_last = 0;
        double largest = 0;  // the values themselves
        double smallest = 0;

        bool HasValue() const { return largest == largest; }
    };

    RangeIndex() = default;

    // Indexes every value from scratch.
    void Build(const std::vector<double>& values);
    // Takes in the values after the first Size(), which must be unchanged since they were indexed
    // (a shorter column is indexed again from scratch). One appended sample costs O(log n).
    void Extend(const std::vector<double>& values);

    // How many values are indexed.
    std::size_t Size() const { return size_; }
    // Whether an indexed value is missing (not a number).
    bool HasNaN() const { return !missing_.empty(); }
    // The 0-based places of the missing values, ascending.
    const std::vector<std::size_t>& Missing() const { return missing_; }
    // Whether a value of values[from..to] (inclusive) is missing; false when from > to.
    bool MissingIn(std::size_t from, std::size_t to) const;
    // Whether the index answers for this column: all of it indexed.
    bool Answers(const std::vector<double>& values) const { return size_ == values.size(); }
    // Changes with every Build, never with Extend (appending leaves the indexed values as they
    // are), so that a result worked out over indexed samples can be kept until it changes.
    std::uint64_t Stamp() const { return stamp_; }

    // The extremes of values[first..last] (first <= last < Size()); `values` is the indexed column.
    Extremes Query(const std::vector<double>& values, std::size_t first, std::size_t last) const;

    // Asks the processor for the nodes a query ending near sample k reads, ahead of the query.
    void Prefetch(std::size_t k) const;

    // Bytes held per indexed sample.
    double BytesPerSample() const;

  private:
    // A node's extremes and their sample indices: 32 bytes for sixteen samples or nodes, about
    // 2.1 bytes a sample in all.
    struct Node {
        double largest;
        double smallest;
        std::uint32_t largest_first;
        std::uint32_t largest_last;
        std::uint32_t smallest_first;
        std::uint32_t smallest_last;
    };

    // Node `node` of level `level` (0 = the first level of nodes) worked out from its children.
    Node NodeOf(const double* values, std::size_t level, std::size_t node) const;

    // levels_[0] holds one node per sixteen samples, levels_[l + 1] one per sixteen nodes of
    // levels_[l]; the last level holds one node.
    std::vector<std::vector<Node>> levels_;
    std::size_t size_ = 0;
    std::vector<std::size_t> missing_;
    std::uint64_t stamp_ = 0;
};
