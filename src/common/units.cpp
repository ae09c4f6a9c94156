// Units and their files: the table of open units with buffered output, the
// opens and closes, and the moves of one record to or from a unit.
#include "common/units.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "common/failures.hpp"
#include "common/records_internal.hpp"
#include "common/texts.hpp"

namespace kalnoz {

using namespace records_detail;

namespace {

// The names that the failure messages give the console and a unit not open.
const char* const NAME_OUT = "standard output";
const char* const NAME_IN = "standard input";
const char* const NAME_NOT_OPEN = "(unit not open)";

bool exit_hook_set = false;

// Console input keeps its own getline buffer.
char* console_line = nullptr;
std::size_t console_cap = 0;

// Units still open when the process exits are closed with what was written; a
// failed write there still ends with its message and status 38.
void exit_hook() { close_all_units(); }

// Ends the file at the unit's position (regular files only: a device or a
// pipe has no end to move). Returns false when the platform failed.
bool cut_here(Unit& u) {
    struct stat st;
    const int fd = ::fileno(u.f);
    if (::fstat(fd, &st) != 0) return false;
    if (!S_ISREG(st.st_mode)) return true;
    const off_t at = ::ftello(u.f);
    return at >= 0 && ::ftruncate(fd, at) == 0;
}

}  // namespace

namespace records_detail {

std::map<int, Unit> units;
std::string rec;

Unit* find_unit(int unit) {
    auto it = units.find(unit);
    return it == units.end() ? nullptr : &it->second;
}

void put_record(int unit) {
    rec.append("\r\n");
    if (unit == CONSOLE_OUT) {
        if (std::fwrite(rec.data(), 1, rec.size(), stdout) != rec.size()) io_failure(38, unit, NAME_OUT);
        rec.clear();
        return;
    }
    Unit* u = find_unit(unit);
    if (u == nullptr) io_failure(38, unit, NAME_NOT_OPEN);
    if (!u->can_write) io_failure(9, unit, u->name);
    if (u->last == Unit::Reading) std::fseek(u->f, 0, SEEK_CUR);
    u->last = Unit::Writing;
    u->written = true;
    if (u->cut_pending) {
        u->cut_pending = false;
        if (!cut_here(*u)) io_failure(38, unit, u->name);
    }
    if (std::fwrite(rec.data(), 1, rec.size(), u->f) != rec.size()) io_failure(38, unit, u->name);
    rec.clear();
}

void end_statement(int unit) {
    if (unit == CONSOLE_OUT && std::fflush(stdout) != 0) io_failure(38, unit, NAME_OUT);
}

int get_record(int unit, std::string_view& out, const char** name) {
    FILE* f = nullptr;
    char** buf = nullptr;
    std::size_t* cap = nullptr;
    if (unit == CONSOLE_IN) {
        f = stdin;
        buf = &console_line;
        cap = &console_cap;
        *name = NAME_IN;
    } else {
        Unit* u = find_unit(unit);
        if (u == nullptr) {
            *name = NAME_NOT_OPEN;
            return 39;
        }
        *name = u->name.c_str();
        if (!u->can_read) return 9;
        if (u->last == Unit::Writing) std::fseek(u->f, 0, SEEK_CUR);
        u->last = Unit::Reading;
        f = u->f;
        buf = &u->line;
        cap = &u->cap;
    }
    errno = 0;
    const ssize_t n = ::getline(buf, cap, f);
    if (n < 0) {
        // A record buffer that could not be had or grown is a refused
        // allocation, not the end of the file.
        if (errno == ENOMEM && !std::feof(f)) alloc_failure(41);
        const bool failed = std::ferror(f) != 0;
        std::clearerr(f);
        return failed ? 39 : -1;
    }
    std::size_t len = static_cast<std::size_t>(n);
    if (len > 0 && (*buf)[len - 1] == '\n') {
        --len;
        if (len > 0 && (*buf)[len - 1] == '\r') --len;
    }
    out = std::string_view(*buf, len);
    return 0;
}

}  // namespace records_detail

namespace {

// The failure of an open that the platform refused with `err`.
[[noreturn]] void open_failure(int err, int unit, const std::string& name) {
    switch (err) {
        case ENOENT:
        case ENOTDIR: io_failure(29, unit, name);
        case EACCES:
        case EPERM:
        case EROFS: io_failure(9, unit, name);
        case ENAMETOOLONG:
        case EILSEQ: io_failure(43, unit, name);
        default: io_failure(30, unit, name);
    }
}

// The checks every open makes first; returns the trimmed name.
std::string unit_name_to_open(int unit, const std::string& name_in) {
    std::string name = trim(name_in);
    if (unit == CONSOLE_OUT || unit == CONSOLE_IN) io_failure(30, unit, name);
    if (find_unit(unit) != nullptr) close_unit(unit);
    if (name.empty() || name.find('\0') != std::string::npos) io_failure(43, unit, name);
    if (!exit_hook_set) {
        std::atexit(exit_hook);
        exit_hook_set = true;
    }
    return name;
}

Unit& new_unit(int unit, int fd, const std::string& name, bool can_read, bool can_write) {
    FILE* f = ::fdopen(fd, can_read && can_write ? "r+" : can_read ? "r" : "w");
    if (f == nullptr) {
        const int err = errno;
        ::close(fd);
        if (err == ENOMEM) alloc_failure(41);
        io_failure(30, unit, name);
    }
    // The buffer is taken here, not at the first record: a refused buffer
    // would leave the file unbuffered without a word.
    if (std::setvbuf(f, nullptr, _IOFBF, 1 << 16) != 0) {
        std::fclose(f);
        alloc_failure(41);
    }
    Unit& u = units[unit];
    u.f = f;
    u.name = name;
    u.can_read = can_read;
    u.can_write = can_write;
    return u;
}

// The temporary file beside `name`: its folder, a dot, its own name and
// ".tmp". The program writes no other file whose name begins with a dot.
std::string temporary_name(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    return name.substr(0, base) + "." + name.substr(base) + ".tmp";
}

// Makes a rename in the folder of `name` durable (best effort: some file
// systems cannot sync a folder).
void sync_folder_of(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void open_unit(int unit, const std::string& name_in, bool append) {
    const std::string name = unit_name_to_open(unit, name_in);
    bool can_read = true, can_write = true;
    int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        // a file we may only read (or only write) is still opened
        const int first = errno;
        fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        can_write = false;
        if (fd < 0 && errno == EACCES) {
            fd = ::open(name.c_str(), O_WRONLY | O_CLOEXEC);
            can_write = true;
            can_read = false;
        }
        if (fd < 0) errno = first;
    }
    if (fd < 0) open_failure(errno, unit, name);
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        io_failure(30, unit, name);
    }
    Unit& u = new_unit(unit, fd, name, can_read, can_write);
    if (append && std::fseek(u.f, 0, SEEK_END) != 0) io_failure(30, unit, name);
    u.cut_pending = !append;
}

void open_unit_whole(int unit, const std::string& name_in) {
    const std::string name = unit_name_to_open(unit, name_in);
    // What the file's own open would refuse is refused here too, judged like
    // that open with the effective ids.
    struct stat st;
    const bool exists = ::stat(name.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) io_failure(30, unit, name);
    if (exists && ::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) != 0) open_failure(errno, unit, name);
    const std::string tmp = temporary_name(name);
    // A temporary file left by a run that was killed is replaced.
    if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) open_failure(errno, unit, name);
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) open_failure(errno, unit, name);
    if (exists) ::fchmod(fd, st.st_mode & 07777);
    Unit& u = new_unit(unit, fd, name, false, true);
    u.tmp = tmp;
}

