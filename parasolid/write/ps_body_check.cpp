// The check faults of a new body explained against the store.
#include "parasolid/write/ps_body_check.h"

#include "brep/check/solid_check_attributes.h"
#include "frame/log/program_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_topology.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/curve_projection.h"
#include "geometry/entity_ops/curve_ranges.h"
#include "geometry/entity_ops/surface_projection.h"
#include "parasolid/errors/ps_face_debug.h"
#include "parasolid/geometry/ps_lists.h"
#include "platform/kernel_ki/ki_codes.h"
#include "platform/kernel_ki/ki_edge_enquiry.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_mass.h"
#include "platform/kernel_ki/ki_mend.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// These values are compared with the tokens read from the kernel's fault list, so they must keep
// the kernel's numbering. A token that is not listed here still gets a line, with its raw number,
// from the default branch of the main loop.
enum {
    FAULT_INSIDE_OUT = 13801,
    FAULT_FACE_SELF_INT = 13804,
    FAULT_GEOM_SELF_INT = 13805,
    FAULT_DEGENERATE = 13806,
    FAULT_INVALID_GEOMETRY = 13808,
    FAULT_FACE_FACE = 13816,
    FAULT_VERTEX_NOT_ON_CURVE = 13818,
    FAULT_VERTICES_TOUCH = 13821,
    FAULT_VERTEX_NOT_ON_SURFACE = 13822,
    FAULT_EDGE_NOT_ON_SURFACE = 13823,
    FAULT_MISSING_VERTEX = 13825,
    FAULT_LOOPS_INCONSISTENT = 13826,
    FAULT_FACE_FACE_CHECK = 13829
};

// Answers 0 for a null store, a negative id or an entry without a header, which lets callers pass
// the -1 of a failed lookup straight in. There is no upper limit on the id here; keeping it inside
// the store is up to the caller.
int check_type(const gco_data *entries, int id)
{
    return entries != nullptr && id >= 0 && entries[id].header != nullptr ? entries[id].header->entity_type : 0;
}

// Gives the record only when the entry has the wanted type, else null. The cast itself is
// unchecked, so T and type must always be passed as a matching pair, such as edge with EDGE.
template <class T>
T *check_record(gco_data *entries, int id, int type)
{
    return check_type(entries, id) == type ? static_cast<T *>(entries[id].entity) : nullptr;
}

// What a fault report needs of the body and the store.
struct BodyCheck {
    int body = 0;
    gco_data *entries = nullptr;
    int solid_id = 0;
    // One array carries both kinds of tag: faces start at face_offset, edges at edge_offset. The
    // k-th edge tag belongs to edge_ids[k], and the k-th face tag to face_ids[k].
    const int *tags = nullptr;
    int face_offset = 0, face_count = 0, edge_offset = 0, edge_count = 0;
    const int *edge_ids = nullptr;
    std::vector<int> face_ids;  // store faces in tag order
    // Factor from the kernel's metres to the units of the report; kernel coordinates, distances
    // and tolerances are multiplied by it when printed.
    double scale = 1;

    // The position of the face with this tag among the body's faces, -1.
    int face_position(int tag) const
    {
        // The result serves as an index into face_ids as well, which is why face_count may not
        // exceed the size of that vector.
        for (int k = 0; k < face_count; k++)
            if (tags[face_offset + k] == tag)
                return k;
        return -1;
    }
    // The store edge with this kernel tag, -1.
    int edge_of(int tag) const
    {
        for (int k = 0; k < edge_count; k++)
            if (tags[edge_offset + k] == tag)
                return edge_ids[k];
        return -1;
    }
};

// The fault's position in metres; false when it has none or it cannot be
// read.
bool fault_position(int list, double xyz[3])
{
    // A zero tag means the fault came without a position. It is turned away before the kernel is
    // asked to read a list that does not exist.
    if (list <= 0)
        return false;
    int start = 1, three = 3, ifail = 0;
    GTRLLI(&list, &start, &three, xyz, &ifail);
    return ifail == 0;
}

