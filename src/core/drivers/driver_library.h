#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/drivers/driver.h"
#include "core/drivers/driver_file_name.h"
#include "core/files/file_error.h"

// The user's drivers: one file per driver in a folder, by default
// $XDG_DATA_HOME/korvanel/drivers/ (~/.local/share/korvanel/drivers/), or the
// folder KORVANEL_DRIVERS names. A library that has never been started (no
// folder yet) holds the program's default driver, in memory until something
// is written: a save, or WriteStart when the run that read it has succeeded.
// Every write is a safe save (whole file or none), a new driver's file is
// created only where no file of its name exists; a file that cannot be read
// as a driver is listed with its reason and never touched.
namespace korvanel {

// Longest name a driver may have, in bytes (its file name stays short enough).
inline constexpr std::size_t kMaxDriverNameBytes = 200;

// The folder from the environment: KORVANEL_DRIVERS, else
// $XDG_DATA_HOME/korvanel/drivers, else $HOME/.local/share/korvanel/drivers.
// `getenv` is passed in so tests need not change the process's environment.
std::string DriverLibraryFolder(const char* (*getenv)(const char*));

struct LibraryEntry {
    Driver driver;
    std::string path;  // the file it was read from
};
struct BrokenEntry {
    std::string path;
    int line = 0;  // 0: the whole file (unreadable)
    std::string reason;
};

class DriverLibrary {
public:
    explicit DriverLibrary(std::string folder);

    // Reads the folder: drivers sorted by name, and the files that are not
    // drivers. A folder that does not exist yet is an empty library, or after
    // Open the default driver alone. False, with `err`, only when the folder
    // exists and cannot be read (a regular file: "Not a folder").
    bool Load(FileError& err);
    // Reads the library without writing anything. A folder that does not
    // exist yet is a library still to be started: it holds the default
    // driver, in memory, until WriteStart or a save writes it. False with
    // `err` when the folder cannot be read, or could not be made.
    bool Open(FileError& err);
    // Writes what Open kept in memory: the folder and the default driver
    // (unless another program started the library since). Nothing to do for
    // a library already started.
    bool WriteStart(FileError& err);
    // Open, then WriteStart: the library as the drivers dialog shows it.
    bool EnsureStarted(FileError& err) { return Open(err) && WriteStart(err); }
    bool StartPending() const { return start_pending_; }

    const std::vector<LibraryEntry>& Drivers() const { return drivers_; }
    const std::vector<BrokenEntry>& Broken() const { return broken_; }
    const LibraryEntry* Find(const std::string& name) const;

    enum class SaveStatus { Saved, NameTaken, Failed };
    // Saves `d` under its name; a name already in the library is refused
    // unless `replace` (NameTaken), also one another program saved since
    // the folder was read: a new driver's file is created in one step that
    // fails when the name exists. The library is not read again: the saved
    // driver takes its place in the list. Starts a library still to be
    // started, after the driver's own file is written.
    SaveStatus Store(const Driver& d, bool replace, std::string& error);
    bool Save(const Driver& d, bool replace, std::string& error) {
        return Store(d, replace, error) == SaveStatus::Saved;
    }
    bool Rename(const std::string& from, const std::string& to, std::string& error);
    bool Delete(const std::string& name, std::string& error);

    const std::string& Folder() const { return folder_; }

private:
    // The saved driver in the list in place of one of its name.
    void Remember(const Driver& d, const std::string& path);
    void Forget(const std::string& name);
    // The default driver's file, unless a file of its name is there already.
    bool WriteDefault(FileError& err);

    std::string folder_;
    bool start_pending_ = false;
    std::vector<LibraryEntry> drivers_;
    std::vector<BrokenEntry> broken_;
};

// The program's default driver (the defaults' seven values) under a descriptive name.
Driver DefaultDriver();

// Reads a driver file's text as ReadRegularFile does; a file over the size
// limit is "Invalid input" with the detail "too large, over 1 MiB".
bool ReadDriverText(const std::string& path, std::string& text, FileError& err);

}  // namespace korvanel
