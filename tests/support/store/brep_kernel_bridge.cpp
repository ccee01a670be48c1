// Kernel bodies from the store's solids, for the B-rep tests and brep_probe --xmt.
#include "tests/support/store/brep_kernel_bridge.h"

#include "brep/check/solid_check_attributes.h"
#include "frame/log/translator_options.h"
#include "gco/records/polyline_pcurves.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/surface_transformers.h"
#include "parasolid/geometry/ps_entries.h"
#include "parasolid/write/ps_body_geometry.h"

#include "platform/kernel_ki/kernel_transmit.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

// Store lengths are millimetres, the kernel's metres.
const double kToMetres = 0.001;

// Returns the tag of a new kernel list holding the values in order, or 0 when a kernel call fails.
// Positions in kernel lists count from 1, hence start = 1. The type picks the call that fills the
// list: PTTGLI for tags, PTINLI for integers. No values give a list that is created but left
// empty.
int kernel_list(int type, const std::vector<int> &values)
{
    int list = 0, ifail = 0, start = 1, n = static_cast<int>(values.size());
    CRLIST(&type, &list, &ifail);
    if (ifail != 0)
        return 0;
    if (n > 0) {
        if (type == KI_list_tag)
            PTTGLI(&list, &start, &n, values.data(), &ifail);
        else
            PTINLI(&list, &start, &n, values.data(), &ifail);
    }
    return ifail == 0 ? list : 0;
}

std::string failed(const char *what, int code)
{
    return std::string(what) + ": " + kernel_error_text(code) + " (" + kernel_failure_text() + ")";
}

// The test an id from a record has to pass before make_body casts the entity to a record type: in
// range, he_id not negative, header and entity both present, and the header of the expected type.
bool live(const gco_data *entries, int n, int id, int type)
{
    return id >= 0 && id < n && entries[id].he_id >= 0 && entries[id].header && entries[id].entity &&
           entries[id].header->entity_type == type;
}

void scaled(const double *p, double out[3])
{
    for (int k = 0; k < 3; k++)
        out[k] = p[k] * kToMetres;
}

// The store's knots (poles + degree - 1) with the first and last repeated
// once more, as the kernel's B-splines take them.
std::vector<double> kernel_knots(const double *knots, int n)
{
    // B-splines here need poles + degree + 1 knots, two more than the store keeps. A polyline of 3
    // points has degree 1 and the store knots 0, 1, 2; it leaves here as 0, 0, 1, 2, 2, which is 3
    // + 1 + 1 = 5. The vector must not be empty, since both end knots are read.
    std::vector<double> k(knots, knots + n);
    k.insert(k.begin(), knots[0]);
    k.push_back(knots[n - 1]);
    return k;
}

// Poles in metres, with their weights when the record is rational.
void kernel_pole(const double *q, const double origin[3], bool rational, std::vector<double> *out)
{
    // The origin is added before scaling, because the poles are stored relative to it. The weight
    // is a ratio and stays unscaled. Store poles are four doubles apart whether or not they are
    // rational, while the output is packed in threes or fours to match the dim given to the
    // kernel.
    for (int k = 0; k < 3; k++)
        out->push_back((q[k] + origin[k]) * kToMetres);
    if (rational)
        out->push_back(q[3]);
}

// The return value is 0 in every case; success or failure is reported through ifail, which is what
// the callers test. The knot count n + degree - 1 is the store's own, before kernel_knots adds the
// two end knots.
int make_pcurve(const pcurve *c, int *tag, int *ifail)
{
    const bool rational = c->rational > 0;
    const int dim = rational ? 4 : 3, order = c->degree + 1, n = c->npoints;
    std::vector<double> poles;
    for (int i = 0; i < n; i++)
        kernel_pole(&c->points[4 * i], c->origin, rational, &poles);
    const std::vector<double> knots = kernel_knots(c->knots, n + c->degree - 1);
    CRBSPC(&dim, &order, &n, poles.data(), knots.data(), tag, ifail);
    return 0;
}

