/*
 * Turns errno values and faults in a file's content into a FileError, and renders one as a single
 * line of text. SystemError takes its words from ErrnoMessage and keeps the number beside them;
 * the two InvalidInput forms leave the number at 0 and carry a line instead. UserText then joins
 * the parts that are filled in.
 */
#include "core/files/file_error.h"

#include <cerrno>

#include "core/text/display_text.h"

namespace korvanel {

std::string ErrnoMessage(int error_number) {
    switch (error_number) {
        case ENOENT: return kFileNotFound;
        // Several causes share one text, so code that must tell a read-only file system from a
        // missing permission has to look at error_number.
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY: return kAccessDenied;
        case ENOSPC:
        case EDQUOT: return kDiskFull;
        case EMFILE:
        case ENFILE: return kTooManyOpenFiles;
        case ENOTDIR: return "Path not found";
        case EEXIST: return "File exists";
        case ENAMETOOLONG: return "File name too long";
        case ELOOP: return "Too many symbolic links";
        case EIO: return "Input/output error";
        case EFBIG: return "File too large";
        case EBUSY: return "Device or resource busy";
        case ENOMEM: return "Out of memory";
        case EXDEV: return "Cannot move across file systems";
        case ENXIO:
        case ENODEV: return "No such device";
        default: return "System error " + std::to_string(error_number);
    }
}

std::string FileError::UserText() const {
    // Path and detail may hold bytes from outside, so both pass through DisplayText; message is
    // the program's own wording and goes in as it is.
    std::string text = message + " (" + DisplayText(path);
    if (line > 0) text += ", line " + std::to_string(line);
    text += ")";
    if (!detail.empty()) text += ": " + DisplayText(detail);
    return text;
}

FileError SystemError(int error_number, const std::string& path) {
    return FileError{ErrnoMessage(error_number), path, 0, error_number, {}};
}

FileError InvalidInput(const std::string& path, int line) {
    return FileError{kInvalidInput, path, line, 0, {}};
}

FileError InvalidInput(const std::string& path, int line, const std::string& detail) {
    return FileError{kInvalidInput, path, line, 0, detail};
}

}  // namespace korvanel
