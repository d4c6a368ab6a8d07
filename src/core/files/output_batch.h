#pragma once
#include <functional>
#include <list>
#include <string>
#include <string_view>

#include "core/files/file_error.h"
#include "core/files/safe_save.h"

// The files one run writes, changed all together or not at all: every
// target is checked before the work that fills it, each file is staged
// beside its target as it is ready, and only when all are staged do they
// take their targets' places. A batch that is not committed removes every
// temporary file it made and leaves every target as it was.
namespace korvanel {

class OutputBatch {
public:
    OutputBatch();
    // `calls` must outlive the batch (tests make one call fail).
    explicit OutputBatch(SaveCalls& calls);
    ~OutputBatch() { Discard(); }
    OutputBatch(const OutputBatch&) = delete;
    OutputBatch& operator=(const OutputBatch&) = delete;

    // CheckSaveTarget for each path, before anything is written.
    bool Check(const std::string& path, FileError& err) const;
    // Writes `contents` to the temporary file of `path`. False with `err`;
    // the batch is then of no further use but to be discarded.
    bool Add(const std::string& path, std::string_view contents, FileError& err);

    // A step of the commit that is not a staged file (the driver library's
    // create-if-absent, say): runs first, and when it refuses, nothing else
    // is renamed. True to go on; false with its message already given.
    using FirstStep = std::function<bool()>;
    // Runs `first` (when given), then renames every staged file into place in
    // the order added. False with `err` when a rename fails (the files not yet
    // renamed are discarded), or false with `err` empty when `first` refused.
    bool Commit(const FirstStep& first, FileError& err);
    void Discard();

    bool Empty() const { return staged_.empty(); }

private:
    SaveCalls own_calls_;
    SaveCalls& calls_;
    std::list<StagedSave> staged_;
};

}  // namespace korvanel