// A flat net (every pole within 1e-9 of the size of the net off the plane
// through its corners) is a plane, its normal that of the surface's u, v:
// the cross product of the net's diagonals.
bool flat_psurface(const psurface *s, double point[3], double normal[3])
{
    const int r = s->nrows - 1, c = s->ncols - 1;
    double P[4][3];
    // Columns run along u and rows along v, so the corners are, in order, (u0, v0), (u1, v0), (u0,
    // v1) and (u1, v1). The order settles the sign of the normal below.
    const double *corner[4] = {s->rows[0], s->rows[0] + 4 * c, s->rows[r], s->rows[r] + 4 * c};
    for (int i = 0; i < 4; i++)
        for (int k = 0; k < 3; k++)
            P[i][k] = corner[i][k] + s->origin[k];
    const double d1[3] = {P[3][0] - P[0][0], P[3][1] - P[0][1], P[3][2] - P[0][2]};
    const double d2[3] = {P[2][0] - P[1][0], P[2][1] - P[1][1], P[2][2] - P[1][2]};
    // With corners (0,0), (1,0), (0,1), (1,1) the diagonals are d1 = (1, 1) and d2 = (-1, 1), and
    // the z component is 1 * 1 - 1 * (-1) = 2. That is positive, the same way as u cross v;
    // swapping d1 and d2 would turn the plane over and with it the sense of the face.
    const double n[3] = {d1[1] * d2[2] - d1[2] * d2[1], d1[2] * d2[0] - d1[0] * d2[2], d1[0] * d2[1] - d1[1] * d2[0]};
    const double ln = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const double size = std::sqrt(d1[0] * d1[0] + d1[1] * d1[1] + d1[2] * d1[2]) +
                        std::sqrt(d2[0] * d2[0] + d2[1] * d2[1] + d2[2] * d2[2]);
    // A net whose corners coincide or lie on one line has no usable normal and is reported as not
    // flat, so it goes on as a B-surface. The limit grows with the square of the size, as the
    // cross product does. Written with the negation, the test also turns away a NaN.
    if (!(ln > 1e-12 * size * size))
        return false;
    for (int i = 0; i < s->nrows; i++)
        for (int j = 0; j < s->ncols; j++) {
            const double *q = s->rows[i] + 4 * j;
            double off = 0;
            for (int k = 0; k < 3; k++)
                off += (q[k] + s->origin[k] - P[0][k]) * n[k] / ln;
            // The allowance follows the size of the net. A 10 x 10 net has diagonals of 14.14
            // each, so size is 28.28 and a pole may lie about 2.8e-8 mm off the plane.
            if (std::fabs(off) > 1e-9 * size)
                return false;
        }
    for (int k = 0; k < 3; k++) {
        point[k] = P[0][k] * kToMetres;
        normal[k] = n[k] / ln;
    }
    return true;
}

// Tries the plane first and builds a B-surface when the net is not flat. As in make_pcurve the
// return value is always 0 and ifail carries the outcome.
int make_psurface(const psurface *s, int *tag, int *ifail)
{
    double point[3], normal[3];
    if (flat_psurface(s, point, normal)) {
        CRPLSU(point, normal, tag, ifail);
        return 0;
    }
    const bool rational = s->rational > 0;
    const int dim = rational ? 4 : 3, uo = s->degree_u + 1, vo = s->degree_v + 1;
    const int nu = s->ncols, nv = s->nrows;
    std::vector<double> poles;
    // The poles go out row by row, u running fastest, which matches passing nu before nv and the u
    // order and knots before those of v.
    for (int i = 0; i < nv; i++)
        for (int j = 0; j < nu; j++)
            kernel_pole(s->rows[i] + 4 * j, s->origin, rational, &poles);
    const std::vector<double> uk = kernel_knots(s->uknots, nu + s->degree_u - 1);
    const std::vector<double> vk = kernel_knots(s->vknots, nv + s->degree_v - 1);
    CRBSPS(&dim, &uo, &vo, &nu, &nv, poles.data(), uk.data(), vk.data(), tag, ifail);
    return 0;
}