namespace {
// Writes out and closes one unit; returns false when the platform failed. A
// file written whole takes its name only when `commit` is set and every
// record reached the disk; otherwise its temporary file is removed and the
// file of that name stays as it was. A file rewritten from its start ends
// after its last record; when `commit` is set (its routine closes it) and no
// record was written or read on it, it ends at its start: the routine wrote
// it with no record. A unit closed on the way out leaves such a file as it
// was, since its routine may have been stopped before its first read.
bool close_file(Unit& u, bool commit) {
    bool ok = std::fflush(u.f) == 0;
    if (u.tmp.empty()) {
        const bool untouched = u.cut_pending && u.can_write && u.last == Unit::None;
        if (ok && (u.written || (commit && untouched)) && !cut_here(u)) ok = false;
        if (std::fclose(u.f) != 0) ok = false;
    } else {
        if (ok && commit && ::fsync(::fileno(u.f)) != 0) ok = false;
        if (std::fclose(u.f) != 0) ok = false;
        if (ok && commit && ::rename(u.tmp.c_str(), u.name.c_str()) == 0) {
            sync_folder_of(u.name);
        } else {
            ::unlink(u.tmp.c_str());
            if (commit) ok = false;
        }
    }
    std::free(u.line);
    return ok;
}

// Closes one open unit; `finished` as close_file's `commit`.
void close_open_unit(std::map<int, Unit>::iterator it, bool finished) {
    const int unit = it->first;
    Unit u = std::move(it->second);
    units.erase(it);
    if (!close_file(u, finished)) io_failure(38, unit, u.name);
}
}  // namespace

