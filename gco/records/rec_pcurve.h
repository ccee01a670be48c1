// The PCURVE record (type 6): the store's free-form curve, a Bezier, uniform
// B-spline or NURBS curve with an origin offset and a trim range. Poles and
// knots follow the spline convention of shared_types.h.
#ifndef QX_GCO_REC_PCURVE_H
#define QX_GCO_REC_PCURVE_H

#include <cstdint>

struct pcurve_cache;

struct pcurve {
    int32_t ent_type;  // 6
    char form;         // 's' uniform B-spline, 'z' Bezier, 'n' NURBS; 0 empty
    int16_t degree;
    int16_t npoints;
    // Doubles held in the record's own block right after it: create_pcurve
    // puts the poles and then the knots there, so that a curve is one
    // allocation. 0 when the arrays are allocated apart (a record made by
    // hand). The field sits in padding: the record keeps its size.
    int32_t held;
    double *points;     // owned; npoints x (x, y, z relative to origin, weight)
    double *knots;      // owned; npoints + degree - 1 values, or null
    double origin[3];   // the curve lies at points + origin
    int16_t trim;       // 1 when trimmed to [trim_start, trim_end]
    double trim_start;  // parameter range ("extents")
    double trim_end;
    int16_t uniform;
    int16_t rational;  // > 0 when the weights matter
    int16_t closed;
    int16_t iges_type;  // IGES 126 form: 0 undetermined, 1 line, 2 arc, ...
    int16_t planar;
    // The u,v curve of an edge read from a CATIA V4 face names the gco ids
    // of its base surface and of its 3D curve (0: none) until the face is
    // assembled; 0 in every other curve.
    int32_t surface_link;
    int32_t curve_link;
    // The surface a curve was made to lie on: on_surface is its gco id when
    // on_surface_mark is 1012 (the solid fixer's boundary fits); 0 and 0 in
    // every other curve.
    int32_t on_surface;
    int32_t on_surface_mark;
    pcurve_cache *cache;  // evaluation cache of the geometry code; never copied
};

// Modes, further arguments in this order (16-bit values passed as int):
//   -1   none: a degree-2 Bezier of four points, no knots
//    0   none: empty record
//  700   's': int degree, int npoints, const double *points (npoints x 4)
//  701   'z': as 700
//  702   'n': degree, npoints, points, const double *knots, const double *origin,
//        int trim, const double *range (two values), int uniform, int rational,
//        int closed, int iges_type, int planar
// 700 and 701 get uniform knots and the range 0 to the last knot. 702 takes
// the range from `range` when trim is 1, else from the first and last knot.
// A missing array gives gco_error 7 and no record; a degree or point count
// below 1 gives gco_error 2 and no record; an undefined mode gives gco_error
// 2 and the empty record.
pcurve *create_pcurve(int mode, ...);

// A deep copy of every field but the cache: poles, knots, origin, trim range,
// flags and links, whatever the form.
pcurve *copy_pcurve(pcurve **address);
void free_pcurve(pcurve **address);
// Makes the record again in a block of its own size when most of the doubles
// it holds are no longer used (a curve trimmed in place keeps the block of
// the curve it was): the same fields and values, the cache not carried.
// *address is the record to use after it. 0, or -1 (the record as it was)
// when it is no pcurve or the copy cannot be made.
int fit_pcurve_record(pcurve **address);

// Release the poles or the knots of a curve and clear the pointer, for code
// that puts arrays of its own (from malloc) in their place: the arrays that
// create_pcurve made live in the record's block and must not go to free().
void drop_pcurve_points(pcurve *rd);
void drop_pcurve_knots(pcurve *rd);
void print_pcurve(const pcurve *rd);

#endif