// The kernel curve of an edge's curve entry: 0 with the tag and the sense
// in which the edge (start vertex to end vertex) runs along it.
int make_curve(const gco_data *entries, int id, int *tag, std::string *why)
{
    int ifail = 0;
    const entity_header *h = entries[id].header;
    if (h->entity_type == STRING) {
        const string *s = static_cast<const string *>(entries[id].entity);
        if (s->nsections != 1 || s->sections[0].npoints < 2) {
            *why = "curve " + std::to_string(id) + " is a string of more than one section or of fewer than two points";
            return -1;
        }
        // Two points fall through to the straight line further down; three or more become one
        // B-curve, so that the edge still has a single curve.
        if (s->sections[0].npoints > 2) {
            // A polyline: its degree-1 B-curve through every point, knots
            // 0 .. n - 1, exactly as the Parasolid interface files it.
            pcurve *line = nullptr;
            if (string_to_pcurve(s, &line) != 0) {
                *why = "curve " + std::to_string(id) + " has no degree-1 curve";
                return -1;
            }
            make_pcurve(line, tag, &ifail);
            // The record made by string_to_pcurve belongs to this function. It is released before
            // ifail is looked at, so the failing path frees it too.
            free_pcurve(&line);
            if (ifail != 0) {
                *why = failed("curve", ifail);
                return -1;
            }
            return 0;
        }
        const double *p = s->sections[0].points;
        double a[3], b[3], d[3];
        scaled(p, a);
        scaled(p + 3, b);
        // The direction goes from the first point of the string to the second. make_body attaches
        // edge curves with sense 1, so reversing it would make the line run against its edge.
        for (int k = 0; k < 3; k++)
            d[k] = b[k] - a[k];
        CRLICU(a, d, tag, &ifail);
    } else if (h->entity_type == CONIC) {
        const conic *c = static_cast<const conic *>(entries[id].entity);
        if (c->type != 'a') {
            *why = "curve " + std::to_string(id) + " is a conic other than a circle";
            return -1;
        }
        double centre[3], axis[3];
        const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
        for (int r = 0; r < 3; r++) {
            // The conic's vertex is given in the conic's own frame, and orient turns it into model
            // space; the third column of orient is the circle's axis. If that column is (0, -1, 0)
            // and the vertex is (0, 0, 7), the centre comes out at y = -7 mm, or -0.007 m. The
            // arc's ends are not passed, as the edge's vertices bound it.
            centre[r] = (c->orient[r][0] * v[0] + c->orient[r][1] * v[1] + c->orient[r][2] * v[2]) * kToMetres;
            axis[r] = c->orient[r][2];
        }
        const double radius = c->hmajor * kToMetres;
        CRCICU(centre, axis, &radius, tag, &ifail);
    } else if (h->entity_type == PCURVE && static_cast<const pcurve *>(entries[id].entity)->knots) {
        // A PCURVE without knots does not reach this call; it drops into the branch below and is
        // refused with the curves of other types.
        make_pcurve(static_cast<const pcurve *>(entries[id].entity), tag, &ifail);
    } else {
        *why = "curve " + std::to_string(id) + " is a " + gco_type_name(h->entity_type) +
               ", which the kernel bridge does not carry";
        return -1;
    }
    if (ifail != 0) {
        *why = failed("curve", ifail);
        return -1;
    }
    return 0;
}

