#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/variation/point_statistics.h"

// The statistics of a tolerance run too large to keep every sample's curves
// at once, from the samples taken in chunks, each chunk's values in the runs'
// memory (PointRun) and every chunk seen in the samples' order. Exactly the
// values RunStatistics gives, in two sweeps of the samples however many there
// are:
//  - the first chunk (a random subset: every sample is drawn alike) places,
//    around each rank a percentile needs, a few edges from its own values;
//  - the first sweep counts every point's values between those edges, so the
//    bin holding each rank and how many values lie below it are known exactly;
//  - the second sweep keeps only the values of those bins, and the ranks are
//    selected among them.
// A rank the first chunk misplaced falls beside the edges and its whole side
// is kept, which costs memory, never a wrong value. A point whose values hold
// a NaN has no spread; one holding both +0 and -0 (equal, with different
// bits) keeps its whole column in the samples' order and goes through
// Percentile as the single-sweep statistics do. What the second sweep keeps
// is known before it starts, so it is split into groups of runs that fit a
// memory budget, one sweep per group.
namespace korvanel {

class StreamedStatistics {
public:
    // For `n` samples over `runs` (whose data point into the chunk memory),
    // with edges and counts kept within `edge_budget` bytes.
    StreamedStatistics(std::vector<PointRun> runs, std::size_t n, std::size_t edge_budget);

    std::size_t RunCount() const { return runs_.size(); }

    // The first sweep. Places run r's edges from the first chunk, its `rows`
    // samples in the run's memory (before CountChunk of that chunk).
    void PlaceEdges(std::size_t r, std::size_t rows);
    // Counts a chunk's `rows` samples of run r.
    void CountChunk(std::size_t r, std::size_t rows);

    // After the first sweep: the runs in groups whose kept values fit `budget`
    // bytes each (a run alone may pass it), for one more sweep each.
    std::vector<std::vector<std::size_t>> PlanKeeping(std::size_t budget);

    // The second sweep, for the runs of one group: keeps what a chunk of run r
    // holds of its bins, then writes the run's statistics into its spread.
    void KeepChunk(std::size_t r, std::size_t rows);
    void Finish(std::size_t r);

private:
    // The values v with low <= v < high (v <= high where `closed`) of one
    // point, and their rank among all of its values.
    struct Segment {
        double low, high;
        bool closed;
        std::size_t first_rank, count;
        std::vector<double> values;
    };
    struct Cell {
        double lowest = std::numeric_limits<double>::infinity();
        double highest = -std::numeric_limits<double>::infinity();
        bool nan = false, positive_zero = false, negative_zero = false;
        bool whole = false;  // keeps its whole column
        std::vector<Segment> segments;
        std::uint8_t segment_of[6] = {};  // for ranks lo_[q] and lo_[q] + 1
    };
    struct RunState {
        std::vector<Cell> cells;
        std::vector<double> edges;           // per point, per percentile, edge_count_
        std::vector<std::uint32_t> counts;   // per point, per percentile, edge_count_ + 1
    };

    double Value(const PointRun& run, std::size_t row, std::size_t w) const {
        return run.data[row * run.stride + w];
    }
    void PlanCell(Cell& cell, const double* edges, const std::uint32_t* counts) const;
    double RankValue(Cell& cell, std::size_t slot) const;

    std::vector<PointRun> runs_;
    std::vector<RunState> state_;
    std::size_t n_;
    std::size_t bins_;        // between the edges, per percentile
    std::size_t edge_count_;  // bins_ + 1
    double h_[3];
    std::size_t lo_[3];
};

}  // namespace korvanel