// The format must consume exactly three doubles. With a scale of 1000 a coordinate of 0.025 m is
// printed as 25.
void print_region(const BodyCheck &c, const double xyz[3], const char *format)
{
    progress_error(format, xyz[0] * c.scale, xyz[1] * c.scale, xyz[2] * c.scale);
}

// The two faces of a face-face fault: its entity is a tag list of the two
// faces. False, after the reason, when they cannot be read as two.
bool fault_faces(int entity, int faces[2], bool info_level)
{
    int count = 0, ifail = 0;
    COLIST(&entity, &count, &ifail);
    // The tags are fetched only when the list holds exactly two, because faces has room for no
    // more. The count is tested again below, so a list of another length fails even though the
    // kernel reported no error.
    if (ifail == 0 && count == 2) {
        int start = 1;
        GTTGLI(&entity, &start, &count, faces, &ifail);
    }
    if (ifail != 0 || count != 2) {
        if (info_level)
            progress_info(" cannot get face tags %d %d\n", ifail, count);
        else
            progress_error(" cannot get face tags %d %d\n", ifail, count);
        return false;
    }
    return true;
}

void print_face_indexes(const BodyCheck &c, const int faces[2])
{
    progress_error(" face tags %d %d    index ", faces[0], faces[1]);
    for (int k = 0; k < 2; k++) {
        // The index printed is the position among the body's faces, not a store id; a dash stands
        // for a tag that is not one of them.
        int p = c.face_position(faces[k]);
        if (p >= 0)
            progress_continue(" %d ", p);
        else
            progress_continue(" - ");
    }
    progress_continue("\n");
}

// The answer -1 covers both a missing attribute and one without values, so callers take a negative
// result as absent. n goes in as the room in values and is read afterwards as the number of values
// delivered.
double first_attribute_value(gco_data *entries, int id, int code)
{
    int row = -1;
    if (get_attribute_index(entries, id, code, &row) != 0)
        return -1;
    double values[16] = {0};
    int n = 16;
    get_attribute_double_values(entries, id, row, &n, values);
    return n >= 1 ? values[0] : -1;
}

// Answers 10 when a lone inside-out fault was settled, else 0.
int report_inside_out(const BodyCheck &c, int entity, int n_faults)
{
    progress_error("Body is inside out - tag %d\n", entity);
    // The volume test is left for a body whose single fault this is. With further faults the
    // answer 0 lets the caller go on and explain the rest.
    if (n_faults != 1)
        return 0;
    double density = 1, accuracy = 0.95, volume = 0;
    int selector = 14002, lists[5] = {0}, ifail = 0;
    // With density 1 the mass equals the volume, so the figure read from the second list can be
    // used as a signed volume.
    MASSPR(&c.body, &density, &selector, &accuracy, &lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &ifail);
    if (ifail == 0) {
        int start = 1, one = 1;
        GTRLLI(&lists[1], &start, &one, &volume, &ifail);
    }
    // The result lists are deleted before ifail is examined, so the failure path releases them
    // too. The separate status variable keeps the deletion from overwriting the code that is still
    // to be reported.
    for (int list : lists)
        if (list != 0) {
            int ignored = 0;
            DELENT(&list, &ignored);
        }
    if (ifail != 0) {
        progress_error("Mass property calc failure %d\n", ifail);
        return 0;
    }
    progress_error("volume %.10f\n", volume);
    // A volume of zero or more contradicts the fault, and the body is left as it is. A negative
    // one confirms it, and the faces are then reversed in the body itself, not in a copy.
    if (volume >= 0) {
        progress_write_ents("Volume ok - error ignored\n");
        return 10;
    }
    NEGENT(&c.body, &ifail);
    if (ifail != 0) {
        progress_error("Body face reversal failed %d\n", ifail);
        return 0;
    }
    progress_error("Body faces reversed\n");
    return 10;
}

