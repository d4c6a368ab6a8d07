// Saving when the disk or the folder will not cooperate: every failure is
// reported with its message and leaves the earlier file exactly as it was,
// with no temporary file behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "child_process.h"
#include "core/files/graph_settings_file.h"
#include "core/files/parameter_file.h"
#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_form.h"
#include "guard.h"
#include "hostile_sources.h"

namespace korvanel {
namespace {

namespace fs = std::filesystem;
using testing::Listing;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// A disk that fills up after `room` bytes of the new file: writes are cut
// short at the limit and then fail with ENOSPC. Before that, writes come
// in odd sizes and are interrupted now and then, as signals can do.
class FillingDisk : public SaveCalls {
public:
    explicit FillingDisk(std::size_t room) : room_(room) {}
    // Every third call fails with EINTR before the room is looked at, so a caller has to retry
    // both ahead of the limit and at it. Otherwise at most 13 bytes go through: with room for 30
    // and 100 to write, the calls give 13, 13, EINTR, 4 and then ENOSPC.
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (++calls_ % 3 == 0) {
            errno = EINTR;
            return -1;
        }
        if (room_ == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t n = std::min({size, room_, std::size_t{13}});
        room_ -= n;
        return SaveCalls::Write(fd, data, n);
    }

private:
    // Counts down over the object's whole life, across every file written through it, so each save
    // under test needs an object of its own.
    std::size_t room_;
    int calls_ = 0;
};

// Goes through the form, as typing would: defaults first, since writing them after the text would
// overwrite Vbx. Returned by value, the set outlives the local form.
ParameterSet DesignWithVbx(const std::string& vbx) {
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    fields.WriteText(InputField::Vbx, vbx);
    return form.Params();
}

// The 60-second alarm covers one whole test, so the loop over every byte count must finish within
// it, not just each save.
class HostileSaveTest : public testing::HangGuardedTest {};

// The disk fills at every possible byte of both files.
TEST_F(HostileSaveTest, DiskFillingUpAtAnyByteKeepsTheEarlierFile) {
    TempDir dir;
    const std::string param_path = dir / "design.param", settings_path = dir / "LogGraph.settings";
    const ParameterSet old_design = DesignWithVbx("41"), new_design = DesignWithVbx("77");
    const GraphPositions old_positions{2, 0, 10, 3, 4}, new_positions{-32768, 32767, 12, 0, -12};
    FileError err;
    ASSERT_TRUE(SaveParameterFile(param_path, old_design, err));
    ASSERT_TRUE(SaveGraphSettings(settings_path, old_positions, err));
    std::string param_bytes = ReadBytes(param_path), settings_bytes = ReadBytes(settings_path);
    const auto names = Listing(dir.path());

    // The parameter size is measured on the old design and used for the new one, so both must
    // format to the same length: a shorter new file would save too early and fail the loop, a
    // longer one would not fit in the last save. The settings size comes from the new text itself.
    const struct {
        const char* what;
        std::size_t size;
        std::function<bool(SaveCalls&, FileError&)> save;
    } files[] = {
        {"parameter file", param_bytes.size(),
         [&](SaveCalls& c, FileError& e) { return SaveParameterFile(param_path, new_design, c, e); }},
        {"graph settings", FormatGraphSettings(new_positions).size(),
         [&](SaveCalls& c, FileError& e) { return SaveGraphSettings(settings_path, new_positions, c, e); }},
    };
    for (const auto& f : files) {
        // Stops one byte short of the size, so the last round lacks a single byte and must still
        // fail.
        for (std::size_t room = 0; room < f.size; ++room) {
            FillingDisk disk(room);
            err = FileError{};
            ASSERT_FALSE(f.save(disk, err)) << f.what << " with room for " << room;
            EXPECT_EQ(err.message, "Disk Full") << f.what << " " << room;
            EXPECT_EQ(ReadBytes(param_path), param_bytes) << f.what << " " << room;
            EXPECT_EQ(ReadBytes(settings_path), settings_bytes) << f.what << " " << room;
            ASSERT_EQ(Listing(dir.path()), names) << f.what << " " << room;
        }
        // With just enough room the save goes through.
        FillingDisk disk(f.size);
        EXPECT_TRUE(f.save(disk, err)) << f.what << ": " << err.UserText();
        // The save has replaced one of the files, so the expected bytes are read again; the graph
        // settings rounds then check against the new parameter file.
        param_bytes = ReadBytes(param_path);
        settings_bytes = ReadBytes(settings_path);
    }
    ParameterValues values{};
    ASSERT_TRUE(LoadParameterFile(param_path, values, err));
    EXPECT_EQ(values, FileValues(new_design));
    GraphPositions positions{};
    ASSERT_TRUE(LoadGraphSettings(settings_path, positions, err));
    EXPECT_EQ(positions, new_positions);
}

// Targets that are not a file we may replace; for root the permission bits
// are tried in a child running as an ordinary user.
TEST_F(HostileSaveTest, TargetsThatCannotBeWrittenAreRefused) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    fs::create_directory(dir / "ro");
    WriteBytes(dir / "ro/old.param", "old\n");
    ::chmod((dir / "ro").c_str(), 0555);
    // The folder around it stays writable, so a rename over this file would be allowed; the
    // refusal has to come from the file's own mode.
    WriteBytes(dir / "readonly.param", "old\n");
    ::chmod((dir / "readonly.param").c_str(), 0444);
    ::mkfifo((dir / "fifo.param").c_str(), 0666);
    fs::create_directory(dir / "folder.param");

