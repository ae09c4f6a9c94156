// Free-format output: numbers in fields of fixed width and texts, in records of
// at most 80 characters (or of any length for script records).
#include "common/free_output.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "common/failures.hpp"
#include "common/records_internal.hpp"
#include "common/texts.hpp"

namespace kalnoz {

using namespace records_detail;

namespace {

enum class Prev { None, Number, Text };

bool finite_figures_only = false;
bool record_holds_non_finite = false;  // the record being built, under the switch
double first_non_finite = 0.0;         // its first such number

// The records of the unit's file before its current position: its LFs up to
// there, read back from the file (0 when it cannot be read).
long long records_before(Unit& u) {
    if (std::fflush(u.f) != 0) return 0;
    const off_t end = ::ftello(u.f);
    const int fd = ::open((u.tmp.empty() ? u.name : u.tmp).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    long long n = 0;
    char buf[65536];
    for (off_t at = 0; at < end;) {
        const ssize_t got = ::pread(fd, buf, static_cast<std::size_t>(std::min<off_t>(end - at, sizeof buf)), at);
        if (got <= 0) break;
        n += std::count(buf, buf + got, '\n');
        at += got;
    }
    ::close(fd);
    return n;
}

// The record's text without its leading and trailing blanks, each run of
// blanks within it made one.
std::string squeezed(std::string_view r) {
    std::string out;
    for (const char c : r) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(c);
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

struct FreeWriter {
    int unit;
    std::size_t limit;  // record length limit (80, or none for script records)
    Prev prev = Prev::None;

    void end_record() {
        check_record(unit);
        put_record(unit);
        prev = Prev::None;
    }
    void number(bool is_double, double x, int i) {
        const std::size_t w = is_double ? 24 : 12;
        if (!rec.empty() && limit - rec.size() < w) end_record();
        if (is_double && !std::isfinite(x)) note_non_finite(x);
        if (is_double)
            append_free_double(rec, x);
        else
            append_free_int(rec, i);
        prev = Prev::Number;
    }
    // Places the text from the current position, continuing on records that
    // begin with one blank when it does not fit.
    void split(std::string_view s) {
        for (;;) {
            const std::size_t room = rec.size() < limit ? limit - rec.size() : 0;
            if (s.size() <= room) {
                rec.append(s);
                break;
            }
            rec.append(s.substr(0, room));
            s.remove_prefix(room);
            end_record();
            rec.push_back(' ');
        }
        prev = Prev::Text;
    }
    void text(std::string_view s) {
        if (rec.empty()) {
            rec.push_back(' ');
            split(s);
            return;
        }
        const std::size_t left = limit - rec.size();
        const bool blank = prev == Prev::Number && left > 0;
        if (left < s.size()) {
            if (blank) rec.push_back(' ');
            end_record();
            rec.push_back(' ');
        } else if (blank) {
            rec.push_back(' ');
        }
        split(s);
    }
    void run(std::initializer_list<OutItem> items) {
        rec.clear();
        for (const OutItem& it : items) {
            switch (it.kind) {
                case OutItem::Int: number(false, 0.0, it.i); break;
                case OutItem::Double: number(true, it.x, 0); break;
                case OutItem::Text: text(it.s); break;
                case OutItem::Doubles:
                    for (std::size_t k = 0; k < it.n; ++k) number(true, it.arr[k], 0);
                    break;
            }
        }
        if (rec.empty()) rec.push_back(' ');
        check_record(unit);
        put_record(unit);
        end_statement(unit);
    }
};

}  // namespace

void set_finite_figures_only(bool on) {
    finite_figures_only = on;
    record_holds_non_finite = false;
}

namespace records_detail {

void note_non_finite(double x) {
    if (!finite_figures_only || record_holds_non_finite) return;
    record_holds_non_finite = true;
    first_non_finite = x;
}

void check_record(int unit) {
    if (!record_holds_non_finite) return;
    record_holds_non_finite = false;
    Unit* u = unit == CONSOLE_OUT ? nullptr : find_unit(unit);
    if (u == nullptr) return;  // the console, or a unit whose write fails on its own
    finite_figures_only = false;
    const long long at = records_before(*u) + 1;
    stop_run("post_processing: " + u->name + " record " + std::to_string(at) + " would hold " +
             special_text(first_non_finite) + ": \"" + squeezed(rec) +
             "\"; every figure of the results must be a finite number");
}

}  // namespace records_detail

void write_free_items(int unit, std::initializer_list<OutItem> items) {
    FreeWriter w{unit, 80};
    w.run(items);
}

void write_script_items(int unit, std::initializer_list<OutItem> items) {
    FreeWriter w{unit, std::numeric_limits<std::size_t>::max() / 2};
    w.run(items);
}

}  // namespace kalnoz
