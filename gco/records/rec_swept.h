// Surfaces made from curves: the tabulated cylinder TCYLINDER (type 8, a
// generator swept along a directrix), the surface of revolution SREVOLUTION
// (9, a generator turned about an axis) and the ruled surface RSURFACE (10,
// straight rulings between two curves). Each keeps its curves in GENERATOR
// sub-records (20) that own a private copy of a point, conic, string, pcurve
// or psurface record.
#ifndef QX_GCO_REC_SWEPT_H
#define QX_GCO_REC_SWEPT_H

#include <cstdint>

struct string;

struct generator {
    int32_t ent_type;  // 20
    char type;         // held record: 1 point, 2 conic, 3 string, 6 pcurve, 7 psurface; 0 none
    void *curve;       // the held record, owned
};

// Point at (u, v): G(u) + D0 + l (D1 - D0), l = (v - low_bound) /
// (high_bound - low_bound), with D0, D1 the directrix's two points.
struct tcylinder {
    int32_t ent_type;  // 8
    double low_bound, high_bound;
    struct generator *directrix;  // owned
    struct generator *generator;  // owned; the swept curve
    void *cache;                  // tcylinder_cache; never copied
};

// G(u) turned by v radians about the axis string's first point towards its
// second.
struct srevolution {
    int32_t ent_type;     // 9
    struct string *axis;  // owned two-point string
    double start_angle, end_angle;
    struct generator *generator;  // owned; the revolved curve
    void *cache;                  // srevolution_cache; never copied
};

struct rsurface {
    int32_t ent_type;  // 10
    int32_t jdir;      // 0 start joined to start, 1 start of curve 1 to end of curve 2
    int32_t pform;     // 0 equal relative parameters, 1 equal relative distances
    double vstart, vend;
    struct string *corners;     // owned; carried, copied and dumped only
    struct generator **curves;  // owned; generator 1 and generator 2
};

// Modes: -1 a generator holding the point (0, 0, 0); 0 an empty generator;
// 1200 (int type, void **record) a deep copy of the record of that type (1,
// 2, 3, 6 or 7; another type reports error 2 and gives none). Any other mode
// reports error 2 and gives none.
struct generator *create_generator(int mode, ...);
// A generator of the same type holding a copy of the record; none (error 1)
// for a missing or empty generator.
struct generator *copy_generator(struct generator **address);
// Releases the held record by its type, then the generator.
void free_generator(struct generator **address);

// Modes of the surfaces (constructors always copy what they are given):
//   create_tcylinder   -1 | 0 | 1100 (double low, double high, int directrix_type,
//                      void **directrix, int generator_type, void **generator)
//   create_srevolution -1 | 0 | 1300 (double start_angle, double end_angle,
//                      string **axis, generator **generator)
//   create_rsurface    -1 | 0 | 1400 (int jdir, int pform, double vstart, double vend,
//                      string **corners, generator **curve1, generator **curve2)
// Another mode reports error 2 and gives the mode 0 record.
tcylinder *create_tcylinder(int mode, ...);
srevolution *create_srevolution(int mode, ...);
rsurface *create_rsurface(int mode, ...);

tcylinder *copy_tcylinder(tcylinder **address);
srevolution *copy_srevolution(srevolution **address);
rsurface *copy_rsurface(rsurface **address);

void free_tcylinder(tcylinder **address);
void free_srevolution(srevolution **address);
void free_rsurface(rsurface **address);

// Content tests of the store (check_null_structure): 1 when the record is
// missing or holds no content: a tcylinder without its directrix or its
// generator's curve, an srevolution without its generator's curve or its
// axis, an rsurface without its corners or its generator pair.
int tcylinder_without_content(const void *record);
int srevolution_without_content(const void *record);
int rsurface_without_content(const void *record);

// Prints the held conic, string or pcurve (a point or psurface prints
// nothing).
void print_generator_curve(const struct generator *g);
void print_tcylinder(const tcylinder *t);
void print_srevolution(const srevolution *s);
void print_rsurface(const rsurface *r);

#endif