// The closest point of a kernel entity to a point (metres): false with
// the code when CLPTEN refuses.
bool closest_on(int entity, const double xyz[3], double *param, double *dist, int *code)
{
    // CLPTEN takes a list of entities, so the single entity is wrapped in a temporary one. If that
    // list cannot be made, the code is set to -1 so that the caller's error line has a value to
    // show.
    int list = 0;
    if (create_ps_tag_list(&entity, 1, &list) != 0) {
        *code = -1;
        return false;
    }
    double closest[3] = {0, 0, 0}, uv[2] = {0, 0};
    int nearest = 0;
    CLPTEN(&list, xyz, closest, uv, dist, &nearest, code);
    int ignored = 0;
    DELENT(&list, &ignored);
    // The call may hand back a list of its own, which is released here whether or not the
    // projection succeeded.
    if (nearest != 0)
        DELENT(&nearest, &ignored);
    *param = uv[0];
    // param and dist are written on failure as well; they mean something only when the answer is
    // true.
    return *code == 0;
}

// The kernel edge's vertices (tags into verts), each with its point, its
// tolerance and its closest point on the edge; how many were read.
int kernel_edge_vertices(const BodyCheck &c, int entity, int verts[2])
{
    int klass = KI_class_vertex, list = 0, count = 0, ifail = 0;
    IDCOEN(&entity, &klass, &list, &count, &ifail);
    int read = 0;
    // verts has room for two tags, so any other count is turned away before the tags are read. An
    // edge without vertices lands here too and is reported as a trace error.
    if (ifail != 0 || count < 1 || count > 2) {
        progress_error("Edge trace error for vertices\n");
    } else {
        int start = 1;
        GTTGLI(&list, &start, &count, verts, &ifail);
        if (ifail != 0)
            progress_error("Vertex trace error for vertex list\n");
        else
            read = count;
        // A vertex whose point cannot be read is skipped in the report but still counts in the
        // result. The tag stays in verts, and report_edge_fins meets the same failure again and
        // prints its code.
        for (int k = 0; k < read; k++) {
            int point = 0, pf = 0;
            IDPOFV(&verts[k], &point, &pf);
            if (pf != 0 || point == 0) {
                progress_error("Point trace error for vertex\n");
                continue;
            }
            double xyz[3] = {0, 0, 0};
            OUTPOI(&point, xyz, &pf);
            if (pf != 0) {
                progress_error("Point coords read error for vertex\n");
                continue;
            }
            progress_error("Vertex tag %d coords %.8f %.8f %.8f\n", verts[k], xyz[0] * c.scale, xyz[1] * c.scale,
                           xyz[2] * c.scale);
            double tol = 0, param = 0, dist = 0;
            OUTLEN(&verts[k], &tol, &pf);
            // A tolerance of -1 in the line means that the kernel gave none, as opposed to a true
            // tolerance of zero.
            const double shown = pf == 0 ? tol * c.scale : -1.0;
            int code = 0;
            if (closest_on(entity, xyz, &param, &dist, &code))
                progress_write_ents("Vert %d to PS edge at param %f distance %f set tol %f\n", verts[k], param,
                                    dist * c.scale, shown);
            else
                progress_error("Vert %d to PS edge error %d\n", verts[k], code);
        }
    }
    // Reached after success and after each error above, so the vertex list is released in every
    // case.
    if (list != 0) {
        int ignored = 0;
        DELENT(&list, &ignored);
    }
    return read;
}

