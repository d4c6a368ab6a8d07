/*
 * Runs the command line program in a child shell and returns its exit status and both output
 * streams; standard output comes through a pipe, standard error through a temporary file.
 */
#pragma once
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Running korvanel-cli as a user would, through the shell.
namespace korvanel::testing {

struct CliResult {
    // Stays -1 if the pipe cannot be opened, and is -1 after death by a signal.
    int status = -1;
    std::string out;
    std::string err;
};

// The shell parses args, so the caller must quote spaces and special characters.
inline CliResult RunCli(const std::string& args) {
    const auto err_file = std::filesystem::temp_directory_path() / ("korvanel_cli_err_" + std::to_string(::getpid()));
    const std::string cmd = std::string(KORVANEL_CLI) + " " + args + " 2>" + err_file.string();
    CliResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 65536> buf{};
    std::size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    // Waits for the child to end, so its error file is complete when read.
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream e(err_file);
    std::stringstream ss;
    ss << e.rdbuf();
    r.err = ss.str();
    std::filesystem::remove(err_file);
    return r;
}

inline std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> lines;
    std::stringstream ss(s);
    std::string l;
    while (std::getline(ss, l)) lines.push_back(l);
    return lines;
}

}  // namespace korvanel::testing