int make_surface(const gco_data *entries, int id, int *tag, std::string *why)
{
    int ifail = 0;
    const entity_header *h = entries[id].header;
    if (h->entity_type == SPHERE) {
        // The kernel's sphere has its pole axis along z.
        const sphere *sp = static_cast<const sphere *>(entries[id].entity);
        // CRSPSU takes a centre and a radius but no axis, so a tilted sphere would lose its
        // orientation without notice. An axis along +z or -z passes, to within 1e-12.
        if (std::fabs(std::fabs(sp->centre_vector[2]) - 1.0) > 1e-12) {
            *why = "surface " + std::to_string(id) + " is a SPHERE whose axis is not z";
            return -1;
        }
        double c[3];
        scaled(sp->centre_point, c);
        const double r = sp->radius * kToMetres;
        CRSPSU(c, &r, tag, &ifail);
        if (ifail != 0) {
            *why = failed("surface", ifail);
            return -1;
        }
        return 0;
    }
    // Both knot vectors are needed here. A psurface lacking either is sent by make_body to
    // make_converted_surface instead, as converted_surface decides.
    if (h->entity_type == PSURFACE && static_cast<const psurface *>(entries[id].entity)->uknots &&
        static_cast<const psurface *>(entries[id].entity)->vknots) {
        make_psurface(static_cast<const psurface *>(entries[id].entity), tag, &ifail);
        if (ifail != 0) {
            *why = failed("surface", ifail);
            return -1;
        }
        return 0;
    }
    if (h->entity_type != PLANE) {
        *why = "surface " + std::to_string(id) + " is a " + gco_type_name(h->entity_type) +
               ", which the kernel bridge does not carry";
        return -1;
    }
    const plane *pl = static_cast<const plane *>(entries[id].entity);
    // The normal of the plane's own u, v axes, to which the face loops
    // refer.
    const double *u = pl->uvec, *v = pl->vvec;
    // For u = (1, 0, 0) and v = (0, 1, 0) this gives (0, 0, 1); with v = (0, -1, 0) it gives (0,
    // 0, -1). The face's dirn is relative to this normal.
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    double o[3];
    scaled(pl->org, o);
    CRPLSU(o, n, tag, &ifail);
    if (ifail != 0) {
        *why = failed("surface", ifail);
        return -1;
    }
    return 0;
}

// Surfaces the bridge hands to the Parasolid interface's converters: the
// swept ones, and psurfaces without knot vectors (the others it makes
// itself, a flat one as its plane).
bool converted_surface(const gco_data *entries, int id)
{
    const int type = entries[id].header->entity_type;
    if (type == PSURFACE) {
        const psurface *p = static_cast<const psurface *>(entries[id].entity);
        return !p->uknots || !p->vknots;
    }
    return type == SREVOLUTION || type == TCYLINDER;
}

// A surface of revolution, tabulated cylinder or psurface of a face made
// by the Parasolid interface's converters, with the Parasolid writer's
// sense rule (the store surface turned for the conversion when the face
// runs against it, and put back), in millimetres as the bridge's other
// lengths.
int make_converted_surface(gco_data *entries, int face_id, int *tag, int *sense, std::string *why)
{
    const int s = static_cast<const face *>(entries[face_id].entity)->surfid;
    bool turn = false;
    *sense = ps_face_sense_flag(entries, face_id, &turn);
    // The scale factor is a global the converters read, so it is kept and set to 1 / 0.001 = 1000
    // for this one conversion.
    const double kept_scale = translator_options.scale_factor;
    translator_options.scale_factor = 1.0 / kToMetres;
    if (turn)
        reverse_gco_surface(&entries[s]);
    char name[PS_KIND_WORD_SIZE] = " ";
    const int r = create_ps_surface(entries, s, name, tag);
    // Turning the surface a second time and restoring the scale come before r is tested, so a
    // refused surface leaves the store and the global option as they were. Returning earlier would
    // leave the surface reversed for whatever reads it next, including another face on it.
    if (turn)
        reverse_gco_surface(&entries[s]);
    translator_options.scale_factor = kept_scale;
    if (r != 0) {
        *why = "surface " + std::to_string(s) + " (" + name + ") was refused by its converter";
        return -1;
    }
    return 0;
}

// A tolerance attribute of the entry set on its kernel entity (SETLEN, in
// metres); nothing when the entry has none or the value lies within the
// kernel's own precision (1e-8 m), as the Parasolid writer leaves it.
int apply_tolerance(gco_data *entries, int id, int code, int tag, std::string *why)
{
    int row = -1;
    if (get_attribute_index(entries, id, code, &row) != 0 || row < 0)
        return 0;
    const Gco_attribute &a = entries[id].attributes->items[row];
    if (a.type != 'd' || a.count < 1)
        return 0;
    const double tol = a.values[0].d * kToMetres;
    // The limit is compared in metres, so it stands for 1e-5 mm. An attribute of 0.001 mm becomes
    // 1e-6 m and is set; one of 5e-6 mm becomes 5e-9 m and is skipped, as is a NaN.
    if (!(tol > 1e-8))
        return 0;
    int replacing = 0, n = 0, ifail = 0;
    SETLEN(&tag, &tol, &replacing, &n, &ifail);
    if (ifail != 0) {
        *why = failed("SETLEN", ifail);
        return -1;
    }
    return 0;
}

