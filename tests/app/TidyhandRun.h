#pragma once
// Runs the tidyhand program as a player or tester does: its exit code and what it printed.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace th::test {

struct TidyhandRun {
    int Exit = -1; // -1: did not exit normally
    std::string Out;
    std::string Err;
};

/// How many times i_Piece occurs in i_Text (overlaps counted).
inline int Count(const std::string& i_Text, const std::string& i_Piece) {
    int n = 0;
    for (std::size_t at = i_Text.find(i_Piece); at != std::string::npos; at = i_Text.find(i_Piece, at + 1))
        ++n;
    return n;
}

/// Starts tidyhand with its standard output and error going to the given files; returns its pid.
/// i_Env entries are "NAME=value".
inline pid_t SpawnTidyhand(std::vector<std::string> i_Args, const std::string& i_Out,
                           const std::string& i_Err, const std::vector<std::string>& i_Env = {}) {
    i_Args.insert(i_Args.begin(), TH_TIDYHAND_EXE);
    const pid_t pid = fork();
    if (pid == 0) {
        for (auto& e : i_Env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        for (auto& a : i_Args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (!freopen(i_Out.c_str(), "w", stdout) || !freopen(i_Err.c_str(), "w", stderr)) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

/// i_Env entries are "NAME=value"; output goes through files in the temporary folder.
inline TidyhandRun RunTidyhand(std::vector<std::string> i_Args, const std::vector<std::string>& i_Env = {}) {
    namespace fs = std::filesystem;
    const std::string base =
        (fs::temp_directory_path() / ("th-run-" + std::to_string(getpid()) + "-")).string();
    static int s_Runs = 0;
    const std::string out = base + std::to_string(++s_Runs) + ".out",
                      err = base + std::to_string(s_Runs) + ".err";
    const pid_t pid = SpawnTidyhand(std::move(i_Args), out, err, i_Env);
    int status = 0;
    waitpid(pid, &status, 0);
    TidyhandRun run;
    run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const std::string& i_F) {
        std::ifstream in(i_F);
        std::ostringstream s;
        s << in.rdbuf();
        std::remove(i_F.c_str());
        return s.str();
    };
    run.Out = slurp(out);
    run.Err = slurp(err);
    return run;
}

} // namespace th::test
