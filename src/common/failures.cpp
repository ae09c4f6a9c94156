// The ways a run ends early: a failed file operation or allocation (message on
// the error stream, exit status = the error's number) and the stop on input
// that makes the run meaningless (one line on the screen, exit status 1).
#include "common/failures.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "common/free_output.hpp"
#include "common/texts.hpp"
#include "common/units.hpp"

namespace kalnoz {

namespace {

const char* failure_text(int number) {
    switch (number) {
        case 24: return "end-of-file during read, unit %d, file %s";
        case 29: return "file not found, unit %d, file %s";
        case 9: return "permission to access file denied, unit %d, file %s";
        case 43: return "file name specification error, unit %d, file %s";
        case 30: return "open failure, unit %d, file %s";
        case 38: return "error during write, unit %d, file %s";
        case 39: return "error during read, unit %d, file %s";
        case 59: return "list-directed I/O syntax error, unit %d, file %s";
        case 64: return "input conversion error, unit %d, file %s";
        case 41: return "insufficient virtual memory";
        case 179: return "Cannot allocate array - overflow on array size calculation.";
        default: return "I/O error, unit %d, file %s";
    }
}

// "severe (N): text" as one record on the error stream, then every unit
// closed with what was written, and the process ends with status N.
[[noreturn]] void fail(int number, int unit, const std::string& file) {
    std::string line = "severe (" + int_text(number) + "): ";
    for (const char* t = failure_text(number); *t != '\0'; ++t) {
        if (t[0] == '%' && t[1] == 'd') {
            line += int_text(unit);
            ++t;
        } else if (t[0] == '%' && t[1] == 's') {
            line += file;
            ++t;
        } else {
            line += *t;
        }
    }
    line += "\r\n";
    std::fflush(stdout);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    close_all_units_as_they_stand();
    std::_Exit(number);
}

// Set once an allocation failure is being reported: a second one met while
// the units are closed ends the process at once.
bool ending_on_allocation = false;

// An allocation failure is reported without allocating: memory may be gone.
// The record is built in a fixed buffer from the fixed text.
[[noreturn]] void fail_without_allocating(int number) {
    if (ending_on_allocation) std::_Exit(number);
    ending_on_allocation = true;
    char line[128] = "severe (";
    std::size_t n = std::strlen(line);
    char digits[12];
    std::size_t d = 0;
    for (int v = number; d == 0 || v > 0; v /= 10) digits[d++] = static_cast<char>('0' + v % 10);
    while (d > 0) line[n++] = digits[--d];
    const char* const parts[] = {"): ", failure_text(number), "\r\n"};
    for (const char* part : parts)
        for (const char* t = part; *t != '\0' && n + 1 < sizeof line; ++t) line[n++] = *t;
    std::fflush(stdout);
    std::fwrite(line, 1, n, stderr);
    std::fflush(stderr);
    close_all_units_as_they_stand();
    std::_Exit(number);
}

// What operator new calls when the platform refuses memory.
void refused_allocation() { fail_without_allocating(41); }

}  // namespace

void io_failure(int number, int unit, const std::string& file) { fail(number, unit, file); }

void alloc_failure(int number) { fail_without_allocating(number == 179 ? 179 : 41); }

void end_refused_allocations_with_41() { std::set_new_handler(refused_allocation); }

void stop_run(const std::string& message) {
    write_script(CONSOLE_OUT, message);
    end_run(1);
}

void end_run(int status) {
    close_all_units();
    std::fflush(stdout);
    std::_Exit(status);
}

}  // namespace kalnoz
