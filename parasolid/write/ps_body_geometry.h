// Geometry attached to a kernel topology made from a store solid in one
// piece (a solid or a sheet with capped holes): a surface per face, a curve
// per edge, a point per vertex, each created and attached with its repair
// and the messages that send the caller to sewing; and what both builders
// do to the body afterwards.
#ifndef QX_PARASOLID_WRITE_PS_BODY_GEOMETRY_H
#define QX_PARASOLID_WRITE_PS_BODY_GEOMETRY_H

#include <vector>

struct gco_data;

// Interface parameters 12 and 10 switched to attaching without the
// kernel's own checks while the option nocheck is on, and put back when
// the guard ends, whichever way the build leaves. The texts are the
// failure lines of the two steps (two %d: the codes).
struct ps_nocheck_guard {
    ps_nocheck_guard(const char *apply_failed, const char *reset_failed);
    ~ps_nocheck_guard();
    ps_nocheck_guard(const ps_nocheck_guard &) = delete;
    ps_nocheck_guard &operator=(const ps_nocheck_guard &) = delete;
    bool set = false;
    int kept12 = 0, kept10 = 0;
    double real12 = 0, real10 = 0;
    const char *reset_failed;
};

// What a build made in the kernel, in order: the topology entities given
// geometry and the geometry created (attached or not).
struct ps_attach_record {
    std::vector<int> attached, created;
};

// How a build attaches: its curve creation failure line (curve id, he_id,
// solid id), its vertex attachment failure line (the code), whether a
// refused psurface is tried again as a plane or trimmed to its face
// (behind a roll-back mark set before each face), and whether vertices
// get their attributes.
struct ps_attach_style {
    const char *curve_failed;
    const char *vertex_failed;
    bool refit_surfaces;
    bool vertex_attributes;
};

// The sense flag of a face's surface for ATTGEO and whether the store
// surface is to be turned for the conversion (a face against a surface
// that can be turned): 1, the surface turned when dirn is negative. A
// cylinder, cone, sphere or torus cannot be turned: its flag is 0 when
// dirn is positive, else 1, as the kernel takes quadric faces.
int ps_face_sense_flag(gco_data *entries, int face_id, bool *turn_surface);

// Surface of face face_id onto face_tag; curve of edge_id onto edge_tag;
// point of vertex_id onto vertex_tag; each with its attributes. 0, or -1
// after the lines that say why (solid_id names the store solid in them).
int attach_ps_face_surface(gco_data *entries, int face_id, int face_tag, int solid_id, const ps_attach_style &style,
                           ps_attach_record *record);
int attach_ps_edge_curve(gco_data *entries, int edge_id, int edge_tag, int solid_id, const ps_attach_style &style,
                         ps_attach_record *record);
int attach_ps_vertex_point(gco_data *entries, int vertex_id, int vertex_tag, int solid_id, const ps_attach_style &style,
                           ps_attach_record *record);

// With pssimp: SIMPEN on the body and its line; the code (0 without it).
int simplify_ps_body(int body, int code);
// With mprops: the body's area and volume (MASSPR, accuracy 0.95) by
// print_ps_mass_values.
void print_ps_body_mass(int body);
// The line of an area and a volume (m2, m3): in mm**2 and mm**3 when the
// area is below 1e-4 and the volume below 1e-6, else in m**2 and m**3.
void print_ps_mass_values(double area, double volume);
// Deletes CHCKEN's three fault lists and the point list of each of the
// n_faults faults the third holds; `failed` is written when those cannot
// be read. Lists the kernel rolled back are passed over.
void delete_ps_fault_lists(int tokens, int entities, int positions, int n_faults, const char *failed);

// The fault lists of a body's last check.
struct ps_fault_lists {
    int tokens = 0, entities = 0, positions = 0, n_faults = 0;
};
// CHCKEN on the body (no options), the lists of an earlier check deleted
// first (`failed` as for delete_ps_fault_lists); the code.
int check_ps_body(int body, ps_fault_lists *f, const char *failed);
// The lists deleted and cleared.
void free_ps_fault_lists(ps_fault_lists *f, const char *failed);

#endif
