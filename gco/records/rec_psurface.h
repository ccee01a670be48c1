// The PSURFACE record (type 7): the store's free-form surface, a Bezier,
// uniform B-spline or NURBS pole grid with its knots in both directions, an
// origin offset and descriptive flags. Knots follow the pcurve convention in
// each direction (ncols + degree_u - 1 u knots, nrows + degree_v - 1 v knots).
#ifndef QX_GCO_REC_PSURFACE_H
#define QX_GCO_REC_PSURFACE_H

#include <cstddef>
#include <cstdint>

struct psurface {
    int32_t ent_type;  // 7
    char form;         // 's' uniform B-spline, 'z' Bezier, 'n' NURBS; 0 empty
    int16_t degree_u;  // along a row
    int16_t degree_v;  // across the rows
    int16_t ncols;     // poles per row
    int16_t nrows;     // rows
    double extra;      // carried, copied and dumped unchanged
    double **rows;     // owned; rows[r] points at pole r * ncols of one owned
                       // block of nrows * ncols poles (x, y, z relative to
                       // origin, then the weight)
    double *uknots;    // owned; form 'n' only
    double *vknots;    // owned; form 'n' only
    double origin[3];  // offset added to every pole
    int16_t uniform_u, uniform_v;
    int16_t rational;  // > 0 when the weights matter
    int16_t uclosed, vclosed;
    int16_t iges_type;  // IGES 128 form number
    int16_t planar;
    int16_t degen_code;   // 0 not yet known, else 4 * v code + u code + 1
    int16_t reserved;     // carried and copied unchanged
    int16_t pdegen_code;  // partial-degeneracy code of the geometry code
    void *cache;          // evaluation cache (psurface_cache); never copied
};

// Modes:
//   -1   Bezier default: degrees 3 and 1, 4 x 2 poles
//    0   empty record
//  800   's' (int degree_u, int degree_v, int ncols, int nrows,
//         const double *poles, double extra); poles: nrows rows of ncols
//         x, y, z, w, row after row
//  801   'z', as 800
//  802   'n', as 800, then (const double *uknots, const double *vknots,
//         const double *origin, int uniform_u, int uniform_v, int rational,
//         int uclosed, int vclosed, int iges_type, int planar)
// Any other mode reports error 2 and gives the empty record. Missing poles,
// knots or origin give error 7 and none; counts below 1 or a negative degree
// give error 2 and none.
psurface *create_psurface(int mode, ...);

// Deep copy with every field (origin, flags and codes too, whatever the
// form); the cache is not copied. None (error 1) for a missing record,
// none (error 4) for an unknown form.
psurface *copy_psurface(psurface **address);

// Releases poles, knots, rows, cache and record; clears the pointer.
void free_psurface(psurface **address);

// Makes the record again in blocks of its own size when its pole block was
// made for `held_poles` poles and a good part of it no longer holds any (a
// surface trimmed in place keeps the block of the surface it was): the same
// fields and values, the cache not carried. *address is the record to use
// after it. 0, or -1 (the record as it was) when it is no psurface or the
// copy cannot be made.
int fit_psurface_record(psurface **address, size_t held_poles);

void print_psurface(const psurface *s);

// Content test of the store: 1 when the record is missing or has no poles.
int psurface_without_content(const void *record);

#endif
