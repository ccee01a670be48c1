// A CSG solid's steps run again in the kernel: each operand becomes bodies
// (a basic primitive through the kernel's own primitive, the surface-based
// primitives through their converters, a volume through the B-rep writer,
// a nested CSG solid through its own steps, an earlier step's result), and
// each step acts on them (union, intersection, subtraction, a split by a
// plane, placed copies, features, a primitive run up to the planes of its
// until limit). Lengths of the store are model units; the kernel's
// are metres (model units / scale_factor).
#include "parasolid/convert/csg_solid_conversion.h"

#include "brep/primitives/block_primitives.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_end_points.h"
#include "geometry/entity_ops/edge_face_boxes.h"
#include "gco/records/rec_design.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "parasolid/geometry/ps_contour_curves.h"
#include "parasolid/geometry/ps_entries.h"
#include "parasolid/geometry/ps_lists.h"
#include "parasolid/sweeps/ps_offset_primitive.h"
#include "parasolid/sweeps/ps_primitive_bodies.h"
#include "parasolid/sweeps/ps_sweep_services.h"
#include "parasolid/sweeps/ps_swept_solids.h"
#include "parasolid/write/ps_body_from_brep.h"
#include "parasolid/write/ps_brep_solid_writer.h"
#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_curve_enquiry.h"
#include "platform/kernel_ki/ki_edge_enquiry.h"
#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "platform/os/math_constants.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Nested CSG solids deeper than this are taken for a loop in the store.
const int kMaxNesting = 32;
// Room for the bodies of a volume primitive written by the B-rep writer.
const int kVolumeTags = 4096;

enum {
    OP_NULL = 0,
    OP_UNION = 1,
    OP_INTERSECT = 2,
    OP_SUBTRACT = 3,
    OP_SPLIT_POS = 4,
    OP_SPLIT_NEG = 5,
    OP_FILLET = 11,
    OP_DRAFT = 12,
    OP_CHAMFER = 13,
    OP_SHELL = 14,
    OP_UNTIL = 20,
    OP_THICK = 28,
    OP_TRANSFORM = 30
};
// The transform types of a transform primitive (kind 29).
enum { XF_ROTATION = 1, XF_TRANSLATION = 2, XF_SCALE = 3, XF_MIRROR = 4 };

const char *operation_word(int code)
{
    switch (code) {
    case OP_NULL:
        return "null";
    case OP_UNION:
        return "union";
    case OP_INTERSECT:
        return "intersect";
    case OP_SUBTRACT:
        return "subtract";
    case OP_SPLIT_POS:
    case OP_SPLIT_NEG:
        return "split";
    case 6:
        return "assemble";
    case 11:
        return "fillet";
    case 12:
        return "draft";
    case 13:
        return "chamfer";
    case 14:
        return "shell";
    case 18:
    case 19:
        return "sew";
    case 20:
        return "until";
    case 28:
        return "thick";
    case OP_TRANSFORM:
        return "transform";
    default:
        return code >= 100 && code <= 107 ? "feature" : "unknown";
    }
}

int type_at(const gco_data *entries, int num_ents, int id)
{
    if (id <= 0 || id >= num_ents)
        return -1;
    const gco_data &e = entries[id];
    return e.header != nullptr && e.entity != nullptr && e.he_id != -1 && e.he_id != -999 ? e.header->entity_type : -1;
}

struct csg_walk {
    gco_data *entries;
    int num_ents;
    int top;                 // the CSGSOL converted
    std::vector<int> made;   // every body the walk was given, for the clean-up
    std::vector<int> stack;  // the CSG solids being walked, outermost first
    double sc;               // model units per metre
    int dittos = 0;          // dittos being placed, one inside the other
};

// The step a message names: the solid's own, or the nested solid's too.
struct step_ref {
    int solid;
    int index;  // from 0
    int code;
};

void step_error(const csg_walk &w, const step_ref &s, const char *what)
{
    const int he_id = w.entries[w.top].he_id;
    if (s.solid == w.top)
        progress_error("ERROR : CSG solid %d (he_id %d): operation %d (%s) %s\n", w.top, he_id, s.index + 1,
                       operation_word(s.code), what);
    else
        progress_error("ERROR : CSG solid %d (he_id %d): operation %d (%s) of the nested CSG solid %d %s\n", w.top,
                       he_id, s.index + 1, operation_word(s.code), s.solid, what);
}

void kernel_step_error(const csg_walk &w, const step_ref &s, const char *call, int code)
{
    char text[512];
    std::snprintf(text, sizeof text, "failed: %s answered %d (%s)", call, code, kernel_failure_text());
    step_error(w, s, text);
}

void to_metres(const csg_walk &w, const double in[3], double out[3])
{
    for (int k = 0; k < 3; ++k)
        out[k] = in[k] / w.sc;
}

bool delete_body(int body)
{
    int ifail = 0;
    DELENT(&body, &ifail);
    return ifail == 0;
}

// A copy of a body where it stands.
int copy_body(csg_walk &w, int body, int *copy)
{
    static const double identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    const int code = KF_copy_transformed(body, identity, copy);
    if (code == 0)
        w.made.push_back(*copy);
    return code;
}

// ---- Operands ----

int operand_bodies(csg_walk &w, int id, const step_ref &s, std::vector<int> *out);
int walk_csg(csg_walk &w, int csg_id, std::vector<int> *out);

// One body of a primitive the kernel makes itself (kinds 1 to 5).
int basic_primitive(csg_walk &w, int kind, const void *record, const step_ref &s, int *body)
{
    int code = 0;
    const char *call = "";
    if (kind == 2) {
        const ppipd *b = static_cast<const ppipd *>(record);
        double corner[3], lengths[3];
        to_metres(w, b->origin, corner);
        to_metres(w, b->lengths, lengths);
        call = "KF_make_block";
        code = KF_make_block(corner, b->x_axis, b->y_axis, b->z_axis, lengths, body);
    } else {
        const prot *p = static_cast<const prot *>(record);
        double a[3], b[3], axis[3];
        to_metres(w, p->point1, a);
        to_metres(w, p->point2, b);
        for (int k = 0; k < 3; ++k)
            axis[k] = b[k] - a[k];
        const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
        const double r1 = p->radius1 / w.sc, r2 = p->radius2 / w.sc;
        switch (kind) {
        case 1:
            call = "KF_make_sphere";
            code = KF_make_sphere(a, r2, body);
            break;
        case 3:
            // The outer radius is the second; a first above 0 is a bore.
            call = "KF_make_cone";
            code = KF_make_cone(a, axis, r2, r2, length, body);
            if (code == 0 && r1 > 0) {
                int bore = 0;
                w.made.push_back(*body);
                code = KF_make_cone(a, axis, r1, r1, length, &bore);
                if (code == 0) {
                    w.made.push_back(bore);
                    int list = 0, results = 0, n = 0, ifail = 0;
                    create_ps_tag_list(&bore, 1, &list);
                    call = "SUBBYS";
                    SUBBYS(body, &list, &results, &n, &ifail);
                    code = ifail;
                    DELENT(&results, &ifail);
                    DELENT(&list, &ifail);
                }
            }
            break;
        case 4:
            call = "KF_make_cone";
            code = KF_make_cone(a, axis, r1, r2, length, body);
            break;
        case 5:
            call = "KF_make_torus";
            code = KF_make_torus(a, axis, r1, r2, body);
            break;
        default:
            break;
        }
    }
    if (code != 0) {
        kernel_step_error(w, s, call, code);
        return -1;
    }
    w.made.push_back(*body);
    return 0;
}

int guided_sweep_bodies(csg_walk &w, int id, const step_ref &s, std::vector<int> *out);
int tube_body(csg_walk &w, int id, const step_ref &s, int *body);
double gap(const double a[3], const double b[3]);

