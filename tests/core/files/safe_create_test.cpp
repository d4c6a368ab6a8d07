/*
 * Checks that CreateFileSafely makes a new file whole or not at all, and never replaces something
 * that already has the name. The content goes to a temporary file, is synced, and is then placed
 * by a rename that refuses an existing target, or by a hard link where that rename is not
 * available. PlacingCalls steps into this sequence to refuse the rename or to let another program
 * win the race.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "core/files/file_error.h"
#include "core/files/safe_save.h"
#include "support/temp_dir.h"

namespace korvanel {
namespace {

namespace fs = std::filesystem;
using testing::Listing;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Plays the file system (a renameat2 refused as on one without it) and a
// rival program that creates the target while our file is being written.
class PlacingCalls : public SaveCalls {
public:
    PlacingCalls(int rename_errno, std::string rival) : rename_errno_(rename_errno), rival_(std::move(rival)) {}

    int Sync(int fd) override {
        // The sync comes before the placing, so a target made here appears too late for an early
        // check and must be caught by the placing step itself.
        if (!rival_.empty()) WriteBytes(rival_, "rival\n");
        return SaveCalls::Sync(fd);
    }
    int RenameNoReplace(const char* from, const char* to) override {
        // With 0 the real call runs, so the temporary directory must be on a file system that
        // supports it; otherwise the link count would be 1, not 0.
        if (rename_errno_ == 0) return SaveCalls::RenameNoReplace(from, to);
        errno = rename_errno_;
        return -1;
    }
    int Link(const char* from, const char* to) override {
        ++links;
        return SaveCalls::Link(from, to);
    }
    int links = 0;

private:
    int rename_errno_;
    std::string rival_;
};

TEST(SafeCreateTest, ExactlyOneCreatorWinsWhicheverWayTheFileIsPlaced) {
    // EINVAL and ENOSYS lead to one link attempt, which also fails with EEXIST if the rival was
    // first. EACCES is final: no link is tried and nothing stays behind.
    const struct {
        const char* what;
        int rename_errno;  // 0: renameat2 works
        bool rival;        // another program creates the file first
        const char* message;  // "": created
        int links;
    } cases[] = {
        {"renameat2", 0, false, "", 0},
        {"renameat2, the rival first", 0, true, "File exists", 0},
        {"no renameat2 on the file system", EINVAL, false, "", 1},
        {"no renameat2 on the file system, the rival first", EINVAL, true, "File exists", 1},
        {"no renameat2 in the kernel", ENOSYS, false, "", 1},
        {"no renameat2 in the kernel, the rival first", ENOSYS, true, "File exists", 1},
        {"a refusal that is not about renameat2", EACCES, false, "Access denied", 0},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir / "new.json";
        PlacingCalls calls(c.rename_errno, c.rival ? path : "");
        FileError err;
        const bool created = CreateFileSafely(path, "ours\n", calls, err);
        EXPECT_EQ(created, *c.message == '\0') << c.what;
        EXPECT_EQ(err.message, c.message) << c.what;
        EXPECT_EQ(calls.links, c.links) << c.what;
        const std::vector<std::string> left =
            created || c.rival ? std::vector<std::string>{"new.json"} : std::vector<std::string>{};
        EXPECT_EQ(Listing(dir.path()), left) << c.what;  // never a temporary file
        if (!left.empty()) {
            EXPECT_EQ(ReadBytes(path), c.rival ? "rival\n" : "ours\n") << c.what;
        }
        if (c.rival) {
            EXPECT_EQ(err.error_number, EEXIST) << c.what;
        }
    }
}

TEST(SafeCreateTest, AnythingOfTheNameIsLeftAlone) {
    TempDir dir;
    WriteBytes(dir / "file", "old");
    fs::create_directory(dir / "folder");
    fs::create_symlink("gone", dir / "dangling");
    // The dangling link needs the care: a check that follows links would find nothing there. The
    // listings below show that its target "gone" was not created and that no temporary file
    // remained, inside the folder either.
    for (const std::string& path : {dir / "file", dir / "folder", dir / "dangling", dir / "folder/"}) {
        FileError err;
        EXPECT_FALSE(CreateFileSafely(path, "new\n", err)) << path;
        EXPECT_NE(err.error_number, 0) << path;
    }
    EXPECT_EQ(ReadBytes(dir / "file"), "old");
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"dangling", "file", "folder"}));
    EXPECT_TRUE(Listing(dir / "folder").empty());
}

}  // namespace
}  // namespace korvanel