// The topology table handed to CRTOBY. The two vectors grow together, and an id is the row number
// counted from 1, so the data of id i sits at index i - 1. Counting from 1 leaves the sign free:
// in a loop's children a negative id is an edge used backwards.
struct body_table {
    std::vector<int> classes;
    std::vector<std::vector<int>> children;
    int add(int cls)
    {
        classes.push_back(cls);
        children.emplace_back();
        return static_cast<int>(classes.size());
    }
};

// Works in two passes: first the whole topology goes into the table and CRTOBY makes a body
// without geometry, then surfaces, curves and points are attached to the tags it returns. A box
// gives 1 body, 1 shell, 6 faces, 6 loops, 12 edges and 8 vertices, 34 rows. The maps tie store
// ids to rows in both passes.
int make_body(gco_block *store, int solid, int *body, std::string *why)
{
    gco_data *E = store->gco_data;
    const int n = store->num_ents;
    const brep *b = static_cast<const brep *>(E[solid].entity);
    body_table t;
    // The body has to be the first row added, since its tag is later read from tag[0].
    const int body_id = t.add(KI_class_body);
    std::map<int, int> face_ids, edge_ids, vertex_ids;  // gco id -> table id
    std::vector<int> faces;
    int fi = 0;
    for (int s = 0; s < b->nshells; s++) {
        const int shell_id = t.add(KI_class_shell);
        t.children[body_id - 1].push_back(shell_id);
        // faceid is one flat array over the shells in turn, so fi keeps counting from shell to
        // shell while k restarts.
        for (int k = 0; k < b->nfaces[s]; k++, fi++) {
            const int f = b->faceid[fi];
            if (!live(E, n, f, FACE)) {
                *why = "face " + std::to_string(f) + " of solid " + std::to_string(solid) + " is no face";
                return -1;
            }
            const int id = t.add(KI_class_face);
            face_ids[f] = id;
            faces.push_back(f);
            t.children[shell_id - 1].push_back(id);
        }
    }
    // Finds or adds the row of a store vertex, so that edges meeting at it, and a vertex loop on
    // it, share one kernel vertex. Adding a row can move the table's storage, so no reference into
    // t.children may be held across a call.
    auto vertex_id = [&](int v) {
        auto it = vertex_ids.find(v);
        if (it != vertex_ids.end())
            return it->second;
        const int id = t.add(KI_class_vertex);
        vertex_ids[v] = id;
        return id;
    };
    for (int f : faces) {
        const face *fr = static_cast<const face *>(E[f].entity);
        int at = 0;
        for (int d = 0; d < fr->ndom; d++) {
            const int loop = t.add(KI_class_loop);
            t.children[face_ids[f] - 1].push_back(loop);
            std::vector<int> fins;
            // edgeptr and direction are flat over the loops of the face. at advances in the loop
            // header, so the entries skipped by continue are counted as well.
            for (int k = 0; k < fr->nedges[d]; k++, at++) {
                const int e = fr->edgeptr[at];
                if (e == 0)
                    continue;  // a degenerate edge: nothing of the kernel's
                // A negative entry is a vertex loop: -17 names vertex 17, whose row becomes the
                // loop's child without a sign of its own.
                if (e < 0) {
                    if (!live(E, n, -e, VERTEX)) {
                        *why = "vertex loop " + std::to_string(-e) + " names no vertex";
                        return -1;
                    }
                    fins.push_back(vertex_id(-e));
                    continue;
                }
                if (!live(E, n, e, EDGE)) {
                    *why = "edge " + std::to_string(e) + " of face " + std::to_string(f) + " is no edge";
                    return -1;
                }
                int id = 0;
                // Faces that share an edge find the same row here, and this is what joins them in
                // the body. Each use differs by the sign alone.
                auto it = edge_ids.find(e);
                if (it == edge_ids.end()) {
                    id = t.add(KI_class_edge);
                    edge_ids[e] = id;
                } else {
                    id = it->second;
                }
                fins.push_back(fr->direction[at] >= 1 ? id : -id);
            }
            // The kernel's loops run anticlockwise about the face's normal;
            // the store's about the normal of the surface's u, v, which a
            // face of direction -1 turns round.
            if (fr->dirn < 0) {
                // Walking a loop the other way means reversing both the order and each edge's
                // sense: 10, 11, -12 becomes 12, -11, -10. Vertex rows keep their sign, as a
                // vertex has no sense to turn.
                std::reverse(fins.begin(), fins.end());
                for (int &x : fins)
                    if (t.classes[std::abs(x) - 1] == KI_class_edge)
                        x = -x;
            }
            t.children[loop - 1] = fins;
        }
    }
    for (const auto &ev : edge_ids) {
        const edge *er = static_cast<const edge *>(E[ev.first].entity);
        for (int k = 0; k < 2; k++)
            if (!live(E, n, er->vertid[k], VERTEX)) {
                *why = "edge " + std::to_string(ev.first) + " ends at no vertex";
                return -1;
            }
        // Both ids are fetched before t.children is indexed, because vertex_id may enlarge it. The
        // start vertex is listed first. A closed edge, with the same vertex at both ends, lists it
        // once.
        const int v0 = vertex_id(er->vertid[0]), v1 = vertex_id(er->vertid[1]);
        t.children[ev.second - 1] = v0 == v1 ? std::vector<int>{v0} : std::vector<int>{v0, v1};
    }
    std::vector<int> ids, child_lists;
    // Turns the rows into parallel lists. Row i gets id i + 1 and its children become a list of
    // their own; a row without children, such as a vertex or an empty loop, gets 0 in place of a
    // list. The outer list holds the tags of those lists, hence its tag type.
    for (size_t i = 0; i < t.classes.size(); i++) {
        ids.push_back(static_cast<int>(i) + 1);
        child_lists.push_back(t.children[i].empty() ? 0 : kernel_list(KI_list_integer, t.children[i]));
    }
    const int classes = kernel_list(KI_list_integer, t.classes);
    const int id_list = kernel_list(KI_list_integer, ids);
    const int kids = kernel_list(KI_list_tag, child_lists);
    const int kind = E[solid].header->entity_type == OPENSOL ? KI_crtoby_sheet : KI_crtoby_solid;
    int tags = 0, state = 0, failing = 0, ifail = 0;
    CRTOBY(&kind, &classes, &id_list, &kids, &tags, &state, &failing, &ifail);
    if (ifail != 0) {
        *why = failed("CRTOBY", ifail);
        return -1;
    }
    // CRTOBY can return without an error code and still reject the topology. state then tells why,
    // and failing is the id of the table row concerned, not a store id.
    if (state != KI_crtoby_ok) {
        *why = "CRTOBY state " + std::to_string(state) + " at table entity " + std::to_string(failing);
        return -1;
    }
    const int count = static_cast<int>(t.classes.size());
    std::vector<int> tag(count);
    int start = 1;
    // Tags come back in table order, so the kernel entity of id i is tag[i - 1], the same shift as
    // in body_table.
    GTTGLI(&tags, &start, &count, tag.data(), &ifail);
    *body = tag[0];
    const int one = 1;
    for (const auto &fv : face_ids) {
        const face *fr = static_cast<const face *>(E[fv.first].entity);
        // Sense 0 means that the face's normal is opposite to the surface's. It goes with the
        // loops turned round above for dirn < 0, so the two tests must stay in step.
        int s = 0, sense = fr->dirn < 0 ? 0 : 1;
        const int type =
            fr->surfid >= 0 && fr->surfid < n && E[fr->surfid].header ? E[fr->surfid].header->entity_type : -1;
        // The type compared is the entry's own, so this checks that the surface exists; whether
        // its kind can be carried is settled by the functions called next.
        if (!live(E, n, fr->surfid, type)) {
            *why = "face " + std::to_string(fv.first) + " has no surface";
            return -1;
        }
        // The converter path overwrites sense with the value from ps_face_sense_flag, since it may
        // have turned the surface; the other path keeps the value taken from dirn. Either way a
        // surface is made for each face, even when faces share a store entry.
        if (converted_surface(E, fr->surfid) ? make_converted_surface(E, fv.first, &s, &sense, why) != 0
                                             : make_surface(E, fr->surfid, &s, why) != 0)
            return -1;
        ATTGEO(&tag[fv.second - 1], &s, &sense, &ifail);
        if (ifail != 0) {
            *why = failed("ATTGEO face", ifail);
            return -1;
        }
    }
    for (const auto &ev : edge_ids) {
        const edge *er = static_cast<const edge *>(E[ev.first].entity);
        int c = 0;
        if (er->curvid < 0 || er->curvid >= n || !E[er->curvid].header || !E[er->curvid].entity) {
            *why = "edge " + std::to_string(ev.first) + " has no curve";
            return -1;
        }
        if (make_curve(E, er->curvid, &c, why) != 0)
            return -1;
        // The sense is 1 for every edge, so the curve has to run from vertid[0] to vertid[1]. The
        // uses against it are already expressed by the signs in the loops.
        ATTGEO(&tag[ev.second - 1], &c, &one, &ifail);
        if (ifail != 0) {
            *why = failed("ATTGEO edge", ifail);
            return -1;
        }
        if (apply_tolerance(E, ev.first, CHECK_EDGE_TOL, tag[ev.second - 1], why) != 0)
            return -1;
    }
    // vertex_ids holds the ends of edges and the vertices of vertex loops alike, so both receive
    // their points here.
    for (const auto &vv : vertex_ids) {
        const vertex *vr = static_cast<const vertex *>(E[vv.first].entity);
        double p[3];
        scaled(vr->org, p);
        int point = 0;
        CRCAPO(p, &point, &ifail);
        // The point is attached if it was made, and the one test below catches a failure of either
        // call.
        if (ifail == 0)
            ATTGEO(&tag[vv.second - 1], &point, &one, &ifail);
        if (ifail != 0) {
            *why = failed("vertex point", ifail);
            return -1;
        }
        if (apply_tolerance(E, vv.first, CHECK_VERTEX_TOL, tag[vv.second - 1], why) != 0)
            return -1;
    }
    return 0;
}

}  // namespace

