// What the two extrude readers (EXTRUDE and the older EXTRUDED) share: the
// sketch of a profile, the faces bounding the limits, and the profile
// taken from a planar end face of the feature's own body.
#ifndef QX_NX_READ_FEATURES_EXTRUDE_READER_H
#define QX_NX_READ_FEATURES_EXTRUDE_READER_H

#include "nx_read/features/feature_readers.h"
#include "nx_read/features/feature_rollback.h"
#include "platform/nx_ugopen/uf_defs.h"

#include <string>
#include <vector>

struct feature_info;

// The feature's suppression while its references are read, given back
// once (at the face step or at the end, whichever comes first).
struct extrude_suppression {
    feat_reader_args *a;
    uf_list_p_t suppressed = nullptr;
    bool held = false;
    ~extrude_suppression() { release(); }
    void release()
    {
        if (held && a->feats != nullptr)
            unsuppress_previous_feats(a->feats, a->row, suppressed);
        held = false;
        suppressed = nullptr;
    }
};

// For each SKETCH feature among `objects`, its sketch read into a SKETCH
// entry at *next_gco_id (layer 0, he_id the sketch), its lines, arcs,
// conics and splines appended to *curves and put end to end, and its
// plane (origin, X axis, Y axis) in `plane`. True when a sketch was read.
bool read_extrude_sketch_profile(feat_reader_args *a, const std::vector<tag_t> &objects, std::vector<int> *curves,
                                 double plane[9]);

// The feature's references that bound a limit (trim faces, datum planes)
// read into the store: their entry ids, each with type 1. Datum planes
// read here go on `layer`. `older`: messages at debug level.
void read_extrude_limit_references(feat_reader_args *a, std::vector<int> *ids, std::vector<int> *types, int layer,
                                   bool older);

// The profile of a planar face of the feature's body not parallel to the
// direction: its loops (outer first when one loop holds the others), the
// face's plane, the limits shifted to start at it, the direction scaled
// when the feature was booleaned at creation. The suppression is given
// back first. 0, or -2 with the refusal's message (processed_prim_ops
// restored). `older`: the EXTRUDED reader's rules and message levels.
struct extrude_face_profile {
    std::vector<int> curves;
    std::vector<int> counts;
    double plane[9];
};
int extrude_profile_from_face(feat_reader_args *a, extrude_suppression *r, bool older, double direction[3],
                              double *dist1, double *dist2, extrude_face_profile *out, int first_curve);

// Everything a linear sweep primitive is written from: direction (unit),
// profile plane, limits, offsets and taper (values, part units and
// degrees, with their texts), the loops and the limit references with
// their kinds.
struct extrude_values {
    double direction[3];
    double plane[9];
    double dist1 = 0, dist2 = 0, offset1 = 0, offset2 = 0, taper = 0;
    std::string lim1, lim2, off1, off2, taper_text;
    std::vector<int> curves, counts, ref_ids, ref_kinds;
};
// The values of a reader gathered: numbers dist1, dist2, offset1, offset2,
// taper; texts in the same order.
extrude_values extrude_values_of(const double direction[3], const double plane[9], const double (&numbers)[5],
                                 const std::string (&texts)[5], const std::vector<int> &curves,
                                 const std::vector<int> &counts, const std::vector<int> &ref_ids,
                                 const std::vector<int> &ref_kinds);
// Writes the primitive at *next_gco_id (the row's gco_id set), first
// taking the profile from an end face when `from_face` (the limits then
// shifted, the offsets 0 with "0.0"). 0, or -2 (nothing written).
int write_extrude_primitive(feat_reader_args *a, extrude_suppression *r, bool older, bool from_face, extrude_values *v);

// The feature information of a linear sweep holding its limit references
// where the CSG writer's prism limits look for them: the parent faces, each
// flag its limit kind. The caller frees it.
feature_info *extrude_limit_info(const std::vector<int> &ids, const std::vector<int> &kinds);

// The end flag of a face feature's placeholder sweep, which has no contour.
enum { EXTRUDED_PLACEHOLDER = -1 };

#endif
