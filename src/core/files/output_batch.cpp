#include "core/files/output_batch.h"

namespace korvanel {

OutputBatch::OutputBatch() : calls_(own_calls_) {}

OutputBatch::OutputBatch(SaveCalls& calls) : calls_(calls) {}

bool OutputBatch::Check(const std::string& path, FileError& err) const { return CheckSaveTarget(path, err); }

bool OutputBatch::Add(const std::string& path, std::string_view contents, FileError& err) {
    StagedSave save;
    if (!save.Stage(path, contents, calls_, err)) return false;
    staged_.push_back(std::move(save));
    return true;
}

bool OutputBatch::Commit(const FirstStep& first, FileError& err) {
    err = FileError{};
    if (first && !first()) {
        Discard();
        return false;
    }
    // Each rename replaces one target whole; a rename within its own folder
    // fails only when the folder changed under the run.
    for (StagedSave& save : staged_) {
        if (!save.Commit(err)) {
            Discard();
            return false;
        }
    }
    staged_.clear();
    return true;
}

void OutputBatch::Discard() {
    for (StagedSave& save : staged_) save.Discard();
    staged_.clear();
}

}  // namespace korvanel
