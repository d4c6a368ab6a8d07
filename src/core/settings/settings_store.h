#pragma once
#include <string>
#include <string_view>

#include "core/files/file_error.h"
#include "core/settings/settings_file.h"

// The program's settings between runs, created once at start: read from
// their file, changed by the user, and written back at each change, so that
// a crash later keeps what was chosen.
namespace korvanel {

class SettingsStore {
public:
    // `path` as SettingsFilePath gives it; "" keeps the settings for this run only.
    explicit SettingsStore(std::string path);

    // Reads the file. A missing file is no error and leaves the defaults; an
    // unreadable or broken one leaves them too, with false and `err`.
    bool Load(FileError& err);

    // Whether every valid edit recomputes and redraws at once; off at first.
    bool RecalculateAsYouType() const { return Flag(kRecalculateAsYouTypeKey, false); }
    // Whether the graph shows its legend; on at first.
    bool Legend() const { return Flag(kLegendKey, true); }

    // Each keeps the new value for the run even when the file cannot be
    // written (false with `err`); the folders on the way are made, readable
    // by the user alone.
    bool SetRecalculateAsYouType(bool on, FileError& err) { return SetFlag(kRecalculateAsYouTypeKey, on, err); }
    bool SetLegend(bool on, FileError& err) { return SetFlag(kLegendKey, on, err); }

    const std::string& Path() const { return path_; }
    const SettingsEntries& Entries() const { return entries_; }

private:
    bool Flag(std::string_view key, bool fallback) const;
    bool SetFlag(std::string_view key, bool on, FileError& err);
    bool Save(FileError& err) const;

    std::string path_;
    SettingsEntries entries_;
};

}  // namespace korvanel
