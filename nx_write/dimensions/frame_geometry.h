// The geometry of GD&T frames drawn by frame line graphics: the frame box,
// the texts within it, the rows of texts and of the frame, the separators
// between its cells and the separator rows; and the frame markers left on
// a working copy of the record for the frame text building.
#ifndef QX_NX_WRITE_DIMENSIONS_FRAME_GEOMETRY_H
#define QX_NX_WRITE_DIMENSIONS_FRAME_GEOMETRY_H

#include <vector>

struct dim2_frame;
struct dimension2;

// A separator: a frame line across the text direction.
struct frame_separator {
    int graphic;    // index in the record's graphics
    double pos;     // along coordinate of its start
    double length;  // its extent across
    bool used;
};

// The frame lines of a record, measured along an axis ('y' horizontal
// text: across is y; 'x' vertical text: across is x).
struct frame_layout {
    std::vector<double> coords;               // distinct across coordinates, ascending
    std::vector<frame_separator> separators;  // in graphics order
    double along_min = 100000, along_max = 0;
    double length_min = 100000, length_max = 0;
    // One list per frame row (row 0 the top one of horizontal text), by
    // ascending position.
    std::vector<std::vector<frame_separator>> rows;
    bool lengths_differ() const { return length_max - length_min > 0.001; }
};

// The box over the graphics of the type and sub-type: 0, or 1 with a zero
// box when none matches.
int get_dim2_graphics_box(const dimension2 *record, int type, int sub_type, double *min_x, double *min_y, double *max_x,
                          double *max_y);
// A copy of a frame record with its graphics indexes (null for none or
// when memory runs out).
dim2_frame *preprocess_dim_frames(const dim2_frame *frame);
// A copy whose graphics indexes are one 0: the template frame markers are
// made from.
dim2_frame *make_template_frame(const dim2_frame *frame);
// A copy of the template carrying the given graphics indexes.
dim2_frame *frame_marker(const dim2_frame *tmpl, int count, int graphic);
void free_dim2_frame(dim2_frame **frame);

// Which of the listed texts (negative entries skipped) have sub-texts in
// the box; see the counter, flag and range rules of the frame assignment.
int mark_texts_within_frame(dimension2 *record, const dim2_frame *tmpl, const int *list, int count, const double box[4],
                            int *counter, int *found, int *first_text, int *last_text, int *first_sub, int *last_sub,
                            const char *group);
// The distinct across coordinates of the sub-texts of a group ("value",
// "before" or "after").
std::vector<double> get_dim2_text_rows(const dimension2 *record, char axis, const char *group);
// Frame coordinates, separators and extents (frame lines normalised in the
// record so that their start is the lower end across).
void get_frame_rows_and_separators(dimension2 *record, char axis, frame_layout *layout);
// The first separator (and for a composite frame the second, both marked
// used) and the skip position: 0, or 99 without a first separator.
int select_frame_separators(frame_layout *layout, int kind, int *first, int *second, double *skip);
// The separator rows of the layout.
void build_separator_rows(const dimension2 *record, char axis, double skip, frame_layout *layout);
// The frame row the across coordinate lies in (strictly inside), or -1.
int frame_row_of(const frame_layout &layout, double across);

#endif
