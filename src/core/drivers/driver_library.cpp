/*
 * Keeps a folder of driver files, one JSON file per driver, and a list of them in memory sorted by
 * name, beside a list of the entries that could not be taken as drivers. Open comes first: for a
 * folder that does not exist yet it sets start_pending_, and Load then lists the default driver
 * without writing anything. The folder is made by WriteStart or by the first save or delete, which
 * ends that state. Changes go to the disk first and to the lists after, so a failed write leaves
 * the lists as they were.
 */
#include "core/drivers/driver_library.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "core/drivers/driver_file.h"
#include "core/files/file_read.h"
#include "core/files/safe_save.h"
#include "core/text/number_text.h"

namespace korvanel {

namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
    // The size is checked first so that the subtraction cannot wrap around for a short name.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// mkdir -p: every missing folder on the way, an existing one is fine.
// `made` gets the folders made, outermost first, for UnmakeFolders.
int MakeFolders(const std::string& folder, std::vector<std::string>& made) {
    // Starting at 1 keeps a leading '/' from giving an empty path. For \"/a/b\" the parts made are
    // \"/a\" at 2 and \"/a/b\" at 4, the end of the text.
    for (std::size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos != folder.size() && folder[pos] != '/') continue;
        const std::string part = folder.substr(0, pos);
        if (::mkdir(part.c_str(), 0777) == 0) {
            made.push_back(part);
        } else if (errno != EEXIST) {
            return errno;
        }
    }
    // mkdir gives EEXIST for a plain file as well, so the last part still has to be shown to be a
    // folder.
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// A failed save leaves no folder it made behind. rmdir removes only an
// empty folder, so whatever another program put there meanwhile stays.
void UnmakeFolders(const std::vector<std::string>& made) {
    // Innermost first, since a parent is not empty until its child is gone.
    for (auto it = made.rbegin(); it != made.rend(); ++it) ::rmdir(it->c_str());
}

// Whether the folder could be made: the nearest part of it that exists is a
// folder we may create entries in. Asked before anything is written, so a
// run that could not start its library fails before its other outputs.
int CanMakeFolder(const std::string& folder) {
    // The caller has found the folder itself missing, so the search begins at its parent. For
    // \"/a/b/c\" it asks for \"/a/b\", then \"/a\", then \"/\"; a relative path ends at \".\".
    std::string part = folder;
    for (;;) {
        const std::size_t cut = part.find_last_of('/');
        part = cut == std::string::npos ? "." : cut == 0 ? "/" : part.substr(0, cut);
        struct stat st {};
        if (::stat(part.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) return ENOTDIR;
            // Creating an entry takes both write and search permission on the folder.
            return ::access(part.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
        }
        if (errno != ENOENT) return errno;
        // The parent of \"/\" or \".\" comes out as itself here, so without this stop the loop
        // would not end.
        if (part == "." || part == "/") return ENOENT;
    }
}

std::string TakenText(const std::string& name) { return "a driver named \"" + name + "\" is already in the library"; }

// Whether the file at `path` is a driver named `name` (one another program
// saved since the folder was read), not something else in its way.
bool HoldsDriver(const std::string& path, const std::string& name) {
    std::string text;
    FileError err;
    Driver d;
    int line = 0;
    std::string reason;
    // A file that cannot be read, does not parse or holds another name all give false, and the
    // callers then treat it as being in the way.
    return ReadDriverText(path, text, err) && ParseDriverFile(text, d, line, reason) && d.name == name;
}

std::string InTheWayText(const std::string& path) {
    return "the file " + path + " is in the way (it is not this driver's file); move it away first";
}

std::string NameProblem(const std::string& name) {
    if (name.empty()) return "a driver needs a name";
    // The limit counts bytes, so a letter outside ASCII uses up more than one.
    if (name.size() > kMaxDriverNameBytes) {
        return "the name is longer than " + std::to_string(kMaxDriverNameBytes) + " bytes";
    }
    return {};
}

}  // namespace

// The lookup is passed in as a function, so the choice depends on nothing but its answers. An
// empty result means no variable helped, and Load reports that.
std::string DriverLibraryFolder(const char* (*getenv)(const char*)) {
    auto given = [&](const char* var) -> std::string {
        const char* v = getenv(var);
        // An unset variable and an empty one count the same, so either falls through to the next.
        return v ? v : "";
    };
    if (std::string own = given("KORVANEL_DRIVERS"); !own.empty()) return own;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (std::string xdg = given("XDG_DATA_HOME"); !xdg.empty() && xdg[0] == '/') return xdg + "/korvanel/drivers";
    if (std::string home = given("HOME"); !home.empty()) return home + "/.local/share/korvanel/drivers";
    return {};
}

Driver DefaultDriver() {
    Driver d;
    d.name = "Korvanel default woofer";
    d.note = "The driver of the program's default design";
    for (const InputField f : kDriverFields) {
        const InputFieldInfo& info = Info(f);
        // The default texts are in the units of the input fields, and ToStored brings them to the
        // SI values a Driver holds. Xmax and Pe are not set and stay 0, not known.
        const double v = info.conversion.ToStored(ParseEditValue(info.default_text));
        switch (f) {
            case InputField::Sd: d.Sd = v; break;
            case InputField::Bl: d.Bl = v; break;
            case InputField::Re: d.Re = v; break;
            case InputField::Le: d.Le = v; break;
            case InputField::Cms: d.Cms = v; break;
            case InputField::Mms: d.Mms = v; break;
            case InputField::Rms: d.Rms = v; break;
            // A field added to kDriverFields needs a case here too, or it stays 0 without a word.
            default: break;
        }
    }
    return d;
}

DriverLibrary::DriverLibrary(std::string folder) : folder_(std::move(folder)) {}

bool ReadDriverText(const std::string& path, std::string& text, FileError& err) {
    if (ReadRegularFile(path, text, err)) return true;
    // The only content a plain read refuses is a file over the limit.
    if (err.message == kInvalidInput) err.detail = "too large, over " + std::to_string(kMaxReadSize >> 20) + " MiB";
    return false;
}

// Both lists are built aside and moved in at the end, so a failed read leaves the library as it
// was. A single bad file does not fail the load: it goes to the broken list with its reason.
bool DriverLibrary::Load(FileError& err) {
    std::vector<LibraryEntry> drivers;
    std::vector<BrokenEntry> broken;
    if (folder_.empty()) {
        err = SystemError(ENOENT, "(no driver folder: neither KORVANEL_DRIVERS, XDG_DATA_HOME nor HOME is set)");
        return false;
    }
    DIR* dir = ::opendir(folder_.c_str());
    if (dir == nullptr) {
        // A missing folder is an empty library and no error. While the start is pending, the
        // default driver is listed under the path it will get, although no such file exists yet.
        if (errno == ENOENT) {
            drivers_.clear();
            broken_.clear();
            if (start_pending_) {
                const Driver d = DefaultDriver();
                drivers_.push_back({d, folder_ + "/" + DriverFileName(d.name)});
            }
            return true;
        }
        // Kept at once, because the stat below may overwrite errno.
        const int e = errno;
        struct stat st {};
        // ENOTDIR also comes when a parent in the path is a file. The stat then fails as well, and
        // the system's own error is reported instead.
        if (e == ENOTDIR && ::stat(folder_.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
            err = FileError{"Not a folder", folder_, 0, ENOTDIR, {}};
        } else {
            err = SystemError(e, folder_);
        }
        return false;
    }
    // Started, by us or by another program.
    start_pending_ = false;
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        // Hidden files are not the user's drivers: the safe save's temporary
        // files among them, which another program may be writing right now.
        if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    }
    ::closedir(dir);
    // readdir promises no order. Sorting the file names settles which of two files holding the
    // same driver name is kept: the first by file name, at each load.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = folder_ + "/" + name;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            broken.push_back({path, 0, "a folder, not a driver file"});
            continue;
        }
        if (!EndsWith(name, kDriverFileExtension)) {
            broken.push_back({path, 0, "not a driver file (the name does not end in .json)"});
            continue;
        }
        std::string text;
        FileError read_err;
        if (!ReadDriverText(path, text, read_err)) {
            broken.push_back({path, 0, read_err.detail.empty() ? read_err.message : read_err.detail});
            continue;
        }
        Driver d;
        int line = 0;
        std::string reason;
        if (!ParseDriverFile(text, d, line, reason)) {
            broken.push_back({path, line, reason});
            continue;
        }
        // Drivers are told apart by the name inside the file, so a copied file under another file
        // name ends up here.
        const auto same = std::find_if(drivers.begin(), drivers.end(),
                                       [&](const LibraryEntry& x) { return x.driver.name == d.name; });
        if (same != drivers.end()) {
            broken.push_back({path, 0, "the driver \"" + d.name + "\" is already in " + same->path});
            continue;
        }
        drivers.push_back({std::move(d), path});
    }
    // Remember inserts by binary search and relies on this order by name.
    std::stable_sort(drivers.begin(), drivers.end(),
                     [](const LibraryEntry& a, const LibraryEntry& b) { return a.driver.name < b.driver.name; });
    drivers_ = std::move(drivers);
    broken_ = std::move(broken);
    return true;
}