// The kernel edge's fins: each one's curve, parameters, sense and ends, and
// how far each vertex lies from that curve.
void report_edge_fins(const BodyCheck &c, int entity, const int verts[2], int nverts)
{
    int klass = KI_class_fin, list = 0, count = 0, ifail = 0;
    IDCOEN(&entity, &klass, &list, &count, &ifail);
    if (ifail != 0) {
        progress_error("Edge trace error for fins\n");
        return;
    }
    std::vector<int> fins(count > 0 ? count : 0);
    int start = 1;
    // With no fins the vector is empty and its data pointer may be null, so the read is skipped
    // and the loop below does nothing.
    if (count > 0)
        GTTGLI(&list, &start, &count, fins.data(), &ifail);
    int ignored = 0;
    // Released before the status test, because the tags are already copied and the error path
    // returns early.
    if (list != 0)
        DELENT(&list, &ignored);
    if (ifail != 0) {
        progress_error("Fin trace error for fin list\n");
        return;
    }
    for (int fin : fins) {
        int curve = 0, type = 0, sense = 0;
        double params[2] = {0, 0}, ends[6] = {0};
        // ends receives two points, the fin's start in 0 to 2 and its end in 3 to 5, which the
        // second line prints in scaled units.
        OUGEEF(&fin, &curve, &type, &sense, params, ends, &ifail);
        if (ifail != 0) {
            progress_error("Fin GE read error %d for fin tag %d\n", ifail, fin);
            continue;
        }
        progress_write_ents("Fin %d params %.8f %.8f curve type %d sense %d\n", fin, params[0], params[1], type, sense);
        progress_write_ents("  %.8f %.8f %.8f %.8f %.8f %.8f\n", ends[0] * c.scale, ends[1] * c.scale,
                            ends[2] * c.scale, ends[3] * c.scale, ends[4] * c.scale, ends[5] * c.scale);
        for (int k = 0; k < nverts; k++) {
            int point = 0, pf = 0;
            double xyz[3] = {0, 0, 0}, param = 0, dist = 0;
            IDPOFV(&verts[k], &point, &pf);
            if (pf == 0)
                OUTPOI(&point, xyz, &pf);
            // Starting from pf makes the error line name the step that failed: the vertex's point,
            // its coordinates, or otherwise the projection, which overwrites the code.
            int code = pf;
            if (pf == 0 && closest_on(curve, xyz, &param, &dist, &code))
                progress_write_ents("Vert %d to PS fin curve %d distance %f param %f\n", verts[k], curve,
                                    dist * c.scale, param);
            else
                progress_error("Vert %d to PS fin curve %d error %d\n", verts[k], curve, code);
        }
    }
}

void report_vertex_off_curve(const BodyCheck &c, int entity)
{
    progress_error("Vertex not on curve - edge tag %d\n", entity);
    // The store side and the kernel side are reported independently. When the tag has no store
    // edge, eid is -1, e is null, and the vertex and fin report further down still runs.
    int eid = c.edge_of(entity);
    const edge *e = check_record<edge>(c.entries, eid, EDGE);
    if (e != nullptr) {
        progress_error("    gco edge id %d ", eid);
        progress_error(" vertex ids %d %d\n", e->vertid[0], e->vertid[1]);
        for (int k = 0; k < 2; k++) {
            const vertex *v = check_record<vertex>(c.entries, e->vertid[k], VERTEX);
            double foot[3], param = 0, dist = 0;
            // Store distances are printed without the scale, unlike the kernel distances from the
            // two calls at the end, so the two sets can be compared directly.
            if (v != nullptr && project_point_to_gco_curve(c.entries, e->curvid, v->org, foot, &param, &dist) == 0)
                progress_write_ents("vertex %d curve %d dist %.9f param %.9f\n", e->vertid[k], e->curvid, dist, param);
        }
        double t0 = 0, t1 = 0;
        if (get_gco_curve_extents(c.entries, e->curvid, &t0, &t1) == 0)
            progress_write_ents("curve extents %.9f %.9f\n", t0, t1);
    }
    int verts[2] = {0, 0}, count = kernel_edge_vertices(c, entity, verts);
    report_edge_fins(c, entity, verts, count);
}