int primitive_bodies(csg_walk &w, int id, const step_ref &s, std::vector<int> *out)
{
    const psol *p = static_cast<const psol *>(w.entries[id].entity);
    const int kind = p->psol_type;
    int body = 0, code = 0;
    char text[160];
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        if (p->prim == nullptr)
            break;
        if (basic_primitive(w, kind, p->prim, s, &body) != 0)
            return -1;
        out->push_back(body);
        return 0;
    case 7:
        code = tube_body(w, id, s, &body);
        if (code == 0) {
            w.made.push_back(body);
            out->push_back(body);
            return 0;
        }
        if (code > 0)
            return -1;
        [[fallthrough]];
    case 11:
    case 12:
    case 13: {
        code = kind == 7    ? pipe_primitive_to_ps(id, w.entries, &body)
               : kind == 11 ? close_primitive_to_ps(id, w.entries, &body)
               : kind == 12 ? offset_primitive_to_ps(id, w.entries, &body)
                            : project_primitive_to_ps(id, w.entries, &body);
        if (code != 0 || body <= 0) {
            std::snprintf(text, sizeof text, "failed: no body made for the %s primitive %d", psol_history_word(kind),
                          id);
            step_error(w, s, text);
            return -1;
        }
        w.made.push_back(body);
        out->push_back(body);
        return 0;
    }
    case 6:
    case 8: {
        // A vase or a prism: one solid per profile of its contour.
        int n = 0, *tags = nullptr;
        code =
            kind == 6 ? rotational_sweep_to_ps(w.entries, id, &n, &tags) : linear_sweep_to_ps(w.entries, id, &n, &tags);
        for (int k = 0; code == 0 && k < n; ++k) {
            w.made.push_back(tags[k]);
            out->push_back(tags[k]);
        }
        std::free(tags);
        if (code != 0 || n == 0) {
            std::snprintf(text, sizeof text, "failed: no body made for the %s primitive %d", psol_history_word(kind),
                          id);
            step_error(w, s, text);
            return -1;
        }
        return 0;
    }
    case 9: {
        // A pyramid through the B-rep of its faces.
        const prmd *pyramid = static_cast<const prmd *>(p->prim);
        gco_block brep{};
        int count = 0;
        code = pyramid == nullptr || pyramid->num_curves < 1 || pyramid->curve_ids == nullptr ||
                       separate_coincident_pcurve_end_poles(pyramid->num_curves, pyramid->curve_ids, w.entries) != 0
                   ? -1
                   : create_pyramid_primitive_brep(&w.entries[id], w.entries, &brep, &count);
        if (code == 0) {
            code = create_ps_body_from_brep(brep.gco_data, count, 0, &body);
            free_gco_block(&brep);
        }
        if (code != 0 || body <= 0) {
            std::snprintf(text, sizeof text, "failed: no body made for the pyramid primitive %d", id);
            step_error(w, s, text);
            return -1;
        }
        w.made.push_back(body);
        out->push_back(body);
        return 0;
    }
    case 27:
        return guided_sweep_bodies(w, id, s, out);
    case 14: {
        // A volume: the B-rep solid it names, written as a B-rep solid is.
        const int solid = p->prim_id;
        const int type = type_at(w.entries, w.num_ents, solid);
        if (type != BREPSOL && type != OPENSOL) {
            std::snprintf(text, sizeof text, "failed: the volume primitive %d names no solid (entry %d)", id, solid);
            step_error(w, s, text);
            return -1;
        }
        std::vector<int> tags(kVolumeTags, 0);
        int ntags = 0, face_bodies = 0, failed_faces = 0;
        code = put_brep_solid_ps(w.entries, solid, tags.data(), kVolumeTags, &ntags, &face_bodies, &failed_faces);
        for (int k = 0; k < ntags; ++k)
            w.made.push_back(tags[k]);
        if (code != 0 || ntags == 0 || failed_faces > 0) {
            std::snprintf(text, sizeof text, "failed: the volume %d of primitive %d made no solid", solid, id);
            step_error(w, s, text);
            return -1;
        }
        out->insert(out->end(), tags.begin(), tags.begin() + ntags);
        return 0;
    }
    default:
        break;
    }
    const char *word = psol_history_word(kind);
    std::snprintf(text, sizeof text, "is not converted: the %s primitive %d (kind %d) has no kernel body here",
                  word ? word : "unknown", id, kind);
    step_error(w, s, text);
    return -1;
}

// Kernel curve pieces of store curves: each curve made by the contour
// curve maker, from its start to its end (metres).
int curve_pieces(const csg_walk &w, const std::vector<int> &ids, std::vector<KF_curve_piece_t> *pieces)
{
    for (int id : ids) {
        KF_curve_piece_t piece{};
        char kind[PS_KIND_WORD_SIZE] = "";
        double ends[6];
        if (contour_curve_to_ps_curve(w.entries, id, 1, kind, &piece.curve) != 0 ||
            get_curve_end_points(w.entries, id, ends) != 0)
            return -1;
        to_metres(w, ends, piece.start);
        to_metres(w, ends + 3, piece.end);
        pieces->push_back(piece);
    }
    return 0;
}

// A sweep along guides (kind 27): each profile of its contour swept as it
// lies along the guides joined end to end, as NX's sweep along a guide
// makes it. NX first moves the profile to the guide's end nearest the
// origin of the sweep's axis system; a profile that would move (farther
// than 0.001 mm) is not converted here.
int guided_sweep_bodies(csg_walk &w, int id, const step_ref &s, std::vector<int> *out)
{
    const psol *p = static_cast<const psol *>(w.entries[id].entity);
    const pswgd *g = static_cast<const pswgd *>(p->prim);
    char text[200];
    if (g == nullptr || g->contour == nullptr || g->num_guides < 1 || g->guide_ids == nullptr) {
        std::snprintf(text, sizeof text, "failed: the sweep primitive %d has no contour or guide", id);
        step_error(w, s, text);
        return -1;
    }
    const cont_def *c = g->contour;
    std::vector<int> guide_ids(g->guide_ids, g->guide_ids + g->num_guides);
    std::vector<std::vector<int>> profiles;
    for (int k = 0; k < c->num_sols && c->sols != nullptr; ++k) {
        const cont_sol *sol = c->sols[k];
        std::vector<int> ids;
        for (int d = 0; sol != nullptr && d < sol->num_doms; ++d)
            for (int j = 0; sol->doms[d] != nullptr && j < sol->doms[d]->num_curves; ++j)
                ids.push_back(sol->doms[d]->curve_ids[j]);
        if (!ids.empty())
            profiles.push_back(ids);
    }
    if (profiles.empty()) {
        std::snprintf(text, sizeof text, "failed: the sweep primitive %d has no profile curve", id);
        step_error(w, s, text);
        return -1;
    }
    if (type_at(w.entries, w.num_ents, g->guide_ref2) == ESPACE) {
        const espace *ax = static_cast<const espace *>(w.entries[g->guide_ref2].entity);
        double best = -1, point[3] = {0, 0, 0};
        for (int q : guide_ids) {
            const double params[2] = {0.0, 1.0};
            double at[6];
            if (eval_gco_curve(w.entries, q, 2, params, 1, at) != 0)
                continue;
            for (int e = 0; e < 2; ++e) {
                const double d = gap(at + 3 * e, ax->offset);
                if (best < 0 || d < best) {
                    best = d;
                    for (int k = 0; k < 3; ++k)
                        point[k] = at[3 * e + k];
                }
            }
        }
        double moved = 0;
        if (best >= 0) {
            double T[3];
            for (int k = 0; k < 3; ++k)
                T[k] = point[k] - ax->offset[k];
            moved = std::sqrt(T[0] * T[0] + T[1] * T[1] + T[2] * T[2]);
        }
        const double mm = effective_units_factor(translator_options.units_factor);
        if (moved > 0.001 / mm) {
            std::snprintf(text, sizeof text,
                          "is not converted: the profile of the sweep primitive %d moves %g model units to its guide",
                          id, moved);
            step_error(w, s, text);
            return -1;
        }
    }
    std::vector<KF_curve_piece_t> guide;
    if (separate_coincident_pcurve_end_poles(static_cast<int>(guide_ids.size()), guide_ids.data(), w.entries) != 0 ||
        curve_pieces(w, guide_ids, &guide) != 0) {
        std::snprintf(text, sizeof text, "failed: the guides of the sweep primitive %d make no kernel curves", id);
        step_error(w, s, text);
        return -1;
    }
    for (const std::vector<int> &ids : profiles) {
        std::vector<KF_curve_piece_t> pieces;
        std::vector<int> cleaned = ids;
        if (separate_coincident_pcurve_end_poles(static_cast<int>(cleaned.size()), cleaned.data(), w.entries) != 0 ||
            curve_pieces(w, cleaned, &pieces) != 0) {
            std::snprintf(text, sizeof text, "failed: the profile of the sweep primitive %d makes no kernel curves",
                          id);
            step_error(w, s, text);
            return -1;
        }
        const KF_profile_t profile{static_cast<int>(pieces.size()), pieces.data(), 0};
        int n = 0, *bodies = nullptr;
        const int code = KF_sweep(&profile, static_cast<int>(guide.size()), guide.data(), &n, &bodies);
        for (int k = 0; code == 0 && k < n; ++k) {
            w.made.push_back(bodies[k]);
            int type = 0, ifail = 0;
            ENBYTY(&bodies[k], &type, &ifail);
            if (ifail == 0 && type == KI_body_solid)
                out->push_back(bodies[k]);
        }
        if (bodies != nullptr)
            PK_MEMORY_free(bodies);
        if (code != 0) {
            kernel_step_error(w, s, "KF_sweep", code);
            return -1;
        }
    }
    if (out->empty()) {
        std::snprintf(text, sizeof text, "failed: the sweep primitive %d makes no solid", id);
        step_error(w, s, text);
        return -1;
    }
    return 0;
}

