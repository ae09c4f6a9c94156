// Processes and files: a program run directly and waited for, and the rename
// of a file.
#include "common/processes.hpp"

#include <spawn.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "common/records_internal.hpp"
#include "common/texts.hpp"

extern char** environ;

namespace kalnoz {

using namespace records_detail;

namespace {

// Whether a spawn that failed with `err` found no program to run, as opposed
// to a system that could not start the one it found (memory, processes).
bool no_such_program(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
        case EACCES:
        case ENOEXEC:
        case ELOOP:
        case ENAMETOOLONG:
        case EISDIR: return true;
        default: return false;
    }
}

}  // namespace

int run_command(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return command_not_started;
    // what the child may show or read must be out first
    std::fflush(stdout);
    for (auto& [n, u] : units)
        if (u.last == Unit::Writing) std::fflush(u.f);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    // A program that is not found or cannot be executed fails the spawn
    // itself, so it is never mistaken for one that ran and failed.
    // The run ignores SIGXFSZ to report its own writes past the file-size
    // limit; the child gets the signal's default action back.
    posix_spawnattr_t attr;
    ::posix_spawnattr_init(&attr);
    sigset_t defaults;
    ::sigemptyset(&defaults);
    ::sigaddset(&defaults, SIGXFSZ);
    ::posix_spawnattr_setsigdefault(&attr, &defaults);
    ::posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    const int spawned = ::posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
    ::posix_spawnattr_destroy(&attr);
    if (spawned != 0) return no_such_program(spawned) ? command_not_started : command_refused;
    int status = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, 0);
        if (r == pid) break;
        if (r < 0 && errno == EINTR) continue;
        return command_lost;
    }
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : command_lost;
}

int rename_file(const std::string& old_name, const std::string& new_name) {
    const std::string a = trim(old_name), b = trim(new_name);
    if (std::rename(a.c_str(), b.c_str()) == 0) return 0;
    return errno;
}

}  // namespace kalnoz