    const struct {
        const char* what;
        std::string path;
        const char* message;
        bool needs_permission_bits;
    } cases[] = {
        {"a new file in a folder without write permission", dir / "ro/new.param", "Access denied", true},
        {"a file in a folder without write permission", dir / "ro/old.param", "Access denied", true},
        {"a read-only file", dir / "readonly.param", "Access denied", true},
        {"a FIFO without a reader", dir / "fifo.param", "Access denied", false},
        {"a folder", dir / "folder.param", "Access denied", false},
        {"the full device /dev/full", "/dev/full", "Access denied", false},
        {"a missing folder", dir / "no/such/x.param", "File not found", false},
    };
    // Taken once all targets exist, so a temporary file left by a refused save shows up as an
    // extra name.
    const auto names = Listing(dir.path());
    const ParameterSet design = DesignWithVbx("50");
    std::string why_not;
    const bool can_drop = testing::CanRunUnprivileged(why_not);
    for (const auto& c : cases) {
        // Problems are returned as text because a failed EXPECT in a forked child would not be
        // recorded in the parent; the same body then serves both ways of running.
        auto attempt = [&]() -> std::string {
            FileError err;
            std::string problems;
            if (SaveParameterFile(c.path, design, err)) problems += "parameter file saved; ";
            if (err.message != c.message) problems += "parameter file: '" + err.message + "'; ";
            if (SaveGraphSettings(c.path, GraphPositions{1, 2, 4, 3, 5}, err)) problems += "settings saved; ";
            if (err.message != c.message) problems += "settings: '" + err.message + "'; ";
            return problems;
        };
        if (!c.needs_permission_bits) {
            EXPECT_EQ(attempt(), "") << c.what;
        } else if (!can_drop) {
            std::cout << "[ SKIPPED  ] " << c.what << ": " << why_not << '\n';
        } else {
            testing::ChildOptions as_nobody;
            as_nobody.unprivileged = true;
            const auto r = testing::RunInChild(attempt, as_nobody);
            ASSERT_TRUE(r.started) << c.what;
            // A crash in the child could leave `out` empty too, so the exit status is checked
            // before the empty text counts as success.
            EXPECT_EQ(r.exit_status, 0) << c.what << '\n' << r.err;
            EXPECT_EQ(r.out, "") << c.what;
        }
    }
    EXPECT_EQ(ReadBytes(dir / "ro/old.param"), "old\n");
    EXPECT_EQ(ReadBytes(dir / "readonly.param"), "old\n");
    EXPECT_EQ(Listing(dir / "ro"), std::vector<std::string>{"old.param"});
    EXPECT_EQ(Listing(dir.path()), names);
    // A save that renamed a new file over the FIFO would keep the name in the listing, so its kind
    // is checked as well.
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.param"));
    ::chmod((dir / "ro").c_str(), 0755);
}

}  // namespace
}  // namespace korvanel