// A pipe (kind 7) as NX's tube makes it: its ring swept square to its
// centre curves joined end to end, lines and arcs followed exactly, so the
// body is the one the smart road's tube feature builds. The B-rep route,
// whose walls are splines within the pipe's chordal tolerance, is left for
// centre curves the kernel cannot join or a ring it cannot make (nonzero
// here, nothing made). A pipe whose sizes the kernel refuses (finer than
// it resolves along its centre line, a wall thinner than its tolerance) is
// refused here by name and diameter (1): the B-rep route's spline walls of
// such a pipe were no truer (a body of another volume, or open faces).
int tube_body(csg_walk &w, int id, const step_ref &s, int *body)
{
    *body = 0;
    const ppipe *p = static_cast<const ppipe *>(static_cast<const psol *>(w.entries[id].entity)->prim);
    if (p == nullptr || p->num_curves < 1 || p->curve_ids == nullptr)
        return -1;
    std::vector<int> ids(p->curve_ids, p->curve_ids + p->num_curves);
    for (int c : ids)
        if (c < 0 || c >= w.num_ents)
            return -1;
    // Left to the pipe's own converter, which refuses it by name and sizes.
    if (pipe_bend_too_tight(id, w.entries, 0))
        return -1;
    std::vector<KF_curve_piece_t> centre;
    if (separate_coincident_pcurve_end_poles(static_cast<int>(ids.size()), ids.data(), w.entries) != 0 ||
        curve_pieces(w, ids, &centre) != 0)
        return -1;
    const double inner = p->inner_radius > 0 ? 2 * p->inner_radius / w.sc : 0;
    const int code =
        KF_make_tube(static_cast<int>(centre.size()), centre.data(), 2 * p->outer_radius / w.sc, inner, body);
    if (code == KI_bad_parameter) {
        // The identifiers the model gave the pipe and its solid.
        char pipe[128] = "", solid[128] = "", text[640];
        if (copy_tag_attribute(w.entries, id, pipe, sizeof pipe) != 0)
            pipe[0] = '\0';
        if (copy_tag_attribute(w.entries, w.top, solid, sizeof solid) != 0)
            solid[0] = '\0';
        std::snprintf(text, sizeof text,
                      "failed: the pipe primitive %d (named %s, of the solid %s) of diameter %g and bore %g model "
                      "units is refused: %s",
                      id, pipe[0] ? pipe : "-", solid[0] ? solid : "-", 2 * p->outer_radius,
                      p->inner_radius > 0 ? 2 * p->inner_radius : 0.0, kernel_failure_text());
        step_error(w, s, text);
        *body = 0;
        return 1;
    }
    return code == 0 && *body > 0 ? 0 : -1;
}

void compose(const double A[9], const double b[3], double m[12]);
int ditto_bodies(csg_walk &w, int id, const step_ref &s, std::vector<int> *out);

int operand_bodies(csg_walk &w, int id, const step_ref &s, std::vector<int> *out)
{
    char text[160];
    switch (type_at(w.entries, w.num_ents, id)) {
    case PRIMSOL:
        return primitive_bodies(w, id, s, out);
    case CSGSOL:
        for (int open : w.stack)
            if (open == id) {
                std::snprintf(text, sizeof text, "failed: the CSG solid %d names itself", id);
                step_error(w, s, text);
                return -1;
            }
        if (static_cast<int>(w.stack.size()) >= kMaxNesting) {
            std::snprintf(text, sizeof text, "failed: CSG solids nested deeper than %d", kMaxNesting);
            step_error(w, s, text);
            return -1;
        }
        return walk_csg(w, id, out);
    case BREPSOL:
    case OPENSOL: {
        std::vector<int> tags(kVolumeTags, 0);
        int ntags = 0, face_bodies = 0, failed_faces = 0;
        int code = put_brep_solid_ps(w.entries, id, tags.data(), kVolumeTags, &ntags, &face_bodies, &failed_faces);
        for (int k = 0; k < ntags; ++k)
            w.made.push_back(tags[k]);
        if (code != 0 || ntags == 0 || failed_faces > 0) {
            std::snprintf(text, sizeof text, "failed: the solid %d made no body", id);
            step_error(w, s, text);
            return -1;
        }
        out->insert(out->end(), tags.begin(), tags.begin() + ntags);
        return 0;
    }
    case DITTO:
        return ditto_bodies(w, id, s, out);
    default:
        std::snprintf(text, sizeof text, "failed: operand %d is no solid, primitive or CSG solid", id);
        step_error(w, s, text);
        return -1;
    }
}

// ---- Steps ----

// The bodies of a list made by a boolean, the list deleted.
std::vector<int> list_bodies(int list, int count)
{
    std::vector<int> out(static_cast<size_t>(count > 0 ? count : 0));
    int start = 1, ifail = 0;
    if (count > 0)
        GTTGLI(&list, &start, &count, out.data(), &ifail);
    if (list != 0)
        DELENT(&list, &ifail);
    return out;
}

// Union: every body joins the first it meets; one that meets none stays a
// body of its own.
int unite(csg_walk &w, const step_ref &s, std::vector<int> all, std::vector<int> *result)
{
    for (int body : all) {
        bool joined = false;
        for (size_t k = 0; k < result->size() && !joined; ++k) {
            int list = 0, results = 0, n = 0, ifail = 0, ignored = 0;
            create_ps_tag_list(&body, 1, &list);
            UNIBYS(&(*result)[k], &list, &results, &n, &ifail);
            list_bodies(results, ifail == 0 ? n : 0);
            DELENT(&list, &ignored);
            if (ifail == 0) {
                joined = true;
            } else if (ifail != KI_tool_outside_target) {
                kernel_step_error(w, s, "UNIBYS", ifail);
                return -1;
            }
        }
        if (!joined)
            result->push_back(body);
    }
    return 0;
}

// Subtraction or intersection of every target with every tool in turn; a
// target of which nothing is left goes.
int cut(csg_walk &w, const step_ref &s, bool subtract, const std::vector<int> &targets, const std::vector<int> &tools,
        std::vector<int> *result)
{
    std::vector<int> pieces = targets;
    for (int tool : tools) {
        std::vector<int> next;
        for (int piece : pieces) {
            int copy = 0;
            int code = copy_body(w, tool, &copy);
            if (code != 0) {
                kernel_step_error(w, s, "KF_copy_transformed", code);
                return -1;
            }
            std::vector<int> made;
            if (subtract) {
                int list = 0, results = 0, n = 0, ifail = 0, ignored = 0;
                create_ps_tag_list(&copy, 1, &list);
                SUBBYS(&piece, &list, &results, &n, &ifail);
                made = list_bodies(results, ifail == 0 ? n : 0);
                DELENT(&list, &ignored);
                code = ifail;
            } else {
                int n = 0, *bodies = nullptr, list = 0, ignored = 0;
                create_ps_tag_list(&copy, 1, &list);
                code = KF_intersect(piece, list, &n, &bodies);
                for (int k = 0; code == 0 && k < n; ++k)
                    made.push_back(bodies[k]);
                if (bodies != nullptr)
                    PK_MEMORY_free(bodies);
                DELENT(&list, &ignored);
            }
            if (code == 0) {
                for (int m : made) {
                    next.push_back(m);
                    w.made.push_back(m);
                }
            } else if (code == KI_empty_body || (!subtract && code == KI_tool_outside_target)) {
                // Nothing of this piece is left.
                delete_body(piece);
                delete_body(copy);
            } else if (subtract && code == KI_tool_outside_target) {
                next.push_back(piece);
                delete_body(copy);
            } else {
                kernel_step_error(w, s, subtract ? "SUBBYS" : "KF_intersect", code);
                return -1;
            }
        }
        delete_body(tool);
        pieces = next;
    }
    if (!subtract && tools.empty()) {
        // An intersection with nothing is empty, as one with a tool apart.
        for (int piece : pieces)
            delete_body(piece);
        pieces.clear();
    }
    *result = pieces;
    return 0;
}

