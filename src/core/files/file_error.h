#pragma once
#include <string>

// What went wrong with a file, in words a user of the program recognises.
namespace korvanel {

inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kAccessDenied = "Access denied";
inline constexpr const char* kInvalidInput = "Invalid input";
inline constexpr const char* kDiskFull = "Disk Full";
inline constexpr const char* kTooManyOpenFiles = "Too many open files";

struct FileError {
    std::string message;   // one of the texts above, or our own text for a rarer system error
    std::string path;      // the file as the caller named it
    int line = 0;          // 1-based line of an "Invalid input" in the file; 0 when none applies
    int error_number = 0;  // the errno behind the error; 0 for a fault in the file's content
    std::string detail;    // what is wrong with the content, when a reader says; empty otherwise

    // For a message box or standard error, e.g.
    // "Invalid input (/data/box.param, line 3)" or "Disk Full (/data/box.param)";
    // a detail follows after a colon: "Invalid input (a.zma, line 7): frequencies must increase".
    // Always valid UTF-8, whatever bytes the file name holds.
    std::string UserText() const;
};

// The message for an errno value. Never consults the locale: the words must
// be the same on every machine, so they come from our own table.
std::string ErrnoMessage(int error_number);

FileError SystemError(int error_number, const std::string& path);
FileError InvalidInput(const std::string& path, int line);
FileError InvalidInput(const std::string& path, int line, const std::string& detail);

}  // namespace korvanel
