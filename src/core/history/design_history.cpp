#include "core/history/design_history.h"

#include <utility>

namespace korvanel {

void DesignHistory::Reset(const DesignSnapshot& start) {
    undo_.clear();
    redo_.clear();
    present_ = Step{start, false};
    saved_ = start;
}

bool DesignHistory::Record(const DesignSnapshot& now, bool recomputes) {
    if (now == present_.design) return false;
    undo_.push_back(std::move(present_));
    present_ = Step{now, recomputes};
    redo_.clear();
    return true;
}

// The present state's step is the one undo crosses; its flag travels with
// it onto the redo stack, so redo recomputes as the step did.
DesignHistory::Move DesignHistory::Undo() {
    if (undo_.empty()) return {};
    const bool recomputes = present_.recomputes;
    redo_.push_back(std::move(present_));
    present_ = std::move(undo_.back());
    undo_.pop_back();
    return {&present_.design, recomputes};
}

DesignHistory::Move DesignHistory::Redo() {
    if (redo_.empty()) return {};
    undo_.push_back(std::move(present_));
    present_ = std::move(redo_.back());
    redo_.pop_back();
    return {&present_.design, present_.recomputes};
}

void DesignHistory::RenameFile(const std::string& from, const std::string& to) {
    auto rename = [&](DesignSnapshot& d) {
        if (d.file == from) d.file = to;
    };
    for (Step& s : undo_) rename(s.design);
    for (Step& s : redo_) rename(s.design);
    rename(present_.design);
    rename(saved_);
}

}  // namespace korvanel
