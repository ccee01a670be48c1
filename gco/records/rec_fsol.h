// Facetted solids: FCETSOL (type 28), points and facets whose loops index
// them, and FSOL2 (type 47), points with normals, facets that know their
// face, and the facets of each face.
#ifndef QX_GCO_REC_FSOL_H
#define QX_GCO_REC_FSOL_H

#include <cstdint>

struct gco_data;

enum { FSOL_FULL = 2851, FSOL2_FULL = 2861, FACET_COLOUR_DEFAULT = 16777216 };

// loops: per loop its vertex count n, then n point indexes.
struct Facet {
    double normal[3];
    int32_t nloops;  // -2 marks one loop of more than three vertices
    int32_t *loops;
    int32_t colour;  // top byte a flag
};

struct fsol {
    int32_t ent_type;  // 28
    int32_t npts;
    int32_t nfac;
    double (*points)[3];
    Facet *facets;
};

struct Avector {
    double x, y, z;
};

struct Facet2 {
    int32_t facet_type;  // 2 triangle, 3 more vertices
    int32_t nloops;
    int32_t face_id;
    int32_t facet_ref;
    int32_t *loops;
    int32_t colour;
};

struct Face_facets {
    int32_t face_id;
    int32_t nfacets;
    int32_t *facet_ids;  // indexes into facets
};

struct fsol2 {
    int32_t ent_type;  // 47
    int32_t npts;
    int32_t nfac;
    Avector *points;
    Avector *normals;
    Facet2 *facets;
    int32_t nfaces;
    Face_facets **ffac;
};

// Modes -1/0 empty, 2851 (npts, nfac) arrays to fill.
fsol *create_fsol(int mode, ...);
fsol *copy_fsol(fsol **address);
void free_fsol(fsol **address);
// The printer names the points' layout (get_fsol_data_format).
void print_fsol(const fsol *rd, int data_format);
// The printer of the store's kind table, which sees the record only.
void print_fsol_record(const fsol *rd);

// Modes -1/0 empty, 2861 (npts, nfac) arrays to fill.
fsol2 *create_fsol2(int mode, ...);
fsol2 *copy_fsol2(fsol2 **address);
void free_fsol2(fsol2 **address);
void print_fsol2(const fsol2 *rd);

// The number of entries of a facet's loops array for `nloops` loops.
int facet_loops_length(const int32_t *loops, int nloops);

// Layout of an fsol's points from the entry's attributes: 0 points only,
// 1 points then normals ("CGR_FLAG" = "CGR"), 2 points, normals and texture
// coordinates ("TEXTURE_UV").
int get_fsol_data_format(const gco_data *entry);

#endif
