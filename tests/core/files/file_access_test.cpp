/*
 * Checks how file errors are worded and how files are read and saved, on the real file system.
 * Tests that touch files work in a TempDir of their own, so a folder listing shows exactly what a
 * save left behind. Saves run through SaveFileSafely, which can be handed a SaveCalls object;
 * FailingCalls derives from it, passes the work on to the real calls and makes one chosen step
 * fail. After a refusal the tests look at the message, the old bytes and mostly the listing too.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "core/files/base_name.h"
#include "core/files/file_error.h"
#include "core/files/file_read.h"
#include "core/files/parameter_file.h"
#include "core/files/safe_save.h"
#include "support/temp_dir.h"

namespace korvanel {
namespace {

namespace fs = std::filesystem;
using testing::Listing;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// UserText() puts the path in brackets, adds the line number when the error has one, and appends a
// reason after a colon when one was given. The SystemError case has neither, so just the path
// follows the message.
TEST(FileErrorTest, MessagesAndUserText) {
    EXPECT_EQ(ErrnoMessage(ENOENT), "File not found");
    EXPECT_EQ(ErrnoMessage(EACCES), "Access denied");
    EXPECT_EQ(ErrnoMessage(ENOSPC), "Disk Full");
    EXPECT_EQ(ErrnoMessage(EMFILE), "Too many open files");
    // Rarer errors get our own words.
    EXPECT_EQ(ErrnoMessage(EIO), "Input/output error");
    // An error number without wording of its own is shown as a number. Building the text from
    // EHOSTDOWN keeps the check right where a platform gives it another value.
    EXPECT_EQ(ErrnoMessage(EHOSTDOWN), "System error " + std::to_string(EHOSTDOWN));
    EXPECT_EQ(InvalidInput("/d/a.param", 3).UserText(), "Invalid input (/d/a.param, line 3)");
    EXPECT_EQ(InvalidInput("/d/a.zma", 7, "frequencies must increase").UserText(),
              "Invalid input (/d/a.zma, line 7): frequencies must increase");
    EXPECT_EQ(SystemError(ENOSPC, "/d/a.param").UserText(), "Disk Full (/d/a.param)");
}

TEST(BaseNameTest, CutsAfterTheLastSeparator) {
    EXPECT_EQ(BaseName("/data/sub/test.param"), "test.param");
    EXPECT_EQ(BaseName("test.param"), "test.param");
    // Nothing follows the last separator here, so the result is empty, not the folder's name.
    EXPECT_EQ(BaseName("/data/sub/"), "");
}

// Opening must end on any input: nothing but a regular file of sane size is read.
TEST(FileReadTest, RefusesWhatIsNotASmallRegularFile) {
    TempDir dir;
    // A plain open of a FIFO for reading blocks until a writer comes, so a load that did that
    // would hang here instead of failing.
    ASSERT_EQ(::mkfifo((dir / "fifo.param").c_str(), 0600), 0);
    // The limit is inclusive: one byte more is refused as invalid input, while exactly
    // kMaxReadSize bytes are read at the end of this test.
    WriteBytes(dir / "big.param", std::string(kMaxReadSize + 1, '\n'));
    WriteBytes(dir / "limit.param", std::string(kMaxReadSize, '\n'));
    // /dev/zero has no end and reports no size, so a size check alone would not stop it. A path
    // below a regular file (ENOTDIR) is worded differently from a name that is just missing
    // (ENOENT).
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {dir.path().string(), "Access denied"},
        {dir / "fifo.param", "Access denied"},
        {"/dev/zero", "Access denied"},
        {dir / "big.param", "Invalid input"},
        {dir / "missing.param", "File not found"},
        {dir / "big.param/x", "Path not found"},
    };
    for (const auto& c : cases) {
        ParameterValues values;
        // 5.0 marks values the load did not touch: a refused file must leave the caller's array as
        // it was.
        values.fill(5.0);
        FileError err;
        EXPECT_FALSE(LoadParameterFile(c.path, values, err)) << c.path;
        EXPECT_EQ(err.message, c.message) << c.path;
        EXPECT_EQ(err.path, c.path);
        EXPECT_EQ(err.line, 0) << c.path;
        for (double v : values) EXPECT_EQ(v, 5.0) << c.path;
    }
    std::string contents;
    FileError err;
    EXPECT_TRUE(ReadRegularFile(dir / "limit.param", contents, err));
    EXPECT_EQ(contents.size(), kMaxReadSize);
}

// Fails one step of a save the way a full disk or a broken device would.
class FailingCalls : public SaveCalls {
public:
    enum class Step { Write, Sync, Rename };
    // bytes_before counts only when the failing step is Write; the other steps ignore it. The
    // chunk size caps writes in every mode, so with the default of 7 a 600-byte save needs 86
    // calls even when Sync or Rename is to fail.
    FailingCalls(Step step, int error_number, std::size_t bytes_before = 0, std::size_t chunk = 7)
        : step_(step), errno_(error_number), budget_(bytes_before), chunk_(chunk) {}

    // Lets bytes_before bytes through, then fails. With 300 and chunks of 7, 42 writes take 294
    // bytes, the next takes the last 6, and the one after that fails. The empty budget is tested
    // first, since otherwise the call would write 0 bytes and report no error.
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (step_ == Step::Write && budget_ == 0) return Fail();
        // Short writes, as a pipe or a signal can cause, must be carried on.
        std::size_t n = std::min(size, chunk_);
        if (step_ == Step::Write) {
            n = std::min(n, budget_);
            budget_ -= n;
        }
        return SaveCalls::Write(fd, data, n);
    }
    int Sync(int fd) override { return step_ == Step::Sync ? Fail() : SaveCalls::Sync(fd); }
    int Rename(const char* from, const char* to) override {
        return step_ == Step::Rename ? Fail() : SaveCalls::Rename(from, to);
    }

private:
    int Fail() const {
        // Follows the system call convention of -1 with the cause in errno, which is where the
        // save has to find it.
        errno = errno_;
        return -1;
    }
    Step step_;
    int errno_;
    std::size_t budget_;
    std::size_t chunk_;
};

TEST(SafeSaveTest, FailureLeavesTheOldFileExactly) {
    using Step = FailingCalls::Step;
    const struct {
        const char* what;
        Step step;
        int error_number;
        // Counted against the 600 bytes saved below: 0 fails at the first write, 300 halfway, and
        // 599 with a single byte still to go. EDQUOT gets the same wording as ENOSPC.
        std::size_t bytes_before;
        const char* message;
    } cases[] = {
        {"disk full at once", Step::Write, ENOSPC, 0, "Disk Full"},
        {"disk full mid-write", Step::Write, ENOSPC, 300, "Disk Full"},
        {"I/O error mid-write", Step::Write, EIO, 599, "Input/output error"},
        {"flush to disk fails", Step::Sync, EIO, 0, "Input/output error"},
        {"quota at flush", Step::Sync, EDQUOT, 0, "Disk Full"},
        {"rename fails", Step::Rename, EACCES, 0, "Access denied"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so that a file left by one failure cannot show up in the
        // next listing.
        TempDir dir;
        const std::string path = dir / "design.param";
        const std::string old_bytes = "old design\n";
        WriteBytes(path, old_bytes);
        FailingCalls calls(c.step, c.error_number, c.bytes_before);
        FileError err;
        EXPECT_FALSE(SaveFileSafely(path, std::string(600, 'n'), calls, err)) << c.what;
        EXPECT_EQ(err.message, c.message) << c.what;
        EXPECT_EQ(err.path, path) << c.what;
        EXPECT_EQ(ReadBytes(path), old_bytes) << c.what;
        // A temporary file that was not removed after the failure would appear here as a second
        // name.
        EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"design.param"}) << c.what;
    }
}

TEST(SafeSaveTest, WritesInShortStepsAndKeepsThePermissions) {
    TempDir dir;
    const std::string path = dir / "design.param";
    WriteBytes(path, "old");
    // chmod is not subject to the umask, so the file has exactly 0640 before the save. A
    // replacement file created with default permissions would be noticed below.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    FileError err;
    // Every write takes 5 bytes at most; the budget is never used up.
    FailingCalls short_writes(FailingCalls::Step::Write, ENOSPC, 10000, 5);
    ASSERT_TRUE(SaveFileSafely(path, std::string(600, 'x'), short_writes, err)) << err.UserText();
    EXPECT_EQ(ReadBytes(path), std::string(600, 'x'));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // st_mode also holds the file type; the mask keeps the permission bits together with
    // set-user-ID, set-group-ID and sticky.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"design.param"});
}

TEST(SafeSaveTest, RefusesToReplaceWhatIsNotARegularFile) {
    TempDir dir;
    fs::create_directory(dir / "folder.param");
    // A file inside the folder shows later that the refused save did not empty or recreate it.
    WriteBytes(dir / "folder.param/keep", "k");
    ASSERT_EQ(::mkfifo((dir / "fifo.param").c_str(), 0600), 0);
    WriteBytes(dir / "plain", "p");
    for (const std::string& path : {dir / "folder.param", dir / "fifo.param", dir / "folder.param/"}) {
        FileError err;
        EXPECT_FALSE(SaveFileSafely(path, "new\n", err)) << path;
        EXPECT_EQ(err.message, "Access denied") << path;
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder.param"));
    EXPECT_EQ(ReadBytes(dir / "folder.param/keep"), "k");
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.param"));
    // A folder that cannot hold the file: its "parent" is a regular file.
    FileError err;
    EXPECT_FALSE(SaveFileSafely(dir / "plain/x.param", "new\n", err));
    EXPECT_EQ(err.message, "Path not found");
    EXPECT_EQ(ReadBytes(dir / "plain"), "p");
    EXPECT_FALSE(SaveFileSafely("", "new\n", err));
    EXPECT_EQ(err.message, "File not found");
    // Neither x.param nor a temporary file may remain from the refused saves.
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"fifo.param", "folder.param", "plain"}));
}

TEST(SafeSaveTest, UnwritableFolderOrFileIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    TempDir dir;
    const std::string ro_dir = dir / "ro";
    fs::create_directory(ro_dir);
    WriteBytes(ro_dir + "/a.param", "old");
    WriteBytes(dir / "ro.param", "old");
    // A rename needs write permission on the folder, not on the file it replaces. This file lies
    // in a writable folder, so the rename alone would succeed and the save has to refuse the
    // target itself.
    ASSERT_EQ(::chmod((dir / "ro.param").c_str(), 0444), 0);
    // Comes after a.param was written, as nothing can be created in the folder from here on. The
    // mode is set back at the end so that its contents can be deleted again.
    ASSERT_EQ(::chmod(ro_dir.c_str(), 0555), 0);
    for (const std::string& path : {ro_dir + "/a.param", ro_dir + "/new.param", dir / "ro.param"}) {
        FileError err;
        EXPECT_FALSE(SaveFileSafely(path, "new\n", err)) << path;
        EXPECT_EQ(err.message, "Access denied") << path;
    }
    EXPECT_EQ(ReadBytes(ro_dir + "/a.param"), "old");
    EXPECT_EQ(ReadBytes(dir / "ro.param"), "old");
    ::chmod(ro_dir.c_str(), 0755);
}

TEST(SafeSaveTest, SavesThroughSymbolicLinks) {
    TempDir dir;
    fs::create_directory(dir / "real");
    WriteBytes(dir / "real/design.param", "old");
    fs::create_symlink("real/design.param", dir / "link.param");           // relative
    fs::create_symlink(dir / "link.param", dir / "link2.param");           // a chain
    fs::create_symlink("real/fresh.param", dir / "dangling.param");        // target still missing
    FileError err;
    ASSERT_TRUE(SaveFileSafely(dir / "link2.param", "new\n", err)) << err.UserText();
    // Renaming onto the link's own path would have turned the link into a regular file and left
    // the real one old.
    EXPECT_TRUE(fs::is_symlink(dir / "link.param"));
    EXPECT_TRUE(fs::is_symlink(dir / "link2.param"));
    EXPECT_EQ(ReadBytes(dir / "real/design.param"), "new\n");
    ASSERT_TRUE(SaveFileSafely(dir / "dangling.param", "fresh\n", err)) << err.UserText();
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.param"));
    EXPECT_EQ(ReadBytes(dir / "real/fresh.param"), "fresh\n");
    EXPECT_EQ(Listing(dir / "real"), (std::vector<std::string>{"design.param", "fresh.param"}));
    // A link loop is reported, not followed forever.
    fs::create_symlink("loop.param", dir / "loop.param");
    // The link points to itself, so resolving it never reaches a file.
    EXPECT_FALSE(SaveFileSafely(dir / "loop.param", "x", err));
    EXPECT_EQ(err.message, "Too many symbolic links");
}

TEST(FileErrorTest, MessagesNameTheFileInUtf8) {
    // A lone E9 byte is not valid UTF-8, as no continuation byte follows it. It becomes U+FFFD,
    // the bytes EF BF BD, and the rest of the path stays readable.
    EXPECT_EQ(SystemError(2, "/d/caf\xE9.param").UserText(), "File not found (/d/caf" + std::string("\xEF\xBF\xBD") + ".param)");
    EXPECT_EQ(InvalidInput("/d/\xFF.param", 4).UserText(), "Invalid input (/d/" + std::string("\xEF\xBF\xBD") + ".param, line 4)");
}

}  // namespace
}  // namespace korvanel