void report_vertices_touch(const BodyCheck &c, int entity)
{
    progress_error("Vertices touch - edge tag %d\n", entity);
    int eid = c.edge_of(entity);
    const edge *e = check_record<edge>(c.entries, eid, EDGE);
    // Everything below starts from the store edge, so without one the report ends here, and the
    // kernel's vertices are not listed either.
    if (e == nullptr)
        return;
    progress_error("  gco edge id %d ", eid);
    progress_error(": gco curve id %d ", e->curvid);
    progress_error(" vertex ids %d %d\n", e->vertid[0], e->vertid[1]);
    int verts[2] = {0, 0};
    kernel_edge_vertices(c, entity, verts);
    for (int k = 0; k < 2; k++) {
        const vertex *v = check_record<vertex>(c.entries, e->vertid[k], VERTEX);
        if (v == nullptr)
            continue;
        progress_error("   vertex %d error attribute %f\n", e->vertid[k],
                       first_attribute_value(c.entries, e->vertid[k], CHECK_VERTEX_TOL));
        // Lists the edges that meet at the vertex, leaving out those for which no tolerance
        // attribute was found (-1). The vertex's own line above is printed regardless and shows -1
        // in that case.
        for (int j = 0; j < v->ncurves && v->edgelist != nullptr; j++) {
            double t = first_attribute_value(c.entries, v->edgelist[j], CHECK_EDGE_TOL);
            if (t >= 0)
                progress_error("   vertex %d edge %d error attribute %f\n", e->vertid[k], v->edgelist[j], t);
        }
    }
}

// Per loop position of a face with a positive edge.
template <class Fn>
void for_each_face_edge(const face *f, Fn fn)
{
    // Edges of all loops lie in one flat array, so at runs on from loop to loop: with loops of 4
    // and 2 edges the second one occupies positions 4 and 5. An entry of zero or less is skipped
    // but still uses up its position. The callback gets the position rather than the edge id
    // because direction is indexed the same way.
    int at = 0;
    for (int d = 0; d < f->ndom; d++)
        for (int i = 0; i < f->nedges[d]; i++, at++)
            if (f->edgeptr[at] > 0)
                fn(at);
}

