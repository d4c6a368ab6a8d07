/*
 * Keeps the settings as an ordered list of key and value texts, which Load fills from the file and
 * each SetFlag changes and writes back whole. Flag answers from that list and never reads the
 * disk. With an empty path Load and Save succeed without doing anything, so the list lives in
 * memory alone. Load belongs before the first change, since a save replaces the file with just
 * what the list holds.
 */
#include "core/settings/settings_store.h"

#include <sys/stat.h>

#include <cerrno>

#include "core/files/file_read.h"
#include "core/files/safe_save.h"

namespace korvanel {

namespace {

// The settings are a few lines; a large file is not ours.
constexpr std::size_t kMaxSettingsSize = 64 * 1024;

// Makes every missing folder of `path` up to its last "/", mode 0700 as the
// XDG rules ask for folders the program creates.
bool MakeFolders(const std::string& path, FileError& err) {
    // Starting at 1 skips the root: "/home/u/settings" makes "/home", then "/home/u", and never
    // the file name itself.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            err = SystemError(errno, folder);
            return false;
        }
    }
    return true;
}

}  // namespace

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {}

bool SettingsStore::Load(FileError& err) {
    if (path_.empty()) return true;
    std::string text;
    FileError read_error;
    if (!ReadRegularFile(path_, text, read_error, kMaxSettingsSize)) {
        if (read_error.error_number == ENOENT) return true;
        err = read_error;
        return false;
    }
    int line = 0;
    std::string detail;
    if (!ParseSettingsText(text, entries_, line, detail)) {
        err = InvalidInput(path_, line, detail);
        return false;
    }
    return true;
}

bool SettingsStore::Flag(std::string_view key, bool fallback) const {
    for (const SettingsEntry& e : entries_) {
        // The fallback is for an absent key only; a stored value other than "1" reads as off.
        if (e.key == key) return e.value == "1";
    }
    return fallback;
}

bool SettingsStore::SetFlag(std::string_view key, bool on, FileError& err) {
    const std::string value = on ? "1" : "0";
    bool found = false;
    for (SettingsEntry& e : entries_) {
        if (e.key != key) continue;
        e.value = value;
        found = true;
    }
    if (!found) entries_.push_back({std::string(key), value});
    return Save(err);
}

bool SettingsStore::Save(FileError& err) const {
    if (path_.empty()) return true;
    if (!MakeFolders(path_, err)) return false;
    return SaveFileSafely(path_, FormatSettingsText(entries_), err);
}

}  // namespace korvanel
