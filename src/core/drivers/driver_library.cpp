#include "core/drivers/driver_library.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "core/drivers/driver_file.h"
#include "core/files/file_read.h"
#include "core/files/safe_save.h"
#include "core/text/number_text.h"

namespace korvanel {

namespace {

constexpr const char* kExtension = ".json";
// File names stay well below NAME_MAX (255) with the safe save's temporary
// suffix; longer encodings are cut and told apart by a hash of the whole name.
constexpr std::size_t kMaxEncodedName = 180;

bool IsKept(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// mkdir -p: every missing folder on the way, an existing one is fine.
int MakeFolders(const std::string& folder) {
    for (std::size_t pos = 1; pos <= folder.size(); ++pos) {
        if (pos != folder.size() && folder[pos] != '/') continue;
        const std::string part = folder.substr(0, pos);
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return errno;
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

std::string NameProblem(const std::string& name) {
    if (name.empty()) return "a driver needs a name";
    if (name.size() > kMaxDriverNameBytes) {
        return "the name is longer than " + std::to_string(kMaxDriverNameBytes) + " bytes";
    }
    return {};
}

}  // namespace

std::string DriverLibraryFolder(const char* (*getenv)(const char*)) {
    auto given = [&](const char* var) -> std::string {
        const char* v = getenv(var);
        return v ? v : "";
    };
    if (std::string own = given("KORVANEL_DRIVERS"); !own.empty()) return own;
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (std::string xdg = given("XDG_DATA_HOME"); !xdg.empty() && xdg[0] == '/') return xdg + "/korvanel/drivers";
    if (std::string home = given("HOME"); !home.empty()) return home + "/.local/share/korvanel/drivers";
    return {};
}

std::string DriverFileName(const std::string& name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (IsKept(c)) {
            encoded += ch;
        } else {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    if (encoded.size() > kMaxEncodedName) {
        std::size_t cut = kMaxEncodedName - 17;
        while (cut > 0 && encoded.size() > cut && (encoded[cut - 1] == '%' || (cut > 1 && encoded[cut - 2] == '%'))) {
            --cut;
        }
        std::uint64_t hash = 14695981039346656037ull;  // FNV-1a over the whole name
        for (const char ch : name) hash = (hash ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
        std::string tail = "~";
        for (int shift = 60; shift >= 0; shift -= 4) tail += kHex[(hash >> shift) & 15];
        encoded = encoded.substr(0, cut) + tail;
    }
    return encoded + kExtension;
}

Driver DefaultDriver() {
    Driver d;
    d.name = "Korvanel default woofer";
    d.note = "The driver of the program's default design";
    for (const InputField f : kDriverFields) {
        const InputFieldInfo& info = Info(f);
        const double v = info.conversion.ToStored(ParseEditValue(info.default_text));
        switch (f) {
            case InputField::Sd: d.Sd = v; break;
            case InputField::Bl: d.Bl = v; break;
            case InputField::Re: d.Re = v; break;
            case InputField::Le: d.Le = v; break;
            case InputField::Cms: d.Cms = v; break;
            case InputField::Mms: d.Mms = v; break;
            case InputField::Rms: d.Rms = v; break;
            default: break;
        }
    }
    return d;
}

DriverLibrary::DriverLibrary(std::string folder) : folder_(std::move(folder)) {}

bool DriverLibrary::Load(FileError& err) {
    std::vector<LibraryEntry> drivers;
    std::vector<BrokenEntry> broken;
    if (folder_.empty()) {
        err = SystemError(ENOENT, "(no driver folder: neither KORVANEL_DRIVERS, XDG_DATA_HOME nor HOME is set)");
        return false;
    }
    DIR* dir = ::opendir(folder_.c_str());
    if (dir == nullptr) {
        if (errno != ENOENT) {
            err = SystemError(errno, folder_);
            return false;
        }
        drivers_.clear();
        broken_.clear();
        return true;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        // Hidden files are not the user's drivers: the safe save's temporary
        // files among them, which another program may be writing right now.
        if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = folder_ + "/" + name;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            broken.push_back({path, 0, "a folder, not a driver file"});
            continue;
        }
        if (!EndsWith(name, kExtension)) {
            broken.push_back({path, 0, "not a driver file (the name does not end in .json)"});
            continue;
        }
        std::string text;
        FileError read_err;
        if (!ReadRegularFile(path, text, read_err)) {
            broken.push_back({path, 0, read_err.message});
            continue;
        }
        Driver d;
        int line = 0;
        std::string reason;
        if (!ParseDriverFile(text, d, line, reason)) {
            broken.push_back({path, line, reason});
            continue;
        }
        const auto same = std::find_if(drivers.begin(), drivers.end(),
                                       [&](const LibraryEntry& x) { return x.driver.name == d.name; });
        if (same != drivers.end()) {
            broken.push_back({path, 0, "the driver \"" + d.name + "\" is already in " + same->path});
            continue;
        }
        drivers.push_back({std::move(d), path});
    }
    std::stable_sort(drivers.begin(), drivers.end(),
                     [](const LibraryEntry& a, const LibraryEntry& b) { return a.driver.name < b.driver.name; });
    drivers_ = std::move(drivers);
    broken_ = std::move(broken);
    return true;
}

bool DriverLibrary::EnsureStarted(FileError& err) {
    struct stat st {};
    if (folder_.empty() || ::stat(folder_.c_str(), &st) == 0) return Load(err);
    if (errno != ENOENT) {
        err = SystemError(errno, folder_);
        return false;
    }
    if (const int e = MakeFolders(folder_); e != 0) {
        err = SystemError(e, folder_);
        return false;
    }
    const Driver d = DefaultDriver();
    if (!SaveFileSafely(folder_ + "/" + DriverFileName(d.name), FormatDriverFile(d), err)) return false;
    return Load(err);
}

const LibraryEntry* DriverLibrary::Find(const std::string& name) const {
    for (const LibraryEntry& e : drivers_) {
        if (e.driver.name == name) return &e;
    }
    return nullptr;
}

bool DriverLibrary::Save(const Driver& d, bool replace, std::string& error) {
    FileError err;
    // Another program may have changed the folder since it was read.
    if (!Load(err)) {
        error = err.UserText();
        return false;
    }
    if (error = NameProblem(d.name); !error.empty()) return false;
    std::string reason;
    if (!CheckDriverValues(d, reason)) {
        error = reason;
        return false;
    }
    const LibraryEntry* existing = Find(d.name);
    std::string path = folder_ + "/" + DriverFileName(d.name);
    struct stat st {};
    if (!existing && ::lstat(path.c_str(), &st) == 0) {
        // The file may be this driver, saved by another program since the
        // folder was read: read it again before calling the file foreign.
        if (!Load(err)) {
            error = err.UserText();
            return false;
        }
        existing = Find(d.name);
        if (!existing) {
            error = "the file " + path + " is in the way (it is not this driver's file); move it away first";
            return false;
        }
    }
    if (existing && !replace) {
        error = "a driver named \"" + d.name + "\" is already in the library";
        return false;
    }
    if (existing) path = existing->path;
    if (const int e = MakeFolders(folder_); e != 0) {
        error = SystemError(e, folder_).UserText();
        return false;
    }
    if (!SaveFileSafely(path, FormatDriverFile(d), err)) {
        error = err.UserText();
        return false;
    }
    if (!Load(err)) {
        error = err.UserText();
        return false;
    }
    return true;
}

bool DriverLibrary::Rename(const std::string& from, const std::string& to, std::string& error) {
    FileError err;
    if (!Load(err)) {
        error = err.UserText();
        return false;
    }
    const LibraryEntry* old = Find(from);
    if (!old) {
        error = "no driver named \"" + from + "\" in the library";
        return false;
    }
    if (from == to) return true;
    if (error = NameProblem(to); !error.empty()) return false;
    if (Find(to)) {
        error = "a driver named \"" + to + "\" is already in the library";
        return false;
    }
    Driver d = old->driver;
    const std::string old_path = old->path;
    d.name = to;
    // The new file first: a failure in between leaves the driver twice, never lost.
    if (!Save(d, false, error)) return false;
    if (::unlink(old_path.c_str()) != 0 && errno != ENOENT) {
        error = "saved as \"" + to + "\", but the old file could not be removed: " +
                SystemError(errno, old_path).UserText();
        Load(err);
        return false;
    }
    if (!Load(err)) {
        error = err.UserText();
        return false;
    }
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
    if (::unlink(e->path.c_str()) != 0 && errno != ENOENT) {
        error = SystemError(errno, e->path).UserText();
        return false;
    }
    if (!Load(err)) {
        error = err.UserText();
        return false;
    }
    return true;
}

}  // namespace korvanel