void report_face_fault(const BodyCheck &c, int token, int entity, int position_list)
{
    int p = c.face_position(entity);
    // f is null both when the tag is not a face of this body and when the store entry is not a
    // face, so the single test in each case below covers both.
    face *f = p >= 0 ? check_record<face>(c.entries, c.face_ids[p], FACE) : nullptr;
    int fid = p >= 0 ? c.face_ids[p] : -1;
    switch (token) {
    case FAULT_VERTEX_NOT_ON_SURFACE:
        if (f == nullptr)
            return;
        progress_error("Vertex not on surface - face %d id %d surface %d\n", p, fid, f->surfid);
        for_each_face_edge(f, [&](int at) {
            const edge *e = check_record<edge>(c.entries, f->edgeptr[at], EDGE);
            if (e == nullptr)
                return;
            // Picks the vertex at which the loop enters the edge: vertid[0] when the edge runs
            // forward, vertid[1] when it runs against the loop. Each edge therefore contributes
            // one vertex.
            int vid = f->direction[at] > 0 ? e->vertid[0] : e->vertid[1];
            const vertex *v = check_record<vertex>(c.entries, vid, VERTEX);
            if (v == nullptr)
                return;
            double out9[9] = {0}, uv[2] = {0, 0};
            if (project_point_to_gco_surface(v->org, c.entries, f->surfid, 1e-9, 0, 0, out9, uv) == 0) {
                // The distance between the vertex and its foot on the surface, whose point is the
                // first three values of out9. When the projection fails, the vertex is still
                // listed, without an error figure.
                double d = std::sqrt((out9[0] - v->org[0]) * (out9[0] - v->org[0]) +
                                     (out9[1] - v->org[1]) * (out9[1] - v->org[1]) +
                                     (out9[2] - v->org[2]) * (out9[2] - v->org[2]));
                progress_error("  vertex %d coords %9f %9f %9f err %.10f\n", vid, v->org[0], v->org[1], v->org[2], d);
            } else {
                progress_error("  vertex %d coords %f %f %f\n", vid, v->org[0], v->org[1], v->org[2]);
            }
        });
        break;
    case FAULT_EDGE_NOT_ON_SURFACE:
        if (f == nullptr)
            return;
        progress_error("Edge not on surface - face %d id %d surface %d\n", p, fid, f->surfid);
        for_each_face_edge(f, [&](int at) {
            int eid = f->edgeptr[at];
            const edge *e = check_record<edge>(c.entries, eid, EDGE);
            progress_error("  edge %d curve %d", eid, e != nullptr ? e->curvid : -1);
            // Finds the kernel edge made from this store edge in order to show the tolerance set
            // on it. An edge that is not in the body's list simply has no such figure in its line.
            for (int k = 0; k < c.edge_count; k++)
                if (c.edge_ids[k] == eid) {
                    double tol = 0;
                    int ifail = 0;
                    OUTLEN(&c.tags[c.edge_offset + k], &tol, &ifail);
                    if (ifail == 0)
                        progress_continue("  set tol %f", tol * c.scale);
                }
            attributes *list = c.entries[eid].attributes;
            // The offset is looked up only when the edge's first attribute is the tolerance one,
            // and a value of zero or less is left out.
            if (list != nullptr && list->count > 0 && list->items[0].code == CHECK_EDGE_TOL) {
                double t = first_attribute_value(c.entries, eid, CHECK_EDGE_TOL);
                if (t > 0)
                    progress_continue("  offset dist %f", t);
            }
            progress_continue(" \n");
        });
        break;
    case FAULT_MISSING_VERTEX: {
        if (f == nullptr)
            return;
        progress_error("Missing vertex at surface singularity - face %d gco id %d surface id %d\n", p, fid, f->surfid);
        double xyz[3];
        if (fault_position(position_list, xyz))
            print_region(c, xyz, " in region of X %.9f Y %.9f Z %.9f\n");
        break;
    }
    case FAULT_LOOPS_INCONSISTENT:
        if (f == nullptr)
            return;
        progress_error("Loops inconsistent for face %d id %d surface %d\n", p, fid, f->surfid);
        print_face(f);
        print_gco_surface(c.entries, f->surfid);
        break;
    default:
        break;
    }
}

void report_geometry_fault(const BodyCheck &c, int token, int entity, int position_list)
{
    progress_error(token == FAULT_FACE_SELF_INT   ? "Error - face self intersects\n"
                   : token == FAULT_GEOM_SELF_INT ? "Error - geometry self intersects\n"
                                                  : "Error - degenerate geometry\n");
    double xyz[3];
    // What follows needs a point, so a fault without a position gets just the heading printed
    // above.
    if (!fault_position(position_list, xyz))
        return;
    print_region(c, xyz, " in region of X %.9f Y %.9f Z %.9f\n");
    int p = c.face_position(entity);
    // The faulty entity need not be one of the body's faces, for instance when the fault is on
    // geometry; the region is then all that can be told.
    if (p < 0)
        return;
    const face *f = check_record<face>(c.entries, c.face_ids[p], FACE);
    progress_error("   face gco id %d surface id %d\n", c.face_ids[p], f != nullptr ? f->surfid : -1);
    // xyz is handed on in metres, as the kernel gave it, not in the scaled units printed above.
    print_ps_face_debug_info(entity, xyz, c.entries, c.solid_id, c.tags, c.face_offset, c.face_count, c.edge_offset,
                             c.edge_count, c.edge_ids);
}