// A centre of the body's box, in metres.
bool box_centre(int body, double centre[3])
{
    double box[6];
    if (PK_TOPOL_find_box(body, box) != 0)
        return false;
    for (int k = 0; k < 3; ++k)
        centre[k] = (box[k] + box[3 + k]) / 2;
    return true;
}

// One body split by a plane, the side kept into out: a plane that misses
// the body keeps it whole or drops it whole, by the side its box's centre
// lies on.
int cut_by_plane(csg_walk &w, const step_ref &s, int body, const KF_cutter_t &cutter, int keep, std::vector<int> *out)
{
    int n = 0, *pieces = nullptr, status = 0;
    const int code = KF_split(body, &cutter, keep, &n, &pieces);
    if (code == 0) {
        for (int k = 0; k < n; ++k) {
            out->push_back(pieces[k]);
            w.made.push_back(pieces[k]);
        }
    } else if (code == KI_tool_outside_target) {
        double c[3];
        if (!box_centre(body, c)) {
            kernel_step_error(w, s, "PK_TOPOL_find_box", -1);
            status = -1;
        } else {
            double side = 0;
            for (int k = 0; k < 3; ++k)
                side += (c[k] - cutter.point[k]) * cutter.normal[k];
            if ((side > 0) == (keep == KF_keep_front))
                out->push_back(body);
            else
                delete_body(body);
        }
    } else if (code == KI_empty_body) {
        delete_body(body);
    } else {
        kernel_step_error(w, s, "KF_split", code);
        status = -1;
    }
    if (pieces != nullptr)
        PK_MEMORY_free(pieces);
    return status;
}

// A split by a plane: the side its normal points to for code 4, the other
// for code 5.
int split(csg_walk &w, const step_ref &s, int plane_id, const std::vector<int> &bodies, std::vector<int> *result)
{
    if (type_at(w.entries, w.num_ents, plane_id) != PLANE) {
        char text[120];
        std::snprintf(text, sizeof text, "failed: operand %d is no plane to split with", plane_id);
        step_error(w, s, text);
        return -1;
    }
    const plane *pl = static_cast<const plane *>(w.entries[plane_id].entity);
    KF_cutter_t cutter{};
    to_metres(w, pl->org, cutter.point);
    cutter.normal[0] = pl->a, cutter.normal[1] = pl->b, cutter.normal[2] = pl->c;
    const int keep = s.code == OP_SPLIT_POS ? KF_keep_front : KF_keep_back;
    for (int body : bodies)
        if (cut_by_plane(w, s, body, cutter, keep, result) != 0)
            return -1;
    return 0;
}

// x -> A x + b (A row by row, b in metres) applied to a 3 x 4 matrix.
void compose(const double A[9], const double b[3], double m[12])
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m[4 * r + c] = A[3 * r + c];
        m[4 * r + 3] = b[r];
    }
}

// A ditto of a detail (a macro step read with dittos on): the bodies of the
// detail's solid members (CSG solids, primitives, B-rep solids, nested
// dittos), each placed by the ditto's scale and matrix. Members of other
// kinds (the workspace's axis systems, curves) are passed over; a ditto
// that places no solid fails its step.
int ditto_bodies(csg_walk &w, int id, const step_ref &s, std::vector<int> *out)
{
    char text[160];
    const ditto *d = static_cast<const ditto *>(w.entries[id].entity);
    const int detail_id = d->detail_id;
    const detail *members = type_at(w.entries, w.num_ents, detail_id) == DETAIL
                                ? static_cast<const detail *>(w.entries[detail_id].entity)
                                : nullptr;
    if (members == nullptr) {
        std::snprintf(text, sizeof text, "failed: the ditto %d names no detail", id);
        step_error(w, s, text);
        return -1;
    }
    if (w.dittos >= kMaxNesting) {
        std::snprintf(text, sizeof text, "failed: dittos nested deeper than %d", kMaxNesting);
        step_error(w, s, text);
        return -1;
    }
    std::vector<int> bodies;
    ++w.dittos;
    for (int k = 0; k < members->num_ents && members->ents != nullptr; ++k) {
        const int m = members->ents[k];
        const int type = type_at(w.entries, w.num_ents, m);
        if (type != PRIMSOL && type != CSGSOL && type != BREPSOL && type != OPENSOL && type != DITTO)
            continue;
        if (operand_bodies(w, m, s, &bodies) != 0) {
            --w.dittos;
            return -1;
        }
    }
    --w.dittos;
    if (bodies.empty()) {
        std::snprintf(text, sizeof text, "failed: the ditto %d places no solid", id);
        step_error(w, s, text);
        return -1;
    }
    // x -> s R^T x + t: the ditto's rows are the images of the axes; the
    // scale about the origin first, then the rigid move.
    const double scale = d->scale;
    if (!(scale > 0) || !std::isfinite(scale)) {
        std::snprintf(text, sizeof text, "failed: the ditto %d scales by %g", id, scale);
        step_error(w, s, text);
        return -1;
    }
    double A[9], b[3], m[12];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            A[3 * r + c] = d->matrix[c][r];
        b[r] = d->matrix[3][r] / w.sc;
    }
    compose(A, b, m);
    static const double origin[3] = {0, 0, 0};
    for (int body : bodies) {
        int scaled = body, placed = 0, code = 0;
        if (std::fabs(scale - 1) > 1e-12) {
            code = KF_copy_scaled(body, origin, scale, &scaled);
            if (code == 0)
                w.made.push_back(scaled);
        }
        if (code == 0)
            code = KF_copy_transformed(scaled, m, &placed);
        if (code != 0) {
            kernel_step_error(w, s, scaled == body ? "KF_copy_transformed" : "KF_copy_scaled", code);
            return -1;
        }
        w.made.push_back(placed);
        if (scaled != body)
            delete_body(scaled);
        delete_body(body);
        out->push_back(placed);
    }
    return 0;
}