bool DriverLibrary::Open(FileError& err) {
    struct stat st {};
    // Just a missing folder starts a new library. An empty path or any other failure is left for
    // Load to report.
    if (!folder_.empty() && ::stat(folder_.c_str(), &st) != 0 && errno == ENOENT) {
        if (const int e = CanMakeFolder(folder_); e != 0) {
            err = SystemError(e, folder_);
            return false;
        }
        start_pending_ = true;
    }
    return Load(err);
}

// Does nothing unless Open found the folder missing. On failure the start stays pending, so the
// call can be repeated.
bool DriverLibrary::WriteStart(FileError& err) {
    if (!start_pending_) return true;
    std::vector<std::string> made;
    if (const int e = MakeFolders(folder_, made); e != 0) {
        err = SystemError(e, folder_);
        return false;
    }
    // A folder someone else made since Open is theirs to start.
    if (!made.empty() && !WriteDefault(err)) {
        UnmakeFolders(made);
        return false;
    }
    start_pending_ = false;
    return true;
}

// A file already at that path counts as success: the result is true although `err` is filled in,
// and the list is left alone.
bool DriverLibrary::WriteDefault(FileError& err) {
    const Driver d = DefaultDriver();
    const std::string path = folder_ + "/" + DriverFileName(d.name);
    // Never over a driver of that name saved first.
    if (!CreateFileSafely(path, FormatDriverFile(d), err)) return err.error_number == EEXIST;
    Remember(d, path);
    return true;
}