void report_face_face_check(const BodyCheck &c, int entity)
{
    progress_error("Error - face - face checking problem - may be ok\n");
    int faces[2];
    if (!fault_faces(entity, faces, true))
        return;
    int p0 = c.face_position(faces[0]), p1 = c.face_position(faces[1]);
    // Surfaces and shared edges are looked up through store ids, so both faces must be known.
    // Otherwise the tags and whatever positions were found have to do.
    if (p0 < 0 || p1 < 0) {
        print_face_indexes(c, faces);
        return;
    }
    int f0 = c.face_ids[p0], f1 = c.face_ids[p1];
    const face *a = check_record<face>(c.entries, f0, FACE), *b = check_record<face>(c.entries, f1, FACE);
    int s0 = a != nullptr ? a->surfid : -1, s1 = b != nullptr ? b->surfid : -1;
    // The order of these tests matters: the surface ids are checked before they index the store. A
    // negative he_id on either surface means there is no source id to show, and the store ids are
    // printed instead.
    if (s0 < 0 || s1 < 0 || c.entries[s0].he_id < 0 || c.entries[s1].he_id < 0)
        progress_write_ents("Surface gco ids %d %d; face gco ids %d %d\n", s0, s1, f0, f1);
    else
        progress_write_ents("Surfaces id %d %d  origid %s%d, %s%d\n", s0, s1, source_id_label, c.entries[s0].he_id,
                            source_id_label, c.entries[s1].he_id);
    for (int k = 0; k < c.edge_count; k++) {
        const edge *e = check_record<edge>(c.entries, c.edge_ids[k], EDGE);
        if (e == nullptr)
            continue;
        // An edge may name its two faces in either order, so both are tried. Faces that meet along
        // several edges get one mid point line for each that can be evaluated.
        bool between = (e->faceid[0] == f0 && e->faceid[1] == f1) || (e->faceid[0] == f1 && e->faceid[1] == f0);
        if (!between)
            continue;
        double half = 0.5, mid[3] = {0, 0, 0};
        if (eval_gco_curve(c.entries, e->curvid, 1, &half, 1, mid) == 0)
            progress_write_ents(" edge mid point %f %f %f\n", mid[0], mid[1], mid[2]);
    }
}

}  // namespace

