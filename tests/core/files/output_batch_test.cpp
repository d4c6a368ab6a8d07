#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "core/files/output_batch.h"
#include "support/temp_dir.h"

namespace korvanel {
namespace {

using testing::Listing;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
using Names = std::vector<std::string>;

// Writes and renames through the system, failing the write of one file.
class FailNthWrite : public SaveCalls {
public:
    explicit FailNthWrite(int failing_file) : failing_(failing_file) {}
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        if (++files_ == failing_) {
            errno = ENOSPC;
            return -1;
        }
        return SaveCalls::Write(fd, data, size);
    }

private:
    int failing_;
    int files_ = 0;  // each file here is written in one call
};

class OutputBatchTest : public ::testing::Test {
protected:
    void SetUp() override { WriteBytes(dir_ / "a.csv", "KEEP\n"); }
    TempDir dir_;
};

TEST_F(OutputBatchTest, TargetsThatCannotBeWrittenAreFoundBeforeAnyWrite) {
    ::mkdir((dir_ / "sub").c_str(), 0777);
    const struct {
        std::string path;
        const char* message;
    } refused[] = {
        {dir_ / "nodir/x.csv", "File not found"},  // a folder that is missing
        {dir_ / "a.csv/x.csv", "Path not found"},  // a file where the folder should be
        {dir_ / "sub", "Access denied"},           // a folder where the file should be
        {dir_ / "sub/", "Access denied"},
    };
    OutputBatch batch;
    for (const auto& c : refused) {
        FileError err;
        EXPECT_FALSE(batch.Check(c.path, err)) << c.path;
        EXPECT_EQ(err.message, c.message) << c.path;
    }
    FileError err;
    EXPECT_TRUE(batch.Check(dir_ / "a.csv", err)) << err.UserText();
    EXPECT_TRUE(batch.Check(dir_ / "new.csv", err)) << err.UserText();
    EXPECT_EQ(Listing(dir_.path()), (Names{"a.csv", "sub"}));
}

TEST_F(OutputBatchTest, StagedFilesTakeTheirPlacesOnlyAtTheCommit) {
    OutputBatch batch;
    FileError err;
    ASSERT_TRUE(batch.Add(dir_ / "a.csv", "new a\n", err)) << err.UserText();
    ASSERT_TRUE(batch.Add(dir_ / "b.frd", "new b\n", err)) << err.UserText();
    // Staged: the targets are as they were, beside two temporary files.
    EXPECT_EQ(ReadBytes(dir_ / "a.csv"), "KEEP\n");
    EXPECT_EQ(Listing(dir_.path()).size(), 3u);
    bool first_ran = false;
    ASSERT_TRUE(batch.Commit(
        [&] {
            first_ran = true;
            return ReadBytes(dir_ / "a.csv") == "KEEP\n";  // the first step sees the old files
        },
        err))
        << err.UserText();
    EXPECT_TRUE(first_ran);
    EXPECT_EQ(ReadBytes(dir_ / "a.csv"), "new a\n");
    EXPECT_EQ(ReadBytes(dir_ / "b.frd"), "new b\n");
    EXPECT_EQ(Listing(dir_.path()), (Names{"a.csv", "b.frd"}));
}

TEST_F(OutputBatchTest, AFailureAnywhereLeavesEveryTargetAndNoTemporaryFile) {
    // The third file cannot be written: the two before it were staged.
    {
        FailNthWrite calls(3);
        OutputBatch batch(calls);
        FileError err;
        ASSERT_TRUE(batch.Add(dir_ / "a.csv", "new a\n", err));
        ASSERT_TRUE(batch.Add(dir_ / "b.frd", "new b\n", err));
        EXPECT_FALSE(batch.Add(dir_ / "c.svg", "new c\n", err));
        EXPECT_EQ(err.message, "Disk Full");
    }  // never committed
    EXPECT_EQ(ReadBytes(dir_ / "a.csv"), "KEEP\n");
    EXPECT_EQ(Listing(dir_.path()), (Names{"a.csv"}));

    // The first step of the commit refuses: nothing is renamed.
    OutputBatch batch;
    FileError err;
    ASSERT_TRUE(batch.Add(dir_ / "a.csv", "new a\n", err));
    ASSERT_TRUE(batch.Add(dir_ / "b.frd", "new b\n", err));
    EXPECT_FALSE(batch.Commit([] { return false; }, err));
    EXPECT_TRUE(err.message.empty());
    EXPECT_TRUE(batch.Empty());
    EXPECT_EQ(ReadBytes(dir_ / "a.csv"), "KEEP\n");
    EXPECT_EQ(Listing(dir_.path()), (Names{"a.csv"}));
}

}  // namespace
}  // namespace korvanel
