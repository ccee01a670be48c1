// The parts the two pipe builders share: the segment table of a pipe
// description (checked against the description before it is read), the
// centre curve of one segment, the pipe solid of a run of centre curves,
// and the detail and ditto that gather a pipe's solids.
#ifndef QX_CATIA4_READ_PIPE_PARTS_H
#define QX_CATIA4_READ_PIPE_PARTS_H

#include <string>
#include <vector>

struct gco_block;

// One row of the segment table.
struct cat_pipe_segment {
    int kind;  // 1 line, 2 conic, 3 curve, 4 bend
    int colour;
    int length;   // of its centre-curve description, in double words
    int element;  // the segment's element address
    int group;    // the pipe group's element address, 0 none
    int layer;
    double diameter;
    int desc_at;  // double word of its centre-curve description
};

// The table of a pipe description of lmat double words: 0, or -1 after an
// error line naming the pipe when the table runs past the description.
// From the first row whose description is not wholly inside it (reported),
// the rows are left out and *cut is set.
int read_cat_pipe_table(const double *data, int lmat, int jent, std::vector<cat_pipe_segment> *rows, bool *cut);

// Rewrites a bend (start point and direction, end point and direction in
// its first 12 double words) as the circle description of the arc decoder
// (15 double words), in the model's number format: 0, or -1 when the bend
// is no arc (a U-turn, or degenerate directions).
int util_pipe_bend_to_arc(double *bend);

// The segment's identifier, trailing blanks cut ("" when it has none).
std::string cat_element_name(int element);

// The centre curve of segment s (of count) into the next entry (usage 'g',
// he_id 1): 0 with *id, 1 when the segment was skipped (reported, counted
// by the caller), or the failing decoder's code (reported).
int make_cat_pipe_curve(const double *data, const cat_pipe_segment &seg, int s, int count, int jent, int pipe_layer,
                        gco_block *store, int *id);

// A Pipe primitive solid over the centre curves (type 29, usage 'n',
// he_id jent) with its COLOUR (from the colour index): its id, or -1.
int make_cat_pipe_solid(gco_block *store, const std::vector<int> &curves, double radius, int layer, int colour,
                        int jent);

// A detail of the solids (their usage becomes 'g') placed by a ditto with
// the identity placement, both named by the identifier: the detail's id,
// or -1. info is the information line's format ("Add pipeline detail id
// %d %s\n" or "Add pipegroup detail id %d %s\n").
int make_cat_pipe_detail(gco_block *store, const std::vector<int> &solids, int layer, int jent,
                         const std::string &ident, bool pipeline);

#endif