// Copies placed by a transform primitive (kind 29): a rotation or
// translation keeps the bodies and adds its count of copies, each the last
// moved once more, in the frame of the primitive (its location and axes);
// a scale replaces the bodies by their images; a mirror adds the mirror
// image of each body in its plane.
int transform(csg_walk &w, const step_ref &s, int transform_id, const std::vector<int> &bodies,
              std::vector<int> *result)
{
    const psol *p = type_at(w.entries, w.num_ents, transform_id) == PRIMSOL
                        ? static_cast<const psol *>(w.entries[transform_id].entity)
                        : nullptr;
    const ptransf *t = p != nullptr && p->psol_type == 29 ? static_cast<const ptransf *>(p->prim) : nullptr;
    char text[160];
    if (t == nullptr) {
        std::snprintf(text, sizeof text, "failed: operand %d is no transform primitive", transform_id);
        step_error(w, s, text);
        return -1;
    }
    const int type = t->transform_type;
    if (type == XF_MIRROR) {
        double point[3], normal[3];
        to_metres(w, t->matrix, point);
        const double *u = t->matrix + 3, *v = t->matrix + 6;
        normal[0] = u[1] * v[2] - u[2] * v[1];
        normal[1] = u[2] * v[0] - u[0] * v[2];
        normal[2] = u[0] * v[1] - u[1] * v[0];
        for (int body : bodies) {
            int copy = 0;
            const int code = KF_copy_mirrored(body, point, normal, &copy);
            if (code != 0) {
                kernel_step_error(w, s, "KF_copy_mirrored", code);
                return -1;
            }
            w.made.push_back(copy);
            result->push_back(body);
            result->push_back(copy);
        }
        return 0;
    }
    if (type != XF_ROTATION && type != XF_TRANSLATION && type != XF_SCALE) {
        std::snprintf(text, sizeof text, "failed: transform primitive %d is of the unknown type %d", transform_id,
                      type);
        step_error(w, s, text);
        return -1;
    }
    // The frame M (columns: x, y, z of the primitive's placement) about O.
    double M[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, O[3] = {0, 0, 0};
    const feature_info *info = t->info;
    if (info != nullptr) {
        const double *x = info->x_direction, *y = info->y_direction;
        const double lx = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
        const double ly = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
        if (lx > 0 && ly > 0) {
            double z[3] = {x[1] * y[2] - x[2] * y[1], x[2] * y[0] - x[0] * y[2], x[0] * y[1] - x[1] * y[0]};
            for (int k = 0; k < 3; ++k) {
                M[3 * k] = x[k] / lx;
                M[3 * k + 1] = y[k] / ly;
                M[3 * k + 2] = z[k] / (lx * ly);
                O[k] = info->location[k];
            }
        }
    }
    // World map: x -> A x + b with A = M R M^T (times the scale) and
    // b = M T + O - A O.
    const double *R = t->matrix, *T = t->matrix + 9;
    const double factor = type == XF_SCALE ? t->factor : 1.0;
    double A[9], b[3];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double v = 0;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    v += M[3 * r + i] * R[3 * i + j] * M[3 * c + j];
            A[3 * r + c] = v;
        }
    for (int r = 0; r < 3; ++r) {
        double v = O[r];
        for (int i = 0; i < 3; ++i)
            v += M[3 * r + i] * T[i];
        b[r] = v;
    }
    if (type == XF_SCALE) {
        if (!(factor > 0) || !std::isfinite(factor)) {
            std::snprintf(text, sizeof text, "failed: transform primitive %d scales by %g", transform_id, factor);
            step_error(w, s, text);
            return -1;
        }
        // Scaled about O, then moved by M T (the rotation part of a scale
        // is the identity once the scale is taken out).
        double centre[3], move[3], m[12];
        static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        to_metres(w, O, centre);
        for (int r = 0; r < 3; ++r)
            move[r] = (b[r] - O[r]) / w.sc;
        compose(identity, move, m);
        for (int body : bodies) {
            int copy = 0, moved = 0;
            int code = KF_copy_scaled(body, centre, factor, &copy);
            if (code == 0) {
                w.made.push_back(copy);
                code = KF_copy_transformed(copy, m, &moved);
            }
            if (code != 0) {
                kernel_step_error(w, s, "KF_copy_scaled", code);
                return -1;
            }
            w.made.push_back(moved);
            delete_body(body);
            delete_body(copy);
            result->push_back(moved);
        }
        return 0;
    }
    for (int r = 0; r < 3; ++r) {
        double v = b[r];
        for (int c = 0; c < 3; ++c)
            v -= A[3 * r + c] * O[c];
        b[r] = v / w.sc;
    }
    double m[12];
    compose(A, b, m);
    const int copies = std::abs(t->int_param);
    for (int body : bodies) {
        result->push_back(body);
        int last = body;
        for (int k = 1; k <= copies; ++k) {
            int copy = 0;
            const int code = KF_copy_transformed(last, m, &copy);
            if (code != 0) {
                kernel_step_error(w, s, "KF_copy_transformed", code);
                return -1;
            }
            w.made.push_back(copy);
            result->push_back(copy);
            last = copy;
        }
    }
    return 0;
}

// ---- Edge features ----

// Reference edges lie on the body's edges within this (metres): the
// store's edge curves and the kernel's edges come from the same values.
const double kEdgeMatch = 1e-6;

