// Pattern parts of drawing symbols: outlines of lines, one with notes.
#include "tests/support/nx/nx_pattern_parts.h"

#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_part.h"

#include <string>
#include <vector>

namespace {

// Writes four small parts from a table of closed outlines and notes. nxb_write_pattern_parts
// starts the session and hands the rows to write_outline, which creates the part, draws its lines,
// places its notes, saves and closes it. One status runs through every step, so the first failure
// skips the work after it and is what the caller gets.
struct outline {
    const char *file;
    std::vector<std::pair<double, double>> corners;  // mm, closed
    std::vector<std::pair<const char *, std::pair<double, double>>> notes;
};

int write_outline(const std::string &dir, const outline &o)
{
    tag_t part = NULL_TAG, made = NULL_TAG;
    int status = UF_PART_new((dir + "/" + o.file).c_str(), 1, &part);
    for (size_t i = 0; status == 0 && i < o.corners.size(); i++) {
        // The modulo leads the last corner back to the first: for the triangle's three corners, i
        // = 2 draws from (1, 1.7) to (0, 0).
        const auto &a = o.corners[i], &b = o.corners[(i + 1) % o.corners.size()];
        UF_CURVE_line_t l = {{a.first, a.second, 0}, {b.first, b.second, 0}};
        status = UF_CURVE_create_line(&l, &made);
    }
    for (size_t i = 0; status == 0 && i < o.notes.size(); i++) {
        std::string text = o.notes[i].first;
        char *lines[1] = {&text[0]};
        double at[3] = {o.notes[i].second.first, o.notes[i].second.second, 0};
        status = UF_DRF_create_note(1, lines, at, 0, &made);
    }
    if (status == 0)
        status = UF_PART_save();
    // The part is closed even when drawing or saving failed. A close error is returned only if
    // nothing failed before it.
    if (part != NULL_TAG) {
        int closed = UF_PART_close(part, 0, 1);
        if (status == 0)
            status = closed;
    }
    return status;
}

}  // namespace

int nxb_write_pattern_parts(const char *directory)
{
    int status = UF_initialize();
    const outline parts[] = {
        {"A.prt", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}},
        {"B.prt", {{0, 0}, {20, 0}, {20, 5}, {0, 5}}, {}},
        {"dreieck.prt", {{0, 0}, {2, 0}, {1, 1.7}}, {}},
        {"LABEL.prt", {{0, 0}, {30, 0}, {30, 12}, {0, 12}}, {{"<W1@P12>", {5, 5}}, {"<W2 P13>", {5, 9}}}},
    };
    for (const outline &o : parts)
        if (status == 0)
            status = write_outline(directory, o);
    return status;
}