void close_unit(int unit) {
    auto it = units.find(unit);
    if (it != units.end()) close_open_unit(it, true);
}

void refuse_non_finite(int unit) {
    Unit* u = find_unit(unit);
    if (u != nullptr) u->finite_only = true;
}

void flush_unit(int unit) {
    if (unit == CONSOLE_OUT) {
        if (std::fflush(stdout) != 0) io_failure(38, unit, NAME_OUT);
        return;
    }
    Unit* u = find_unit(unit);
    if (u != nullptr && std::fflush(u->f) != 0) io_failure(38, unit, u->name);
}

bool file_exists(const std::string& name) {
    struct stat st;
    const std::string n = trim(name);
    return !n.empty() && n.find('\0') == std::string::npos && ::stat(n.c_str(), &st) == 0;
}

std::string non_regular_kind(const std::string& name) {
    struct stat st;
    const std::string n = trim(name);
    if (n.empty() || n.find('\0') != std::string::npos || ::stat(n.c_str(), &st) != 0) return std::string();
    if (S_ISREG(st.st_mode)) return std::string();
    if (S_ISFIFO(st.st_mode)) return "a FIFO (named pipe)";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISCHR(st.st_mode)) return "a character device";
    if (S_ISBLK(st.st_mode)) return "a block device";
    if (S_ISDIR(st.st_mode)) return "a folder";
    return "a file of an unknown kind";
}

void require_regular_file(const std::string& routine, const std::string& name, const std::string& why) {
    const std::string kind = non_regular_kind(name);
    if (!kind.empty()) stop_run(routine + ": " + trim(name) + " is " + kind + ", not a regular file; " + why);
}

void close_all_units() {
    // A file written whole that its routine did not finish keeps its old
    // contents; every other unit keeps what was written.
    while (!units.empty()) {
        auto it = units.begin();
        if (it->second.tmp.empty()) {
            close_open_unit(it, false);
            continue;
        }
        Unit u = std::move(it->second);
        units.erase(it);
        close_file(u, false);
    }
    if (std::fflush(stdout) != 0) io_failure(38, CONSOLE_OUT, NAME_OUT);
}

void close_all_units_as_they_stand() {
    while (!units.empty()) {
        auto it = units.begin();
        Unit u = std::move(it->second);
        units.erase(it);
        close_file(u, false);
    }
    std::fflush(stdout);
}

void connect_standard_streams() {
    // The descriptors are taken in increasing order and open() returns the
    // lowest free one: every descriptor below `fd` is open by then, so the
    // null device lands on `fd` itself.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        if (::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY) < 0)
            io_failure(30, fd == 0 ? CONSOLE_IN : CONSOLE_OUT, "/dev/null");
    }
}

}  // namespace kalnoz
