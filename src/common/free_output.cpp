// Free-format output: numbers in fields of fixed width and texts, in records of
// at most 80 characters (or of any length for script records).
#include "common/free_output.hpp"

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <string_view>

#include "common/records_internal.hpp"

namespace kalnoz {

using namespace records_detail;

namespace {

enum class Prev { None, Number, Text };

struct FreeWriter {
    int unit;
    std::size_t limit;  // record length limit (80, or none for script records)
    Prev prev = Prev::None;

    void end_record() {
        put_record(unit);
        prev = Prev::None;
    }
    void number(bool is_double, double x, int i) {
        const std::size_t w = is_double ? 24 : 12;
        if (!rec.empty() && limit - rec.size() < w) end_record();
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
        put_record(unit);
        end_statement(unit);
    }
};

}  // namespace

void write_free_items(int unit, std::initializer_list<OutItem> items) {
    FreeWriter w{unit, 80};
    w.run(items);
}

void write_script_items(int unit, std::initializer_list<OutItem> items) {
    FreeWriter w{unit, std::numeric_limits<std::size_t>::max() / 2};
    w.run(items);
}

}  // namespace kalnoz
