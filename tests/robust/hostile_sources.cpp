/*
 * Builds the bad inputs in a temporary folder and pairs each path with the error a reader must
 * give. The tests go through the returned list and compare message and line, so the files on disk
 * and the list entries have to stay in step. Two entries depend on mode 0, which may be undone
 * only after the list has been used, because those files would then be readable again.
 */
#include "hostile_sources.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "core/files/parameter_file.h"
#include "core/form/main/memory_fields.h"
#include "core/form/main/parameter_form.h"

namespace korvanel::testing {

std::string DefaultParameterFileText() {
    ParameterForm form;
    MemoryInputFields fields(form);
    form.WriteDefaults(fields);
    return FormatParameterFile(FileValues(form.Params()));
}

std::vector<HostileSource> MakeHostileSources(const TempDir& dir) {
    namespace fs = std::filesystem;
    ::chmod(dir.path().c_str(), 0777);
    const std::string good = DefaultParameterFileText();

    fs::create_directory(dir / "folder.param");
    ::mkfifo((dir / "fifo.param").c_str(), 0666);
    fs::create_symlink("/dev/zero", dir / "zero.param");

    // Ten megabytes of valid numbers: far beyond any parameter file.
    std::string big;
    while (big.size() < 10 * 1024 * 1024) big += good;
    WriteBytes(dir / "big.param", big);

    // Random bytes, NULs and bytes above 127 included, from a fixed seed;
    // the first token is never a number.
    std::mt19937 rng(20240601);
    std::string garbage = "\xFF\xFE";
    while (garbage.size() < 4096) garbage += static_cast<char>(rng() & 0xFF);
    WriteBytes(dir / "garbage.param", garbage);

    WriteBytes(dir / "secret.param", good);
    ::chmod((dir / "secret.param").c_str(), 0);
    fs::create_directory(dir / "locked");
    // Written while the folder can still be entered; after mode 0 an ordinary user could not
    // create it.
    WriteBytes(dir / "locked/inside.param", good);
    ::chmod((dir / "locked").c_str(), 0);

    // The last two paths are not created here: one name is simply absent, the other treats
    // garbage.param as a folder.
    return {
        {"a folder", dir / "folder.param", "Access denied"},
        {"a FIFO without a writer", dir / "fifo.param", "Access denied"},
        {"the endless /dev/zero", "/dev/zero", "Access denied"},
        {"a link to /dev/zero", dir / "zero.param", "Access denied"},
        {"a 10 MB file", dir / "big.param", "Invalid input"},
        {"binary garbage", dir / "garbage.param", "Invalid input", 1},
        {"a file without read permission", dir / "secret.param", "Access denied", 0, true},
        {"a file in a folder we may not enter", dir / "locked/inside.param", "Access denied", 0, true},
        {"a missing file whose name is not UTF-8", dir / kLatin1Name, "File not found"},
        {"a path through a regular file", dir / "garbage.param/x.param", "Path not found"},
    };
}

}  // namespace korvanel::testing

namespace korvanel::testing {

void ReleaseHostileSources(const TempDir& dir) {
    ::chmod((dir / "locked").c_str(), 0755);
    ::chmod((dir / "secret.param").c_str(), 0644);
}

}  // namespace korvanel::testing