// The pointer leads into drivers_, so it does not outlast the next Load, Remember or Forget.
const LibraryEntry* DriverLibrary::Find(const std::string& name) const {
    for (const LibraryEntry& e : drivers_) {
        if (e.driver.name == name) return &e;
    }
    return nullptr;
}

// All refusals that need no writing come first, so a bad name or value makes no folder. The list
// is changed only after the file is in place.
DriverLibrary::SaveStatus DriverLibrary::Store(const Driver& d, bool replace, std::string& error) {
    if (error = NameProblem(d.name); !error.empty()) return SaveStatus::Failed;
    if (std::string reason; !CheckDriverValues(d, reason)) {
        error = reason;
        return SaveStatus::Failed;
    }
    // The library as it was read, not read again: with large files that
    // would take seconds. A name saved since is refused by the file system.
    const LibraryEntry* existing = Find(d.name);
    if (existing && !replace) {
        error = TakenText(d.name);
        return SaveStatus::NameTaken;
    }
    // A known driver keeps the file it was read from, which need not have the name DriverFileName
    // would give.
    const std::string path = existing ? existing->path : folder_ + "/" + DriverFileName(d.name);
    struct stat st {};
    // Replacing would overwrite whatever is at the path, so a file the list does not know must
    // first prove to hold this driver. lstat notices a dangling link too. Without `replace`,
    // CreateFileSafely does the guarding.
    if (!existing && replace && ::lstat(path.c_str(), &st) == 0 && !HoldsDriver(path, d.name)) {
        error = InTheWayText(path);
        return SaveStatus::Failed;
    }
    std::vector<std::string> made;
    if (const int e = MakeFolders(folder_, made); e != 0) {
        error = SystemError(e, folder_).UserText();
        return SaveStatus::Failed;
    }
    if (start_pending_ && made.empty()) start_pending_ = false;  // another program started it
    const std::string text = FormatDriverFile(d);
    FileError err;
    // A known driver without `replace` has returned above, so the other branch is for new names
    // only and must not overwrite.
    if (existing || replace) {
        if (!SaveFileSafely(path, text, err)) {
            UnmakeFolders(made);
            error = err.UserText();
            return SaveStatus::Failed;
        }
    } else if (!CreateFileSafely(path, text, err)) {
        UnmakeFolders(made);
        // EEXIST means the path was taken although the list has no such driver. If the file holds
        // this driver the name is taken, otherwise it is in the way.
        if (err.error_number != EEXIST) {
            error = err.UserText();
            return SaveStatus::Failed;
        }
        if (!HoldsDriver(path, d.name)) {
            error = InTheWayText(path);
            return SaveStatus::Failed;
        }
        error = TakenText(d.name);
        return SaveStatus::NameTaken;
    }
    Remember(d, path);
    // The first save also starts the library, so the default driver is written beside the new one.
    // If the saved driver bears the default's name, WriteDefault meets its file and leaves it. A
    // failure here returns Failed, although the driver is saved and listed.
    if (start_pending_) {
        start_pending_ = false;
        if (!WriteDefault(err)) {
            error = "saved, but the library's default driver could not be written: " + err.UserText();
            return SaveStatus::Failed;
        }
    }
    return SaveStatus::Saved;
}

