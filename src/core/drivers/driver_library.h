#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/drivers/driver.h"
#include "core/files/file_error.h"

// The user's drivers: one file per driver in a folder, by default
// $XDG_DATA_HOME/korvanel/drivers/ (~/.local/share/korvanel/drivers/), or the
// folder KORVANEL_DRIVERS names. Created on the first save; a library that
// has never been saved to starts with the program's default driver, written
// on first use. Every write is a safe save (whole file or none); a file that
// cannot be read as a driver is listed with its reason and never touched.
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
    // drivers. A folder that does not exist yet is an empty library (after
    // the default driver is written, see EnsureStarted). False, with `err`,
    // only when the folder exists and cannot be read.
    bool Load(FileError& err);
    // Writes the default driver when the folder holds no driver file and has
    // never been started (no folder yet: the folder is made), then loads.
    // False with `err` when it cannot.
    bool EnsureStarted(FileError& err);

    const std::vector<LibraryEntry>& Drivers() const { return drivers_; }
    const std::vector<BrokenEntry>& Broken() const { return broken_; }
    const LibraryEntry* Find(const std::string& name) const;

    // Saves `d` under its name; a name already in the library is refused
    // unless `replace`. Reloads on success.
    bool Save(const Driver& d, bool replace, std::string& error);
    bool Rename(const std::string& from, const std::string& to, std::string& error);
    bool Delete(const std::string& name, std::string& error);

    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
    std::vector<LibraryEntry> drivers_;
    std::vector<BrokenEntry> broken_;
};

// A file name for a driver name that is safe on every file system and tells
// names apart: letters, digits, '-', '_' kept, every other byte as %XX, with
// ".json" appended; names are shown as typed, from the file's contents. An
// encoding longer than 180 characters is cut and ends in '~' and a hash of
// the whole name, so the file name stays within every file system's limit.
std::string DriverFileName(const std::string& name);

// The program's default driver (the defaults' seven values) under a descriptive name.
Driver DefaultDriver();

}  // namespace korvanel
