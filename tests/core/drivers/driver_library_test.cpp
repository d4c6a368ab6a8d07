/*
 * Exercises a driver library kept as a folder with one JSON file per driver. A DriverLibrary reads
 * the folder with Load or Open, holds good drivers and broken entries in memory, and writes
 * through Save, Store, Rename and Delete. Since memory can lag behind the disk, several tests
 * reload or use a second library on the same folder. They also look at the folder itself, because
 * files that are not the library's must stay byte for byte as they were.
 */
#include "core/drivers/driver_library.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <thread>

#include "core/drivers/driver_file.h"
#include "core/files/file_read.h"
#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_form.h"
#include "support/temp_dir.h"

namespace korvanel {
namespace {

namespace fs = std::filesystem;
using testing::Listing;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Blank texts and a chosen Bl leave drivers that differ only where a test says; Bl then tells
// which of two saves under one name is stored.
Driver Named(const std::string& name, double Bl = 7.5) {
    Driver d = DefaultDriver();
    d.name = name;
    d.maker = "";
    d.note = "";
    d.Bl = Bl;
    return d;
}

TEST(DriverLibraryTest, FolderFromTheEnvironment) {
    struct Case {
        std::map<std::string, std::string> env;
        std::string folder;
    };
    // KORVANEL_DRIVERS wins and is used as it is; the other two get a path added. An empty
    // variable counts as unset, and a relative XDG_DATA_HOME is passed over in favour of HOME.
    // With nothing set the result is empty.
    const std::vector<Case> cases = {
        {{{"KORVANEL_DRIVERS", "/own"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/own"},
        {{{"KORVANEL_DRIVERS", ""}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/xdg/korvanel/drivers"},
        {{{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/u"}}, "/home/u/.local/share/korvanel/drivers"},
        {{{"HOME", "/home/u"}}, "/home/u/.local/share/korvanel/drivers"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        // Static, so the lambda can read it without a capture and still convert to a plain
        // function pointer of getenv's shape. It must be set again for each case.
        static const std::map<std::string, std::string>* env;
        env = &c.env;
        const auto get = [](const char* name) -> const char* {
            const auto it = env->find(name);
            return it == env->end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(DriverLibraryFolder(get), c.folder);
    }
}

TEST(DriverLibraryTest, StartsOnceWithTheDefaultDesignsDriver) {
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    const Driver def = DefaultDriver();
    EXPECT_FALSE(def.name.empty());
    for (const InputField f : kDriverFields) EXPECT_EQ(DriverValue(def, f), form.Params().Input(f)) << Info(f).name;

    TempDir dir;
    const std::string folder = dir / "a/b/drivers";
    DriverLibrary lib(folder);
    FileError err;
    ASSERT_TRUE(lib.Load(err));
    EXPECT_TRUE(lib.Drivers().empty());
    EXPECT_FALSE(fs::exists(folder));  // reading never creates anything
    ASSERT_TRUE(lib.EnsureStarted(err)) << err.UserText();
    ASSERT_EQ(lib.Drivers().size(), 1u);
    EXPECT_EQ(lib.Drivers()[0].driver, def);
    // A user who deleted it does not get it back.
    std::string error;
    ASSERT_TRUE(lib.Delete(def.name, error)) << error;
    // The folder now exists, and that is what marks a library as started, so an empty one stays
    // empty.
    ASSERT_TRUE(lib.EnsureStarted(err));
    EXPECT_TRUE(lib.Drivers().empty());
    EXPECT_TRUE(Listing(folder).empty());
}

// Reading a new library writes nothing: its default driver is there to use
// and list, and reaches the disk only when something is written.
TEST(DriverLibraryTest, ANewLibraryIsWrittenOnlyWhenItIsStartedOrSavedTo) {
    TempDir dir;
    const std::string def_file = DriverFileName(DefaultDriver().name);
    FileError err;
    std::string error;
    DriverLibrary read_only(dir / "a/b/drivers");
    // Open differs from Load on a missing folder: it puts the default driver in the list and marks
    // the start as pending, while Load alone left the list empty in the test above.
    ASSERT_TRUE(read_only.Open(err)) << err.UserText();
    EXPECT_TRUE(read_only.StartPending());
    ASSERT_EQ(read_only.Drivers().size(), 1u);
    EXPECT_EQ(read_only.Drivers()[0].driver, DefaultDriver());
    ASSERT_TRUE(read_only.Load(err));  // read again: still there, still only in memory
    EXPECT_NE(read_only.Find(DefaultDriver().name), nullptr);
    EXPECT_FALSE(fs::exists(dir / "a"));
    ASSERT_TRUE(read_only.WriteStart(err)) << err.UserText();
    EXPECT_FALSE(read_only.StartPending());
    EXPECT_EQ(Listing(dir / "a/b/drivers"), std::vector<std::string>{def_file});

    // A save starts it too: the driver's own file first, then the default.
    DriverLibrary saved(dir / "saved");
    ASSERT_TRUE(saved.Open(err));
    ASSERT_TRUE(saved.Save(Named("Mine"), false, error)) << error;
    EXPECT_EQ(Listing(dir / "saved"), (std::vector<std::string>{def_file, "Mine.json"}));
    EXPECT_EQ(saved.Drivers().size(), 2u);

    // A folder another program made meanwhile is theirs to start.
    DriverLibrary raced(dir / "raced");
    ASSERT_TRUE(raced.Open(err));
    // Made after Open saw no folder, so the start is still pending when WriteStart finds one. It
    // succeeds and adds nothing.
    fs::create_directory(dir / "raced");
    ASSERT_TRUE(raced.WriteStart(err));
    EXPECT_TRUE(Listing(dir / "raced").empty());

    // Deleting the default before it was written starts the library without it.
    DriverLibrary deleted(dir / "deleted");
    ASSERT_TRUE(deleted.Open(err));
    ASSERT_TRUE(deleted.Delete(DefaultDriver().name, error)) << error;
    // The deletion has to outlast the pending start: otherwise EnsureStarted would write the
    // default that was just deleted.
    ASSERT_TRUE(deleted.EnsureStarted(err));
    EXPECT_TRUE(deleted.Drivers().empty());
    EXPECT_TRUE(Listing(dir / "deleted").empty());
}

// What the library was read as can be out of date: another program may
// have saved a name since, or put a file where a new driver would go.
TEST(DriverLibraryTest, ANameSavedByAnotherProgramSinceTheLibraryWasReadIsTaken) {
    TempDir dir;
    const std::string folder = dir / "lib";
    fs::create_directory(folder);
    DriverLibrary stale(folder);
    FileError err;
    // Read while the folder is empty, so what is written below is unknown to stale's list and must
    // be noticed on disk.
    ASSERT_TRUE(stale.Load(err));
    DriverLibrary other(folder);
    std::string error;
    ASSERT_TRUE(other.Save(Named("Once", 3), false, error)) << error;
    WriteBytes(folder + "/Foreign.json", "not a driver");

    // NameTaken is a conflict that passing true settles, as the last Store shows. A file that is
    // no driver gives Failed with either flag, so leave to replace does not extend to it.
    EXPECT_EQ(stale.Store(Named("Once", 9), false, error), DriverLibrary::SaveStatus::NameTaken);
    EXPECT_NE(error.find("already in the library"), std::string::npos) << error;
    EXPECT_EQ(stale.Store(Named("Foreign"), false, error), DriverLibrary::SaveStatus::Failed);
    EXPECT_NE(error.find("in the way"), std::string::npos) << error;
    EXPECT_EQ(stale.Store(Named("Foreign"), true, error), DriverLibrary::SaveStatus::Failed);
    EXPECT_EQ(ReadBytes(folder + "/Foreign.json"), "not a driver");
    ASSERT_TRUE(other.Load(err));
    EXPECT_EQ(other.Find("Once")->driver.Bl, 3);
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"Foreign.json", "Once.json"}));

    // Replacing is still allowed, and the list holds the saved driver.
    EXPECT_EQ(stale.Store(Named("Once", 9), true, error), DriverLibrary::SaveStatus::Saved) << error;
    ASSERT_NE(stale.Find("Once"), nullptr);
    EXPECT_EQ(stale.Find("Once")->driver.Bl, 9);
    ASSERT_TRUE(other.Load(err));
    EXPECT_EQ(other.Find("Once")->driver.Bl, 9);
}

TEST(DriverLibraryTest, TooLargeFilesAndAFolderThatIsAFileSaySo) {
    TempDir dir;
    fs::create_directory(dir / "lib");
    // One byte over the read limit. The load itself succeeds and lists the file as broken.
    WriteBytes(dir / "lib/big.json", std::string(kMaxReadSize + 1, ' '));
    DriverLibrary lib(dir / "lib");
    FileError err;
    ASSERT_TRUE(lib.Load(err));
    ASSERT_EQ(lib.Broken().size(), 1u);
    EXPECT_EQ(lib.Broken()[0].reason, "too large, over 1 MiB");

    WriteBytes(dir / "plain", "x");
    // The second path runs through a plain file, so no folder can be there or be made there. Open
    // must say so at once rather than treat it as a new library with a pending start.
    const struct {
        std::string folder;
        const char* message;
    } cases[] = {{dir / "plain", "Not a folder"}, {dir / "plain/sub", "Path not found"}};
    for (const auto& c : cases) {
        DriverLibrary bad(c.folder);
        EXPECT_FALSE(bad.Open(err)) << c.folder;
        EXPECT_EQ(err.message, c.message) << c.folder;
        EXPECT_EQ(err.path, c.folder);
    }
    EXPECT_EQ(ReadBytes(dir / "plain"), "x");
}

TEST(DriverLibraryTest, SaveReplaceRenameDelete) {
    TempDir dir;
    DriverLibrary lib(dir / "lib");
    std::string error;
    ASSERT_TRUE(lib.Save(Named("Beta"), false, error)) << error;
    ASSERT_TRUE(lib.Save(Named("alpha"), false, error)) << error;
    ASSERT_EQ(lib.Drivers().size(), 2u);
    EXPECT_EQ(lib.Drivers()[0].driver.name, "Beta");  // byte order
    EXPECT_FALSE(lib.Save(Named("Beta", 9), false, error));
    EXPECT_NE(error.find("already"), std::string::npos) << error;
    EXPECT_EQ(lib.Find("Beta")->driver.Bl, 7.5);
    ASSERT_TRUE(lib.Save(Named("Beta", 9), true, error)) << error;
    EXPECT_EQ(lib.Find("Beta")->driver.Bl, 9);

    // Rename does not replace: a taken target or an unknown source fails, and Beta stays where it
    // was for the rename that follows.
    EXPECT_FALSE(lib.Rename("Beta", "alpha", error));
    EXPECT_NE(error.find("already"), std::string::npos) << error;
    EXPECT_FALSE(lib.Rename("nobody", "x", error));
    ASSERT_TRUE(lib.Rename("Beta", "Gamma", error)) << error;
    EXPECT_EQ(lib.Find("Beta"), nullptr);
    ASSERT_NE(lib.Find("Gamma"), nullptr);
    EXPECT_EQ(lib.Find("Gamma")->driver.Bl, 9);
    EXPECT_EQ(Listing(dir / "lib"), (std::vector<std::string>{"Gamma.json", "alpha.json"}));

    ASSERT_TRUE(lib.Delete("alpha", error)) << error;
    EXPECT_FALSE(lib.Delete("alpha", error));
    EXPECT_EQ(Listing(dir / "lib"), (std::vector<std::string>{"Gamma.json"}));
}

TEST(DriverLibraryTest, AnyNameIsStoredSafelyAndShownAsTyped) {
    TempDir dir;
    DriverLibrary lib(dir / "lib");
    // Names that a plain file name could not hold or would confuse. a/b and a%2Fb would meet in
    // one file if slashes were percent-escaped but percent signs were not. The last two are 200
    // bytes each, 66 + 2 + 132 and 66 + 2 + 131 + 1, and differ only in the final byte, so merely
    // cutting them short would make them collide. The literal with "code" in it is split because c
    // is a hex digit and would join the escape before it.
    const std::vector<std::string> names = {"a/b", "..", ".", "\xc3\x9cn\xc3\xaf" "code 8\"", "a%2Fb", "a b",
                                            "CON", std::string(200, 'x'), std::string(66, '\0') + "\xc3\x9c" + std::string(132, '/'),
                                            std::string(66, '\0') + "\xc3\x9c" + std::string(131, '/') + "."};
    std::string error;
    for (const std::string& n : names) ASSERT_TRUE(lib.Save(Named(n), false, error)) << error;
    FileError err;
    ASSERT_TRUE(lib.Load(err));
    EXPECT_TRUE(lib.Broken().empty());
    // Equal counts after a reload prove that no two names shared a file.
    ASSERT_EQ(lib.Drivers().size(), names.size());
    for (const std::string& n : names) {
        const LibraryEntry* e = lib.Find(n);
        ASSERT_NE(e, nullptr) << n;
        // Neither .. nor a slash may lead out of the folder, and long names must be shortened: 200
        // bytes plus .json would be 205.
        EXPECT_EQ(fs::path(e->path).parent_path(), fs::path(dir / "lib"));
        EXPECT_LE(fs::path(e->path).filename().string().size(), 200u);
    }
    for (const std::string& bad : {std::string(), std::string(201, 'x')}) {
        EXPECT_FALSE(lib.Save(Named(bad), false, error));
        EXPECT_NE(error.find(bad.empty() ? "needs a name" : "200 bytes"), std::string::npos) << error;
    }
    Driver nan = Named("nan");
    nan.Rms = std::nan("");
    EXPECT_FALSE(lib.Save(nan, false, error));
    EXPECT_EQ(Listing(dir / "lib").size(), names.size());
}

// Files that are not drivers are the user's: listed with the reason, and
// never changed, moved or overwritten by anything the library does.
TEST(DriverLibraryTest, ForeignAndBrokenFilesAreListedAndLeftAlone) {
    TempDir dir;
    const std::string folder = dir / "lib";
    fs::create_directory(folder);
    const Driver good = Named("Good");
    // Good.json and copy.json hold the same driver. It is loaded from Good.json, and copy.json is
    // listed because the name is already taken.
    std::map<std::string, std::string> foreign = {
        {"notes.txt", "my notes\n"},
        {"broken.json", "{\n  \"korvanel-driver\": 1,\n  \"name\": \"x\",\n  oops\n}\n"},
        {"future.json", "{\n  \"korvanel-driver\": 99\n}\n"},
        {"copy.json", FormatDriverFile(good)},
        {"Good.json", FormatDriverFile(good)},
        // Where a driver named "Other" would be saved, but something else.
        {"Other.json", "not a driver"},
    };
    for (const auto& [name, bytes] : foreign) WriteBytes(folder + "/" + name, bytes);
    fs::create_directory(folder + "/sub.json");
    // Opening a pipe for reading normally waits until somebody opens it for writing, so Load must
    // turn this one down without hanging.
    ASSERT_EQ(::mkfifo((folder + "/pipe.json").c_str(), 0644), 0);
    fs::create_symlink(folder + "/gone", folder + "/dangling.json");
    // Looks like the leftover of an unfinished save. It appears in neither list, and it is left in
    // place.
    WriteBytes(folder + "/.hidden.json.tmp-1-2-3", "half a fi");

    DriverLibrary lib(folder);
    FileError err;
    ASSERT_TRUE(lib.Load(err));
    ASSERT_EQ(lib.Drivers().size(), 1u);
    std::map<std::string, std::pair<int, std::string>> broken;
    // Keyed by file name. The count is checked before the lookups, since operator[] adds an empty
    // entry for a name that is absent.
    for (const BrokenEntry& b : lib.Broken()) broken[fs::path(b.path).filename().string()] = {b.line, b.reason};
    // Five of the six files written from the map, plus the folder, the pipe and the dangling link.
    ASSERT_EQ(broken.size(), 8u);
    EXPECT_EQ(broken["broken.json"].first, 4);
    EXPECT_NE(broken["future.json"].second.find("newer"), std::string::npos);
    EXPECT_NE(broken["notes.txt"].second.find(".json"), std::string::npos);
    EXPECT_NE(broken["sub.json"].second.find("folder"), std::string::npos);
    EXPECT_EQ(broken["pipe.json"].second, kAccessDenied);
    EXPECT_EQ(broken["dangling.json"].second, kFileNotFound);
    EXPECT_NE(broken["copy.json"].second.find("already"), std::string::npos);
    EXPECT_EQ(broken["Other.json"].first, 1);

    std::string error;
    // No driver named Other is loaded, so the refusal comes from the file in its place, not from
    // the list.
    EXPECT_FALSE(lib.Save(Named("Other"), false, error));
    EXPECT_NE(error.find("in the way"), std::string::npos) << error;
    ASSERT_TRUE(lib.Save(Named("Good", 3), true, error)) << error;
    ASSERT_TRUE(lib.Save(Named("New"), false, error)) << error;
    ASSERT_TRUE(lib.Rename("New", "Newer", error)) << error;
    for (const auto& [name, bytes] : foreign) {
        // Good.json is the one file here that a save was allowed to replace.
        if (name != "Good.json") {
            EXPECT_EQ(ReadBytes(folder + "/" + name), bytes) << name;
        }
    }
    EXPECT_TRUE(fs::is_directory(folder + "/sub.json"));
    EXPECT_TRUE(fs::is_fifo(folder + "/pipe.json"));
    EXPECT_EQ(ReadBytes(folder + "/.hidden.json.tmp-1-2-3"), "half a fi");
}

TEST(DriverLibraryTest, UnreadableFileIsListed) {
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    TempDir dir;
    WriteBytes(dir / "locked.json", FormatDriverFile(Named("Locked")));
    ASSERT_EQ(::chmod((dir / "locked.json").c_str(), 0), 0);
    DriverLibrary lib(dir.path().string());
    FileError err;
    ASSERT_TRUE(lib.Load(err));
    ASSERT_EQ(lib.Broken().size(), 1u);
    EXPECT_EQ(lib.Broken()[0].reason, kAccessDenied);
    ::chmod((dir / "locked.json").c_str(), 0644);
}

// Two programs saving at the same time, the same name and their own: the
// safe save's rename leaves every file whole.
TEST(DriverLibraryTest, ConcurrentWritersLeaveWholeFiles) {
    TempDir dir;
    const std::string folder = dir / "lib";
    std::vector<std::thread> writers;
    // Each thread has its own DriverLibrary, as separate programs would, so they share only the
    // folder: 4 writers times 40 rounds times 2 saves is 320 saves.
    for (int w = 0; w < 4; ++w) {
        writers.emplace_back([&folder, w] {
            DriverLibrary lib(folder);
            std::string error;
            for (int i = 0; i < 40; ++i) {
                Driver d = Named("shared", 1 + w + i * 0.001);
                // Note lengths run from 0 to 600 bytes in the writer's own letter, so an overwrite
                // in place could leave the end of a longer file behind and break the JSON.
                d.note = std::string(static_cast<std::size_t>(100 * (i % 7)), static_cast<char>('a' + w));
                EXPECT_TRUE(lib.Save(d, true, error)) << error;
                d.name = "own " + std::to_string(w);
                EXPECT_TRUE(lib.Save(d, true, error)) << error;
            }
        });
    }
    // The threads hold a reference to folder, and the checks below need the last save finished.
    for (std::thread& t : writers) t.join();
    DriverLibrary lib(folder);
    FileError err;
    ASSERT_TRUE(lib.Load(err));
    EXPECT_TRUE(lib.Broken().empty());
    EXPECT_EQ(lib.Drivers().size(), 5u);
    EXPECT_EQ(Listing(folder).size(), 5u);  // no temporary file left behind
}

}  // namespace
}  // namespace korvanel