void DriverLibrary::Remember(const Driver& d, const std::string& path) {
    // The old entry goes first so that a name is listed once. `d` must therefore not be a
    // reference into drivers_.
    Forget(d.name);
    // The file at this path has just been written as a driver, so an earlier complaint about it no
    // longer holds.
    broken_.erase(std::remove_if(broken_.begin(), broken_.end(), [&](const BrokenEntry& b) { return b.path == path; }),
                  broken_.end());
    // Finds the first entry with a greater name, so \"b\" goes between \"a\" and \"c\" and the
    // order holds without sorting again.
    const auto at = std::upper_bound(drivers_.begin(), drivers_.end(), d.name,
                                     [](const std::string& n, const LibraryEntry& e) { return n < e.driver.name; });
    drivers_.insert(at, {d, path});
}

void DriverLibrary::Forget(const std::string& name) {
    // Changes the list only; the file is the caller's business.
    drivers_.erase(std::remove_if(drivers_.begin(), drivers_.end(),
                                  [&](const LibraryEntry& e) { return e.driver.name == name; }),
                   drivers_.end());
}

bool DriverLibrary::Rename(const std::string& from, const std::string& to, std::string& error) {
    FileError err;
    // Unlike a save, a rename reads the folder again, so both names are checked against what is
    // there now.
    if (!Load(err)) {
        error = err.UserText();
        return false;
    }
    const LibraryEntry* old = Find(from);
    if (!old) {
        error = "no driver named \"" + from + "\" in the library";
        return false;
    }
    // Asked after the search, so renaming a missing driver to its own name still fails.
    if (from == to) return true;
    if (error = NameProblem(to); !error.empty()) return false;
    if (Find(to)) {
        error = TakenText(to);
        return false;
    }
    // The driver and its path are copied because saving changes drivers_, after which `old` may
    // point at another entry or at nothing.
    Driver d = old->driver;
    const std::string old_path = old->path;
    d.name = to;
    // The new file first: a failure in between leaves the driver twice, never lost.
    if (!Save(d, false, error)) return false;
    // A file that is already gone is as good as removed.
    if (::unlink(old_path.c_str()) != 0 && errno != ENOENT) {
        error = "saved as \"" + to + "\", but the old file could not be removed: " +
                SystemError(errno, old_path).UserText();
        // Reads the folder again so that the list shows what the half-finished rename left there.
        Load(err);
        return false;
    }
    Forget(from);
    return true;
}

bool DriverLibrary::Delete(const std::string& name, std::string& error) {
    FileError err;
    if (!Load(err)) {
        error = err.UserText();
        return false;
    }
    const LibraryEntry* e = Find(name);
    if (!e) {
        error = "no driver named \"" + name + "\" in the library";
        return false;
    }
    // ENOENT passes for a file someone else removed, and also for the default driver that is
    // listed but not yet written.
    if (::unlink(e->path.c_str()) != 0 && errno != ENOENT) {
        error = SystemError(errno, e->path).UserText();
        return false;
    }
    if (start_pending_) {
        // The default driver deleted before it was written: the library is
        // started without it, and it does not come back.
        std::vector<std::string> made;
        // The empty folder is what records the deletion: Open sets start_pending_ only when the
        // folder is missing.
        if (const int made_err = MakeFolders(folder_, made); made_err != 0) {
            error = SystemError(made_err, folder_).UserText();
            return false;
        }
        start_pending_ = false;
    }
    // Comes last, since it erases the entry that `e` points to.
    Forget(name);
    return true;
}

}  // namespace korvanel
