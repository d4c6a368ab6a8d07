#pragma once
#include <vector>

#include "core/history/design_snapshot.h"

// The design's history: what undo goes back to, what redo goes forward to,
// and the state last saved, against which "changed" is judged. Knows
// nothing of windows or of what a step was, only whether restoring it
// means recomputing the curves.
namespace korvanel {

class DesignHistory {
public:
    // A new history starting at `start`, which counts as saved (the
    // defaults, or the file opened at start).
    void Reset(const DesignSnapshot& start);

    // `now` as a new step after the present one, unless it equals the
    // present; a new step drops whatever redo held. `recomputes`: undoing or
    // redoing it recomputes the curves, as making it did. True when a step
    // was added.
    bool Record(const DesignSnapshot& now, bool recomputes);

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }

    // What undo or redo leads to, and whether the step it crossed recomputes.
    struct Move {
        const DesignSnapshot* design = nullptr;
        bool recomputes = false;
    };
    // Steps back or forward; a Move with no design when there is nothing to go to.
    Move Undo();
    Move Redo();

    const DesignSnapshot& Present() const { return present_.design; }

    // The present state is what the design's file now holds.
    void MarkSaved() { saved_ = present_.design; }
    // Save As gave the design of `from` the file `to`: every state that
    // belonged to `from` now belongs to `to`, so that undoing an edit made
    // before it still saves there; states of other files (before an Open)
    // keep theirs.
    void RenameFile(const std::string& from, const std::string& to);
    // `now` differs from the state last saved; undoing back to it counts as unchanged.
    bool Differs(const DesignSnapshot& now) const { return !(now == saved_); }

private:
    struct Step {
        DesignSnapshot design;
        bool recomputes = false;  // of the step that led to this state
    };
    std::vector<Step> undo_;  // the states before the present, oldest first
    std::vector<Step> redo_;  // the states undone, the next one last
    Step present_;
    DesignSnapshot saved_;
};

}  // namespace korvanel
