// The graphics of a dimension copied into its stroked record, each
// followed by the line graphics of the terminator symbols it carries, and
// open polylines appended as symbol lines.
#ifndef QX_PLUGIN_PMI_GRAPHICS_COPY_H
#define QX_PLUGIN_PMI_GRAPHICS_COPY_H

struct dimension2;

// Appends to stroked the source's leaders and dimension lines (type 0 or 2,
// sub-type line) as plain lines, then every other graphic as a deep copy;
// each is followed by its stroked terminator symbols. 0.
int stroke_copy_dim2_graphics(dimension2 *source, dimension2 *stroked);
// Appends the n - 1 segments of the polyline (x, y, z points; z dropped) as
// symbol lines (type 3) in the display style of the source's first graphic,
// else of its first sub-text. Nothing for n below 2. 0.
int add_polyline_as_dim2_symbol(dimension2 *stroked, const dimension2 *source, const double *points, int n);

#endif
