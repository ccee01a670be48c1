// The four part lists of an assorted-parts dimension (arcs, polylines,
// arrows and texts), gathered in vectors and handed to NX as its
// structures.
#ifndef QX_NX_WRITE_DIMENSIONS_ASSORTPART_LISTS_H
#define QX_NX_WRITE_DIMENSIONS_ASSORTPART_LISTS_H

#include "nx_write/dimensions/note_texts.h"
#include "platform/nx_ugopen/uf_drf.h"

#include <vector>

struct dimension2;

struct assortpart_lists {
    std::vector<int> arc_kinds, polylines, arrow_types;
    std::vector<double> arc_data, segments, arrow_data;
    note_text_list texts{};
    UF_DRF_assortpart_arc_t arc{};
    UF_DRF_assortpart_line_t line{};
    UF_DRF_assortpart_arrow_t arrow{};
    UF_DRF_assortpart_text_t text{};
    std::vector<int> text_lines;

    // The lists initialised by NX (failures reported, the work goes on).
    assortpart_lists();
    ~assortpart_lists();
    assortpart_lists(const assortpart_lists &) = delete;
    assortpart_lists &operator=(const assortpart_lists &) = delete;

    // An arc with its end raised by whole turns to follow its start, and
    // at most one turn long.
    void add_arc(double cx, double cy, double r, double start, double end);
    void add_segment(double x1, double y1, double x2, double y2);
    // The structures point at the vectors from here on.
    void bind();
    // The dimension of the lists (a drafting aid with `aid`): 0, or the NX
    // status with its message (*tag 0).
    int create(bool aid, bool checked, tag_t *tag);
};

// Arrows of the record's visible terminators (`drawing`: the drawing
// variant's arrow types, no triangle shift), positions less (u, v); the
// graphics of the terminators that became arrows are marked in `drawn`.
void add_assortpart_arrows(const dimension2 *record, int id, bool drawing, double u, double v, assortpart_lists &lists,
                           std::vector<bool> &drawn);

// The visible lines and arcs of a drawing dimension less (u, v), but those
// drawn by arrows and, with `skip_frames`, frame lines; other kinds are
// reported and left out.
void add_assortpart_drawing_graphics(const dimension2 *record, int id, double u, double v,
                                     const std::vector<bool> &drawn, bool skip_frames, assortpart_lists &lists);

#endif
