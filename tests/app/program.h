#pragma once
// The built program run as a user runs it, from a shell, with what it printed.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/game_fixture.h"

namespace program_test {

struct Result {
    int code = -1;  // the exit code; -1 when a signal ended the program
    std::string out, err;
};

inline std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline int lines(const std::string& s) { return static_cast<int>(std::count(s.begin(), s.end(), '\n')); }

// Runs build/zandoo with the arguments (already quoted where needed), after
// `env` (variables, or a "cd DIR &&"); what it prints is kept in `dir`.
inline Result run(const std::string& args, const testing_support::TempDir& dir, const std::string& env = "") {
    const std::filesystem::path out = dir.path / "stdout.txt", err = dir.path / "stderr.txt";
    const std::string cmd =
        env + " " ZANDOO_BINARY_DIR "/zandoo " + args + " >" + out.string() + " 2>" + err.string();
    const int status = std::system(cmd.c_str());
    Result r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

}  // namespace program_test