// Makes one body for each live BREPSOL or OPENSOL entry, in store order, and stops at the first
// that fails, with a reason such as "solid 44: edge 7 has no curve". Bodies made before the
// failure remain in the list. A store without solids counts as a failure. A kernel session must
// already be running, as none is started here.
int make_store_bodies(gco_block *store, std::vector<int> *made, std::string *why)
{
    std::vector<int> &bodies = *made;
    bodies.clear();
    for (int i = 0; i < store->num_ents; i++) {
        if (!live(store->gco_data, store->num_ents, i, BREPSOL) && !live(store->gco_data, store->num_ents, i, OPENSOL))
            continue;
        int body = 0;
        if (make_body(store, i, &body, why) != 0) {
            *why = "solid " + std::to_string(i) + ": " + *why;
            return -1;
        }
        bodies.push_back(body);
    }
    if (bodies.empty()) {
        *why = "the store holds no solid";
        return -1;
    }
    return 0;
}

// All bodies go to path in a single transmit. If one solid cannot be made, the function returns
// before transmitting anything.
int write_store_bodies(gco_block *store, const char *path, std::string *why)
{
    std::vector<int> bodies;
    if (make_store_bodies(store, &bodies, why) != 0)
        return -1;
    const int code = kernel_transmit(path, static_cast<int>(bodies.size()), bodies.data());
    if (code != 0) {
        *why = failed("kernel_transmit", code);
        return -1;
    }
    return 0;
}