double gap(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The body's edges standing for the feature's reference edges: an edge
// whose ends and middle lie on a reference edge's curve, with the same two
// ends (either way round) when that curve is open, or closed itself when
// the curve is closed (a circle's seam may lie anywhere); each once, in the
// order of the reference edges. *found counts the reference edges met.
std::vector<int> matching_edges(const csg_walk &w, const feature_info *info, int body, int *found)
{
    std::vector<int> out;
    *found = 0;
    if (info == nullptr || info->edge_ids == nullptr)
        return out;
    int list = 0, count = 0, ifail = 0;
    const int klass = KI_class_edge;
    IDCOEN(&body, &klass, &list, &count, &ifail);
    const std::vector<int> edges = list_bodies(ifail == 0 ? list : 0, ifail == 0 ? count : 0);
    // Each edge's start, end and middle, in model units.
    std::vector<std::vector<double>> points;
    for (int e : edges) {
        int curve = 0, type = 0, sense = 0;
        double params[2], at[6], mid[3];
        OUGEEF(&e, &curve, &type, &sense, params, at, &ifail);
        if (ifail == 0) {
            const double t = 0.5 * (params[0] + params[1]);
            ENPOPC(&curve, &t, mid, &ifail);
        }
        std::vector<double> p;
        if (ifail == 0) {
            for (double v : at)
                p.push_back(v * w.sc);
            for (double v : mid)
                p.push_back(v * w.sc);
        }
        points.push_back(p);
    }
    const double tol = kEdgeMatch * w.sc;
    for (int i = 0; i < info->num_edges; ++i) {
        const int id = info->edge_ids[i];
        if (type_at(w.entries, w.num_ents, id) != EDGE)
            continue;
        const edge *ref = static_cast<const edge *>(w.entries[id].entity);
        double ends[6];
        if (get_curve_end_points(w.entries, ref->curvid, ends) != 0)
            continue;
        const bool closed = gap(ends, ends + 3) < tol;
        for (size_t k = 0; k < edges.size(); ++k) {
            if (points[k].empty())
                continue;
            const double *p = points[k].data(), *q = p + 3;
            bool same = closed ? gap(p, q) < tol
                               : (gap(ends, p) < tol && gap(ends + 3, q) < tol) ||
                                     (gap(ends, q) < tol && gap(ends + 3, p) < tol);
            for (int j = 0; same && j < 3; ++j) {
                double foot[3], param = 0, dist = 0;
                same = project_point_to_gco_curve(w.entries, ref->curvid, p + 3 * j, foot, &param, &dist) == 0 &&
                       dist < tol;
            }
            bool listed = false;
            for (int o : out)
                listed = listed || o == edges[k];
            if (same && !listed) {
                out.push_back(edges[k]);
                ++*found;
                break;
            }
        }
    }
    return out;
}

// A fillet (kind 23) rounds, with its one radius, the edges of each body
// that its reference edges name; bodies without such edges stay as they
// are, and a fillet that finds none of its edges on any body fails.
int fillet(csg_walk &w, const step_ref &s, int feature_id, const std::vector<int> &bodies, std::vector<int> *result)
{
    const psol *p = type_at(w.entries, w.num_ents, feature_id) == PRIMSOL
                        ? static_cast<const psol *>(w.entries[feature_id].entity)
                        : nullptr;
    const pfill *f = p != nullptr && p->psol_type == 23 ? static_cast<const pfill *>(p->prim) : nullptr;
    char text[200];
    if (f == nullptr) {
        std::snprintf(text, sizeof text, "failed: operand %d is no fillet primitive", feature_id);
        step_error(w, s, text);
        return -1;
    }
    if (!(f->radius > 0)) {
        std::snprintf(text, sizeof text, "failed: the fillet %d has the radius %g", feature_id, f->radius);
        step_error(w, s, text);
        return -1;
    }
    int met = 0;
    for (int body : bodies) {
        int found = 0;
        const std::vector<int> edges = matching_edges(w, f->info, body, &found);
        met += found;
        if (!edges.empty()) {
            const int code = KF_blend_edges(body, static_cast<int>(edges.size()), edges.data(), f->radius / w.sc);
            if (code != 0) {
                kernel_step_error(w, s, "KF_blend_edges", code);
                return -1;
            }
        }
        result->push_back(body);
    }
    if (met == 0) {
        std::snprintf(text, sizeof text, "failed: none of the %d edges of the fillet %d lies on the solid",
                      f->info != nullptr ? f->info->num_edges : 0, feature_id);
        step_error(w, s, text);
        return -1;
    }
    return 0;
}

// A chamfer (kind 25) bevels the edges of each body that its reference
// edges name, as a fillet rounds them. Only an even bevel is made: one
// distance (subtype 1), two equal distances (2) or a distance at 45 degrees
// (3); a bevel of unequal sides, whose long side's face the reference edges
// do not name, is not converted.
int chamfer(csg_walk &w, const step_ref &s, int feature_id, const std::vector<int> &bodies, std::vector<int> *result)
{
    const psol *p = type_at(w.entries, w.num_ents, feature_id) == PRIMSOL
                        ? static_cast<const psol *>(w.entries[feature_id].entity)
                        : nullptr;
    const pchmf *c = p != nullptr && p->psol_type == 25 ? static_cast<const pchmf *>(p->prim) : nullptr;
    char text[200];
    if (c == nullptr) {
        std::snprintf(text, sizeof text, "failed: operand %d is no chamfer primitive", feature_id);
        step_error(w, s, text);
        return -1;
    }
    const bool even = c->subtype == 1 ||
                      (c->subtype == 2 && std::fabs(c->offset1 - c->offset2) <= 1e-12 * std::fabs(c->offset1)) ||
                      (c->subtype == 3 && std::fabs(c->theta - 45) <= 1e-12);
    if (!even || !(c->offset1 > 0)) {
        std::snprintf(text, sizeof text,
                      "is not converted: the chamfer %d (subtype %d, offsets %g and %g, angle %g) is no even bevel",
                      feature_id, c->subtype, c->offset1, c->offset2, c->theta);
        step_error(w, s, text);
        return -1;
    }
    KF_chamfer_t bevel{KF_chamfer_one_distance, c->offset1 / w.sc, 0};
    int met = 0;
    for (int body : bodies) {
        int found = 0;
        const std::vector<int> edges = matching_edges(w, c->info, body, &found);
        met += found;
        if (!edges.empty()) {
            const int code = KF_chamfer_edges(body, static_cast<int>(edges.size()), edges.data(), nullptr, &bevel);
            if (code != 0) {
                kernel_step_error(w, s, "KF_chamfer_edges", code);
                return -1;
            }
        }
        result->push_back(body);
    }
    if (met == 0) {
        std::snprintf(text, sizeof text, "failed: none of the %d edges of the chamfer %d lies on the solid",
                      c->info != nullptr ? c->info->num_edges : 0, feature_id);
        step_error(w, s, text);
        return -1;
    }
    return 0;
}

// ---- Face features ----

// Two store faces whose centres lie this close (model units) are one face.
const double kSameFace = 0.01;

// The body's faces standing for the store faces given: the middle of each
// store face's edge box, duplicates taken once, and for each the body face
// whose box middle lies nearest (each body face once). *wanted counts the
// distinct store faces.
std::vector<int> matching_faces(const csg_walk &w, const int32_t *ids, int n, int body, int *wanted)
{
    std::vector<std::vector<double>> centres;
    for (int i = 0; i < n && ids != nullptr; ++i) {
        if (type_at(w.entries, w.num_ents, ids[i]) != FACE)
            continue;
        double box[6] = {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
        calc_face_extents(w.entries, w.num_ents, ids[i], box);
        if (!(box[0] <= box[3] && box[1] <= box[4] && box[2] <= box[5]))
            continue;
        std::vector<double> c(3);
        for (int k = 0; k < 3; ++k)
            c[size_t(k)] = 0.5 * (box[k] + box[k + 3]);
        bool duplicate = false;
        for (const std::vector<double> &o : centres)
            duplicate = duplicate || gap(o.data(), c.data()) < kSameFace;
        if (!duplicate)
            centres.push_back(c);
    }
    *wanted = static_cast<int>(centres.size());
    int list = 0, count = 0, ifail = 0;
    const int klass = KI_class_face;
    IDCOEN(&body, &klass, &list, &count, &ifail);
    const std::vector<int> faces = list_bodies(ifail == 0 ? list : 0, ifail == 0 ? count : 0);
    std::vector<std::vector<double>> mids;
    for (int f : faces) {
        double box[6];
        std::vector<double> m;
        if (PK_TOPOL_find_box(f, box) == 0)
            for (int k = 0; k < 3; ++k)
                m.push_back(0.5 * (box[k] + box[k + 3]) * w.sc);
        mids.push_back(m);
    }
    std::vector<int> out;
    std::vector<bool> used(faces.size(), false);
    for (const std::vector<double> &c : centres) {
        size_t best = faces.size();
        double nearest = DBL_MAX;
        for (size_t k = 0; k < faces.size(); ++k) {
            if (used[k] || mids[k].empty())
                continue;
            const double d = gap(mids[k].data(), c.data());
            if (d < nearest)
                nearest = d, best = k;
        }
        if (best < faces.size() && nearest < kSameFace) {
            used[best] = true;
            out.push_back(faces[best]);
        }
    }
    return out;
}

// A draft (kind 24), a shell (kind 26) or a thickness (kind 31) acts on the
// faces of the body its reference faces name, as NX's taper, hollow and
// face offset do: the draft turns them by its angle (degrees) about the
// plane through its location square to its x direction; the shell hollows
// the body inwards by its thickness, the named faces opened; the thickness
// moves each face by its own value, faces of one value at once. Every body
// must hold all the faces; a body of the operand holding none of them
// stays as it is.
int face_feature(csg_walk &w, const step_ref &s, int feature_id, const std::vector<int> &bodies,
                 std::vector<int> *result)
{
    const int want = s.code == OP_DRAFT ? 24 : s.code == OP_SHELL ? 26 : 31;
    const char *word = s.code == OP_DRAFT ? "draft" : s.code == OP_SHELL ? "shell" : "thickness";
    const psol *p = type_at(w.entries, w.num_ents, feature_id) == PRIMSOL
                        ? static_cast<const psol *>(w.entries[feature_id].entity)
                        : nullptr;
    char text[200];
    const void *record = p != nullptr && p->psol_type == want ? p->prim : nullptr;
    const feature_info *info = record != nullptr ? *static_cast<feature_info *const *>(record) : nullptr;
    if (info == nullptr) {
        std::snprintf(text, sizeof text, "failed: operand %d is no %s primitive with its faces", feature_id, word);
        step_error(w, s, text);
        return -1;
    }
    const bool first = info->num_faces >= 1;
    const int32_t *ids = first ? info->face_ids : info->feat_face_ids;
    const int n = first ? info->num_faces : info->num_feat_faces;
    if (s.code == OP_SHELL && static_cast<const pshll *>(record)->offset2 != 0) {
        std::snprintf(text, sizeof text, "is not converted: the shell %d has a thickness outside its faces",
                      feature_id);
        step_error(w, s, text);
        return -1;
    }
    const pthck *thick = s.code == OP_THICK ? static_cast<const pthck *>(record) : nullptr;
    if (thick != nullptr && thick->thicknesses == nullptr) {
        std::snprintf(text, sizeof text, "failed: the thickness %d has no values", feature_id);
        step_error(w, s, text);
        return -1;
    }
    int met = 0;
    for (int body : bodies) {
        int wanted = 0, code = 0;
        bool short_of_faces = false;
        const char *call = "";
        if (thick != nullptr && first) {
            // One offset per value, each over its own faces.
            std::vector<double> values;
            for (int k = 0; k < n; ++k) {
                bool seen = false;
                for (double v : values)
                    seen = seen || v == thick->thicknesses[k];
                if (!seen)
                    values.push_back(thick->thicknesses[k]);
            }
            for (size_t g = 0; g < values.size() && code == 0; ++g) {
                std::vector<int32_t> group;
                for (int k = 0; k < n; ++k)
                    if (thick->thicknesses[k] == values[g])
                        group.push_back(ids[k]);
                const std::vector<int> faces =
                    matching_faces(w, group.data(), static_cast<int>(group.size()), body, &wanted);
                if (faces.empty())
                    continue;
                if (static_cast<int>(faces.size()) < wanted)
                    code = -1, short_of_faces = true;
                else
                    code = KF_offset_faces(body, static_cast<int>(faces.size()), faces.data(), values[g] / w.sc),
                    call = "KF_offset_faces";
                met += static_cast<int>(faces.size());
            }
        } else {
            const std::vector<int> faces = matching_faces(w, ids, n, body, &wanted);
            met += static_cast<int>(faces.size());
            if (!faces.empty() && static_cast<int>(faces.size()) < wanted) {
                code = -1, short_of_faces = true;
            } else if (!faces.empty()) {
                const int nf = static_cast<int>(faces.size());
                if (s.code == OP_DRAFT) {
                    const pdrft *d = static_cast<const pdrft *>(record);
                    double point[3], pull[3];
                    to_metres(w, info->location, point);
                    const double *x = info->x_direction;
                    const double l = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
                    for (int k = 0; k < 3; ++k)
                        pull[k] = l > 0 ? x[k] / l : 0;
                    code = l > 0 ? KF_taper_faces(body, nf, faces.data(), point, pull, d->angle * QX_PI / 180) : -1;
                    call = "KF_taper_faces";
                } else if (s.code == OP_SHELL) {
                    const pshll *h = static_cast<const pshll *>(record);
                    code = KF_hollow(body, nf, faces.data(), std::fabs(h->thickness) / w.sc, KF_hollow_inside);
                    call = "KF_hollow";
                } else {
                    code = KF_offset_faces(body, nf, faces.data(), thick->thicknesses[0] / w.sc);
                    call = "KF_offset_faces";
                }
            }
        }
        if (code != 0) {
            if (short_of_faces) {
                std::snprintf(text, sizeof text, "failed: the %s %d finds fewer than its %d faces on the solid", word,
                              feature_id, wanted);
                step_error(w, s, text);
            } else {
                kernel_step_error(w, s, call, code);
            }
            return -1;
        }
        result->push_back(body);
    }
    if (met == 0) {
        std::snprintf(text, sizeof text, "failed: none of the %d faces of the %s %d lies on the solid", n, word,
                      feature_id);
        step_error(w, s, text);
        return -1;
    }
    return 0;
}

// ---- Until limits ----

double length_of(const double v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// One plane of an until limit (model units, unit normal), with where it
// meets the primitive's line (along its direction from its reference
// point) and how far that meeting moves across the primitive.
struct until_plane {
    double point[3], normal[3];
    double cos_angle;  // normal . direction
    double at, spread;
};

// The plane of a face the limit picked (or a plane named itself); false
// when the face lies on another surface.
bool plane_of_limit(const csg_walk &w, int id, until_plane *u)
{
    int surface = id;
    if (type_at(w.entries, w.num_ents, id) == FACE)
        surface = static_cast<const face *>(w.entries[id].entity)->surfid;
    if (type_at(w.entries, w.num_ents, surface) != PLANE)
        return false;
    const plane *pl = static_cast<const plane *>(w.entries[surface].entity);
    const double n[3] = {pl->a, pl->b, pl->c};
    const double l = length_of(n);
    if (!(l > 0))
        return false;
    for (int k = 0; k < 3; ++k)
        u->point[k] = pl->org[k], u->normal[k] = n[k] / l;
    return true;
}

// The side of a plane kept: before it along the direction, or after it.
int kept_side(const until_plane &u, bool before)
{
    return (u.cos_angle > 0) == before ? KF_keep_back : KF_keep_front;
}

// Whether the result of step i is taken once, as the tool of a
// subtraction: the hole NX makes of an until cylinder.
bool only_subtracted(const csol *c, int i)
{
    const long long mine = -(i + 1);
    int uses = 0;
    bool tool = false;
    for (int j = i + 1; j < c->num_operations; ++j) {
        const int32_t *op = c->operations[j];
        uses += (op[1] == mine) + (op[2] == mine);
        tool = tool || (op[0] == OP_SUBTRACT && op[2] == mine && op[1] != mine);
    }
    return uses == 1 && tool;
}

// The planes of the faces an until limit added to its primitive's face
// list. -1 after the step's line when a face lies on another surface or
// there are more than two (NX trims up to one face or between two).
int limit_planes(const csg_walk &w, const step_ref &s, int id, const feature_info *info,
                 std::vector<until_plane> *planes)
{
    char text[200];
    for (int k = 0; info != nullptr && info->face_ids != nullptr && k < info->num_faces; ++k) {
        if (info->face_ids[k] <= 0)
            continue;
        until_plane u{};
        if (!plane_of_limit(w, info->face_ids[k], &u)) {
            std::snprintf(text, sizeof text,
                          "is not converted: the limit of primitive %d runs up to face %d, which lies on no plane", id,
                          info->face_ids[k]);
            step_error(w, s, text);
            return -1;
        }
        planes->push_back(u);
    }
    if (planes->size() > 2) {
        std::snprintf(text, sizeof text,
                      "is not converted: the limit of primitive %d picks %d faces, at most 2 are trimmed to", id,
                      static_cast<int>(planes->size()));
        step_error(w, s, text);
        return -1;
    }
    return 0;
}

// The line of a limited cylinder or prism (model units): a reference
// point, its unit direction, the stretch [lo, hi] the primitive spans
// along it, and how far the primitive reaches across it (half its bodies'
// box diagonal, more than enough).
struct limited_line {
    double origin[3] = {0, 0, 0}, direction[3] = {0, 0, 0};
    double lo = 0, hi = 0, reach = 0;
};

int line_of_limited(csg_walk &w, const step_ref &s, int id, const prot *cylinder, const plswp *prism,
                    const std::vector<int> &bodies, limited_line *line)
{
    double box[6] = {DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (int body : bodies) {
        double b[6];
        if (PK_TOPOL_find_box(body, b) != 0) {
            kernel_step_error(w, s, "PK_TOPOL_find_box", -1);
            return -1;
        }
        for (int k = 0; k < 3; ++k)
            box[k] = std::fmin(box[k], b[k] * w.sc), box[3 + k] = std::fmax(box[3 + k], b[3 + k] * w.sc);
    }
    const double extent[3] = {box[3] - box[0], box[4] - box[1], box[5] - box[2]};
    line->reach = bodies.empty() ? 0 : length_of(extent) / 2;
    double *d = line->direction;
    if (cylinder != nullptr) {
        for (int k = 0; k < 3; ++k)
            line->origin[k] = cylinder->point1[k], d[k] = cylinder->point2[k] - cylinder->point1[k];
        line->hi = length_of(d);
    } else {
        for (int k = 0; k < 3; ++k)
            d[k] = prism->direction[k];
        line->lo = prism->start_limit, line->hi = prism->end_limit;
    }
    const double l = length_of(d);
    if (!(l > 0) || !(line->reach > 0)) {
        char text[120];
        std::snprintf(text, sizeof text, "failed: the primitive %d it limits has no length", id);
        step_error(w, s, text);
        return -1;
    }
    for (int k = 0; k < 3; ++k)
        d[k] /= l;
    if (prism != nullptr)
        // The box's centre stands for the middle of the prism's stretch.
        for (int k = 0; k < 3; ++k)
            line->origin[k] = (box[k] + box[3 + k]) / 2 - d[k] * (line->lo + line->hi) / 2;
    return 0;
}

// The limited cylinder or prism made again over [lo, hi] of its line: its
// bodies into out.
int lengthened_limited(csg_walk &w, const step_ref &s, int id, const prot *cylinder, const plswp *prism,
                       const limited_line &line, std::vector<int> *out)
{
    if (cylinder != nullptr) {
        prot longer = *cylinder;
        for (int k = 0; k < 3; ++k) {
            longer.point1[k] = line.origin[k] + line.direction[k] * line.lo;
            longer.point2[k] = line.origin[k] + line.direction[k] * line.hi;
        }
        int body = 0;
        if (basic_primitive(w, 3, &longer, s, &body) != 0)
            return -1;
        out->push_back(body);
        return 0;
    }
    // The prism's record is lent its new stretch while it is swept.
    plswp longer = *prism;
    longer.start_limit = line.lo, longer.end_limit = line.hi;
    psol *held = static_cast<psol *>(w.entries[id].entity);
    void *own = held->prim;
    held->prim = &longer;
    int n = 0, *tags = nullptr;
    const int code = linear_sweep_to_ps(w.entries, id, &n, &tags);
    held->prim = own;
    for (int k = 0; code == 0 && k < n; ++k) {
        w.made.push_back(tags[k]);
        out->push_back(tags[k]);
    }
    std::free(tags);
    if (code != 0 || n == 0) {
        char text[120];
        std::snprintf(text, sizeof text, "failed: no body made for the prism primitive %d run up to its limit", id);
        step_error(w, s, text);
        return -1;
    }
    return 0;
}

// An until step (20): its limited primitive, read as it stands into
// `bodies`, runs up to the faces its limit picked. A cylinder (kind 3) or
// a prism (kind 8) runs up to the plane of one face (the end that faces
// the plane moves to it, the other stays), or lies between the planes of
// two, as NX's extrusion trimmed up to faces makes it: the primitive made
// long enough to pass through each plane across its whole profile, then
// split by each. A cylinder whose result only a subtraction takes as its
// tool, its limit plane across its axis, is the hole NX makes of it: the
// cylinder as it stands, through to a second plane across its axis when
// there is one. A limit without faces, or on another primitive, leaves the
// primitive as it stands, as NX's until does.
int until_step(csg_walk &w, const step_ref &s, const csol *c, int i, std::vector<int> &bodies, std::vector<int> *result)
{
    const int id = c->operations[i][1];
    const psol *p =
        type_at(w.entries, w.num_ents, id) == PRIMSOL ? static_cast<const psol *>(w.entries[id].entity) : nullptr;
    const int kind = p != nullptr && p->prim != nullptr ? p->psol_type : -1;
    const prot *cylinder = kind == 3 ? static_cast<const prot *>(p->prim) : nullptr;
    const plswp *prism = kind == 8 ? static_cast<const plswp *>(p->prim) : nullptr;
    std::vector<until_plane> planes;
    const feature_info *info = cylinder ? cylinder->info : prism ? prism->info : nullptr;
    if (limit_planes(w, s, id, info, &planes) != 0)
        return -1;
    if (planes.empty()) {
        progress_warning(
            "WARNING : CSG solid %d (he_id %d): operation %d (until) limits nothing: its primitive stays as it is\n",
            w.top, w.entries[w.top].he_id, s.index + 1);
        *result = bodies;
        return 0;
    }
    limited_line line;
    if (line_of_limited(w, s, id, cylinder, prism, bodies, &line) != 0)
        return -1;
    bool across = false, all_across = true;
    for (until_plane &u : planes) {
        u.cos_angle = dot3(u.normal, line.direction);
        if (std::fabs(u.cos_angle) < 1e-9) {
            char text[120];
            std::snprintf(text, sizeof text, "is not converted: a limit plane of primitive %d runs along it", id);
            step_error(w, s, text);
            return -1;
        }
        double q[3];
        for (int k = 0; k < 3; ++k)
            q[k] = u.point[k] - line.origin[k];
        u.at = dot3(q, u.normal) / u.cos_angle;
        u.spread = line.reach * std::sqrt(std::fmax(0, 1 - u.cos_angle * u.cos_angle)) / std::fabs(u.cos_angle);
        const bool square = std::fabs(u.cos_angle) > 0.999999;
        across = across || square;
        all_across = all_across && square;
    }
    if (cylinder != nullptr && across && only_subtracted(c, i) && (planes.size() == 1 || !all_across)) {
        *result = bodies;
        return 0;
    }
    // Past each plane by its spread and the reach again.
    std::vector<bool> before(planes.size(), true);
    if (planes.size() == 1) {
        if (planes[0].at >= (line.lo + line.hi) / 2) {
            line.hi = planes[0].at + planes[0].spread + 2 * line.reach;
        } else {
            before[0] = false;
            line.lo = planes[0].at - planes[0].spread - 2 * line.reach;
        }
    } else {
        const size_t first = planes[0].at <= planes[1].at ? 0 : 1, last = 1 - first;
        before[first] = false;
        line.lo = planes[first].at - planes[first].spread - 2 * line.reach;
        line.hi = planes[last].at + planes[last].spread + 2 * line.reach;
    }
    for (int body : bodies)
        delete_body(body);
    bodies.clear();
    std::vector<int> pieces;
    if (lengthened_limited(w, s, id, cylinder, prism, line, &pieces) != 0)
        return -1;
    for (size_t k = 0; k < planes.size(); ++k) {
        KF_cutter_t cutter{};
        to_metres(w, planes[k].point, cutter.point);
        for (int j = 0; j < 3; ++j)
            cutter.normal[j] = planes[k].normal[j];
        std::vector<int> next;
        for (int body : pieces)
            if (cut_by_plane(w, s, body, cutter, kept_side(planes[k], before[k]), &next) != 0)
                return -1;
        pieces = next;
    }
    *result = pieces;
    return 0;
}

// The steps of one CSG solid; its last step's bodies into out.
int walk_csg(csg_walk &w, int csg_id, std::vector<int> *out)
{
    const csol *c = static_cast<const csol *>(w.entries[csg_id].entity);
    const int count = c->operations != nullptr ? c->num_operations : 0;
    if (count < 1) {
        progress_error("ERROR : CSG solid %d (he_id %d) has no operation\n", w.top, w.entries[w.top].he_id);
        return -1;
    }
    w.stack.push_back(csg_id);
    // How often each step's result is still to be used: every use but the
    // last takes copies, so that a result named twice is the same solid.
    std::vector<int> uses(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i)
        for (int k = 1; k <= 2; ++k) {
            const long long v = c->operations[i][k];
            if (v < 0 && -v - 1 < i)
                uses[static_cast<size_t>(-v - 1)]++;
        }
    std::vector<std::vector<int>> results(static_cast<size_t>(count));
    int status = 0;
    for (int i = 0; i < count && status == 0; ++i) {
        const step_ref s{csg_id, i, c->operations[i][0]};
        // 1 is a line the fillet, chamfer or thickness division added.
        if (c->op_status != nullptr && c->op_status[i] < 0) {
            step_error(w, s, c->op_status[i] == -2 ? "is not supported" : "was not read");
            status = -1;
            break;
        }
        std::vector<int> operand[2];
        const bool plane_first = s.code == OP_SPLIT_POS || s.code == OP_SPLIT_NEG;
        const bool transform_second = s.code == OP_TRANSFORM || s.code == OP_FILLET || s.code == OP_CHAMFER ||
                                      s.code == OP_DRAFT || s.code == OP_SHELL || s.code == OP_THICK ||
                                      s.code == OP_UNTIL;
        for (int k = 0; k < 2 && status == 0; ++k) {
            const long long v = c->operations[i][k + 1];
            if (v == 0 || (k == 0 && plane_first) || (k == 1 && transform_second))
                continue;
            if (v < 0) {
                if (-v - 1 >= i) {
                    step_error(w, s, "names no earlier operation");
                    status = -1;
                    break;
                }
                const size_t j = static_cast<size_t>(-v - 1);
                if (--uses[j] > 0) {
                    for (int body : results[j]) {
                        int copy = 0;
                        const int code = copy_body(w, body, &copy);
                        if (code != 0) {
                            kernel_step_error(w, s, "KF_copy_transformed", code);
                            status = -1;
                            break;
                        }
                        operand[k].push_back(copy);
                    }
                } else {
                    operand[k] = results[j];
                    results[j].clear();
                }
                continue;
            }
            status = operand_bodies(w, static_cast<int>(v), s, &operand[k]);
        }
        if (status != 0)
            break;
        std::vector<int> &r = results[static_cast<size_t>(i)];
        switch (s.code) {
        case OP_NULL:
            r = operand[0];
            r.insert(r.end(), operand[1].begin(), operand[1].end());
            break;
        case OP_UNION: {
            std::vector<int> all = operand[0];
            all.insert(all.end(), operand[1].begin(), operand[1].end());
            status = unite(w, s, all, &r);
            break;
        }
        case OP_INTERSECT:
        case OP_SUBTRACT:
            status = cut(w, s, s.code == OP_SUBTRACT, operand[0], operand[1], &r);
            break;
        case OP_SPLIT_POS:
        case OP_SPLIT_NEG:
            status = split(w, s, c->operations[i][1], operand[1], &r);
            break;
        case OP_TRANSFORM:
            status = transform(w, s, c->operations[i][2], operand[0], &r);
            break;
        case OP_FILLET:
            status = fillet(w, s, c->operations[i][2], operand[0], &r);
            break;
        case OP_CHAMFER:
            status = chamfer(w, s, c->operations[i][2], operand[0], &r);
            break;
        case OP_DRAFT:
        case OP_SHELL:
        case OP_THICK:
            status = face_feature(w, s, c->operations[i][2], operand[0], &r);
            break;
        case OP_UNTIL:
            status = until_step(w, s, c, i, operand[0], &r);
            break;
        default:
            step_error(w, s, "is not converted: the kernel builds no such step here");
            status = -1;
            break;
        }
        if (status == 0 && r.empty()) {
            step_error(w, s, "leaves no body");
            status = -1;
        }
    }
    w.stack.pop_back();
    if (status != 0)
        return -1;
    out->insert(out->end(), results.back().begin(), results.back().end());
    return 0;
}

}  // namespace

int csg_solid_to_ps(gco_data *entries, int num_ents, int csg_id, std::vector<int> *bodies)
{
    bodies->clear();
    if (type_at(entries, num_ents, csg_id) != CSGSOL)
        return -1;
    csg_walk w{entries, num_ents, csg_id, {}, {}, translator_options.scale_factor};
    if (!(w.sc > 0))
        w.sc = 1000;
    std::vector<int> out;
    if (walk_csg(w, csg_id, &out) != 0) {
        // No body of a solid that failed stays in the kernel; tags are never
        // given twice, so those already gone are only passed over.
        for (int body : w.made)
            delete_body(body);
        return -1;
    }
    // Bodies the steps made but no result holds (a result nothing used).
    for (int body : w.made) {
        bool kept = false;
        for (int b : out)
            kept = kept || b == body;
        if (!kept) {
            int type = 0, ifail = 0;
            ENBYTY(&body, &type, &ifail);
            if (ifail == 0)
                delete_body(body);
        }
    }
    *bodies = out;
    return 0;
}
