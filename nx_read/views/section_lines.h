// A section line of a drawing view read as a DIMENSION2 record of its
// segments and arrows, and the marking of the section views it names.
#ifndef QX_NX_READ_VIEWS_SECTION_LINES_H
#define QX_NX_READ_VIEWS_SECTION_LINES_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_data;

// Gives entry `index` a DIMENSION2 record (`dim_type` 22): one graphic per
// line or arc segment, one arrow per arrow segment, listed by its segment.
// Every segment's curve is appended to *curves (grown as needed; *count
// raised), so that the caller can drop the entries of those curves. The
// VIEW entries below `index` that the line names as section views are
// marked (mark_section_views_UG). Always 0: what NX refuses is logged and
// the record keeps what could be read.
int RD_section_line_UG(tag_t sxline, gco_data *entries, int index, int *count, tag_t **curves);

// Marks every VIEW entry among entries[0 .. count-1] whose `he_id` is a
// section view of the line: `view_type` 1, `parent_view` the line's parent
// view, `section_line` the line. A drawing's reader calls it again for each
// of its section lines once all its views are read, so that views read
// after their section line are marked too. The number of entries marked.
int mark_section_views_UG(tag_t sxline, gco_data *entries, int count);

// The store's arrow sub-type of NX's arrowhead style: 1 closed / empty -> 2,
// 2 open -> 1, 3 filled -> 3; any other style -> 2.
int sxline_arrow_sub_type(int style);
// The arrowhead's diameter from its length and angle (degrees).
double sxline_arrow_diameter(double length, double angle_degrees);
// Where an arrow sits on its segment: 2 (its end) when the segment's own
// direction, start to end, lies within 0.1 radian of the arrow direction
// (dx, dy), else 1 (its start); the difference is wrapped into (-pi, pi].
int sxline_arrow_location(double dx, double dy, const double start[2], const double end[2]);

#endif