// Answers 10 when the body may be kept: a lone inside-out fault was settled, or all faults are of
// the two face-face kinds. The answer is 0 otherwise, which includes a call without faults and
// fault lists that cannot be read.
int check_ps_body_against_store(int body, int tokens, int entities, int positions, int n_faults, gco_data *entries,
                                int solid_id, const int *tags, int face_offset, int face_count, int edge_offset,
                                int edge_count, const int *edge_ids)
{
    // The label is printed with %s further down. If it fills its array without a terminator it is
    // emptied first, since the print would run past the end.
    if (strnlen(source_id_label, sizeof source_id_label) >= sizeof source_id_label)
        source_id_label[0] = '\0';
    BodyCheck c;
    c.body = body;
    c.entries = entries;
    c.solid_id = solid_id;
    c.tags = tags;
    c.face_offset = face_offset;
    c.face_count = face_count;
    c.edge_offset = edge_offset;
    c.edge_count = edge_count;
    c.edge_ids = edge_ids;
    c.scale = translator_options.scale_factor > 0 ? translator_options.scale_factor : 1;
    int solid_type = check_type(entries, solid_id);
    // Flattens the faces shell by shell: position runs on across shells, so shells of 3 and 2
    // faces take faceid 0 to 4. The kernel tags must come in this same order, because a position
    // found among the tags is used to pick the store face.
    if (solid_type == BREPSOL || solid_type == OPENSOL) {
        const brep *s = static_cast<const brep *>(entries[solid_id].entity);
        int position = 0;
        for (int sh = 0; sh < s->nshells; sh++)
            for (int k = 0; k < s->nfaces[sh]; k++)
                c.face_ids.push_back(s->faceid[position++]);
    }
    // Tags beyond the store's faces are cut off, so a position found by face_position stays inside
    // face_ids. With 6 tags and 5 store faces, the sixth tag is reported as unknown.
    if (static_cast<int>(c.face_ids.size()) < face_count)
        c.face_count = static_cast<int>(c.face_ids.size());

    int n = n_faults > 0 ? n_faults : 0;
    // Three parallel arrays: index k of each describes the same fault. They start at zero, which
    // stands for no position.
    std::vector<int> token(n, 0), entity(n, 0), position(n, 0);
    int start = 1, ifail = 0;
    if (n > 0) {
        GTINLI(&tokens, &start, &n, token.data(), &ifail);
        if (ifail == 0)
            GTTGLI(&entities, &start, &n, entity.data(), &ifail);
        // Positions are optional, so their read has its own status and a failure there does not
        // stop the report; tokens and entities are required.
        int pf = 0;
        if (ifail == 0 && positions != 0)
            GTTGLI(&positions, &start, &n, position.data(), &pf);
    }
    if (ifail != 0) {
        progress_error("Error %d in reading the check faults of body %d\n", ifail, body);
        return 0;
    }
    // Counts the faults of the two face-face kinds. The body is kept at the end only if this
    // equals n: three such faults out of three pass, while two of them beside a vertex fault do
    // not.
    int downgradable = 0;
    for (int t : token)
        downgradable += t == FAULT_FACE_FACE || t == FAULT_FACE_FACE_CHECK;

    for (int k = 0; k < n; k++) {
        switch (token[k]) {
        case FAULT_INSIDE_OUT:
            // The answer 10 comes only when n is 1, so returning at once skips no other fault.
            if (report_inside_out(c, entity[k], n) == 10)
                return 10;
            break;
        case FAULT_FACE_SELF_INT:
        case FAULT_GEOM_SELF_INT:
        case FAULT_DEGENERATE:
            report_geometry_fault(c, token[k], entity[k], position[k]);
            break;
        case FAULT_INVALID_GEOMETRY: {
            progress_error("Error - Invalid Geometry Tag %d Found - Type codes are:-\n", entity[k]);
            progress_error("\n");
            int codes[20] = {0}, room = 20, count = 0, ef = 0;
            ENENTY(&entity[k], &room, codes, &count, &ef);
            // No codes are printed when the enquiry failed, but the line is still ended below.
            for (int j = 0; j < count && ef == 0; j++)
                progress_continue("%d   ", codes[j]);
            progress_continue("\n");
            break;
        }
        case FAULT_FACE_FACE: {
            progress_error("Error - face - face inconsistency\n");
            double xyz[3];
            if (fault_position(position[k], xyz))
                progress_error(" in region of X %f Y %f Z %f\n", xyz[0] * c.scale, xyz[1] * c.scale, xyz[2] * c.scale);
            // Faces are named even when the fault had no readable position, since the two come
            // from separate lists.
            int faces[2];
            if (fault_faces(entity[k], faces, false))
                print_face_indexes(c, faces);
            break;
        }
        case FAULT_VERTEX_NOT_ON_CURVE:
            report_vertex_off_curve(c, entity[k]);
            break;
        case FAULT_VERTICES_TOUCH:
            report_vertices_touch(c, entity[k]);
            break;
        case FAULT_VERTEX_NOT_ON_SURFACE:
        case FAULT_EDGE_NOT_ON_SURFACE:
        case FAULT_MISSING_VERTEX:
        case FAULT_LOOPS_INCONSISTENT:
            report_face_fault(c, token[k], entity[k], position[k]);
            break;
        case FAULT_FACE_FACE_CHECK:
            report_face_face_check(c, entity[k]);
            break;
        default:
            progress_error("CHCKEN error %d", token[k]);
            if (entity[k] > 0)
                progress_continue(" tag %d\n", entity[k]);
            else
                progress_continue(" \n");
            break;
        }
    }
    if (n > 0 && downgradable == n) {
        progress_error("Errors may be incorrect - downgraded to warning\n");
        progress_error("Solid will be created\n");
        // The body stays, but the run did meet check faults: its status says
        // so rather than reporting a clean translation.
        translator_options.write_status = 1;
        progress_warning("WARNING : Solid %d kept with %d unresolved face-face check faults\n", solid_id, n);
        return 10;
    }
    return 0;
}
