/*
 * Loads and saves parameter files through the free functions, turning a FileError into user text;
 * error is written only on failure.
 */
#include "core/form/main/disk_parameter_files.h"

#include <unistd.h>

#include <vector>

#include "core/files/file_error.h"
#include "core/files/parameter_file.h"

namespace korvanel {

bool DiskParameterFiles::Load(const std::string& path, ParameterFileContents& contents, std::string& error) {
    FileError err;
    if (LoadParameterFile(path, contents, err)) return true;
    error = err.UserText();
    return false;
}

bool DiskParameterFiles::Save(const std::string& path, const ParameterSet& params, const DesignSwitches& switches,
                              const Limits& limits, std::string& error) {
    FileError err;
    if (SaveParameterFile(path, params, switches, limits, err)) return true;
    error = err.UserText();
    return false;
}

std::string DiskParameterFiles::CurrentFolder() {
    std::vector<char> buf(4096);
    while (getcwd(buf.data(), buf.size()) == nullptr) {
        // Only a buffer that is too short is worth retrying. The size doubles from 4096 up to
        // 2097152 bytes, and if that fails too, "." stands for the current folder.
        if (errno != ERANGE || buf.size() > (1u << 20)) return ".";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

}  // namespace korvanel
