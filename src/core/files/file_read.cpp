#include "core/files/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "core/files/descriptor.h"

namespace korvanel {

bool ReadRegularFile(const std::string& path, std::string& contents, FileError& err, std::size_t max_size) {
    // Look before opening: opening some devices already has an effect.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        err = SystemError(errno, path);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        err = SystemError(EACCES, path);
        return false;
    }
    // O_NONBLOCK: should a FIFO have taken the file's place since, the open
    // returns at once instead of waiting for a writer.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        err = SystemError(errno, path);
        return false;
    }
    if (::fstat(fd.get(), &st) != 0) {
        err = SystemError(errno, path);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        err = SystemError(EACCES, path);
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > max_size) {
        err = InvalidInput(path, 0);
        return false;
    }
    std::string data;
    data.resize(max_size + 1 < 65536 ? max_size + 1 : 65536);
    std::size_t used = 0;
    for (;;) {
        if (used == data.size()) {
            if (used > max_size) {  // the file grew while we read it
                err = InvalidInput(path, 0);
                return false;
            }
            data.resize(std::min(data.size() * 2, max_size + 1));
        }
        const ssize_t n = ::read(fd.get(), data.data() + used, data.size() - used);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = SystemError(errno, path);
            return false;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    if (used > max_size) {
        err = InvalidInput(path, 0);
        return false;
    }
    data.resize(used);
    contents = std::move(data);
    return true;
}

}  // namespace korvanel
