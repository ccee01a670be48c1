// The transform dispatch: which transformer each entry point applies to
// each entity kind, what it follows, and what it does with mass properties,
// facet points and mirrored solids.
#include "gco/transforms/transform_entity.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/transforms/store_scaling.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_composite.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_csol.h"
#include "gco/records/rec_design.h"
#include "gco/records/rec_fsol.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_quadric.h"
#include "gco/records/rec_sketch.h"
#include "gco/records/rec_string.h"
#include "gco/records/rec_swept.h"
#include "gco/records/rec_text.h"
#include "gco/records/rec_topology.h"
#include "gco/records/rec_view3d.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/brep_transformers.h"
#include "gco/transforms/curve_transformers.h"
#include "gco/transforms/dim2_graphics.h"
#include "gco/transforms/drafting_transforms.h"
#include "gco/transforms/fsol_transformers.h"
#include "gco/transforms/primitive_transforms.h"
#include "gco/transforms/record_transformers.h"
#include "gco/transforms/surface_transformers.h"
#include "gco/transforms/transform_math.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "platform/os/math_constants.h"

namespace {

// Composite curves and primitives hold other entities by id; a chain
// deeper than any model builds is taken as an entity that holds itself.
const int k_max_depth = 64;

// The dispatch columns of the entry points.
enum Column { ENTRY, RANGE, DDITTO, FULL };

// The derived values of one call.
struct Xform {
    // Borrowed from the caller, so the matrix has to outlive the Xform; R below is a copy.
    const double *m;
    double R[12];
    double s;
    double det;
};

// The address of the entry's record pointer, seen as the type asked for. Nothing is checked, so it
// belongs under the matching case of entity_type.
template <typename T>
T **slot(gco_data *e)
{
    return reinterpret_cast<T **>(&e->entity);
}

const char *type_text(int type)
{
    // A type without a name still gives a string, so the %s in the messages has something to
    // print.
    const char *name = gco_type_name(type);
    return name ? name : "unknown";
}

void report_not_transformed(const gco_data *entries, int index)
{
    const gco_data *e = &entries[index];
    // The type and he_id message reads the header, so an entry without one is reported by its
    // index alone.
    if (!e->header) {
        progress_error("Error: gco id %d has no entity header - not transformed\n", index);
        return;
    }
    progress_error("Error: %s entity gco id %d (he_id %d) could not be transformed\n",
                   type_text(e->header->entity_type), index, e->he_id);
}

void report_refused_transform(double s)
{
    progress_error("Error: A transform of scale %g cannot be applied - nothing transformed\n", s);
}

bool refused_scale(double s)
{
    // The comparison is negated so that NaN is refused: NaN >= 1e-12 is false. Infinity passes the
    // first test and is caught by the second. A negative scale such as -2 is accepted, as its size
    // is what counts.
    return !(std::fabs(s) >= 1e-12) || !std::isfinite(s);
}

// The facet points of a surface or face move with it when surf_check is on.
void move_facet_points(gco_data *entries, int index, const double m[12])
{
    if (translator_options.surf_check)
        transform_facet_point_attrs(entries, index, m);
}

// Under a mirror the two split operations of a CSG solid exchange.
int exchange_split_codes(csol *rd)
{
    if (!rd)
        return -1;
    for (int i = 0; i < rd->num_operations && rd->operations; i++) {
        // The else matters: with two separate tests a 4 would become 5 and at once 4 again.
        if (rd->operations[i][0] == 4)
            rd->operations[i][0] = 5;
        else if (rd->operations[i][0] == 5)
            rd->operations[i][0] = 4;
    }
    return 0;
}

int scale_comp_crv_tolerance(comp_crv *cc, double s)
{
    if (!cc)
        return -1;
    // The tolerance is a length and so grows linearly with the scale.
    cc->tolerance *= s;
    return 0;
}

// A FACE moved by transform_entity: only its sense, under a mirror.
int mirror_face_sense(face *f, double det)
{
    if (!f)
        return -1;
    if (det < 0.0)
        f->dirn = -f->dirn;
    return 0;
}

// A TEXT of a draft ditto: a drawing text, moved as a point and turned
// about z; its orientation and sizes stay.
int move_drawing_text(text *t, const Xform &x)
{
    if (!t)
        return -1;
    // The origin is handed over by its x, so its three coordinates must lie next to each other as
    // doubles.
    xf_move_point(&t->origin.x, x.m);
    // The text turns as its drawing does under p.M: by minus the angle the
    // matrix has read on column vectors.
    double angle = 0.0;
    util_matrix_z_rotation_angle(x.R, &angle);
    t->params.base_angle -= angle;
    if (t->params.base_angle > QX_PI)
        t->params.base_angle -= QX_PI;
    return 0;
}

// MPROPS values of an entry, moved when it has them; 0 without them.
int move_mprops(gco_data *entries, int index, const Xform &x, bool solid)
{
    double values[5];
    // Two readers are needed because get_mprops_attribute refuses solids; the writer below does
    // not test the type and serves both.
    int found =
        solid ? get_solid_mprops_attribute(entries, index, values) : get_mprops_attribute(entries, index, values);
    if (found != 0)
        return 0;
    transform_mprops(values, x.m, x.s);
    return set_mprops_attribute(entries, index, values, 5);
}

int move_fsol(gco_data *entries, int index, const Xform &x, Column column)
{
    gco_data *e = &entries[index];
    // The layout is read once and given to every later step, so that moving, rescaling and
    // reversing agree on how the points are stored.
    int layout = get_fsol_data_format(e);
    int status = transform_fsol(layout, x.m, slot<fsol>(e));
    // Rescaling belongs to the FULL column, needs the scale_fsol option and is left out when the
    // transform failed.
    if (column == FULL && status == 0 && translator_options.scale_fsol)
        status = rescale_fsol_points(x.s, static_cast<fsol *>(e->entity), layout);
    // Every layout: a mirrored solid left with its old winding would be
    // inside out.
    if (x.det < 0.0)
        reverse_fsol_facets(static_cast<fsol *>(e->entity), layout);
    return status;
}

int move_fsol2(gco_data *e, const Xform &x, Column column)
{
    int status = transform_fsol2(x.m, slot<fsol2>(e));
    if (column == FULL && status == 0 && translator_options.scale_fsol)
        status = rescale_fsol2_points(x.s, static_cast<fsol2 *>(e->entity));
    if (x.det < 0.0)
        reverse_fsol2_facets(static_cast<fsol2 *>(e->entity));
    return status;
}

// The marks of set_transform_visit_marks; none outside such a pass.
struct {
    // State shared by all calls in this file and not owned by it: one pass at a time can use it,
    // and null means that nothing is marked.
    unsigned char *marks;
    int count;
} visit_marks = {nullptr, 0};

// Declared ahead because composites and primitives call it for their members, and it reaches them
// through dispatch.
int dispatch_full(gco_data *entries, int index, const Xform &x, int depth);

// Each distinct member once: a member listed twice is still one curve.
int move_comp_crv_members(gco_data *entries, int index, const Xform &x, int depth)
{
    comp_crv *cc = static_cast<comp_crv *>(entries[index].entity);
    if (scale_comp_crv_tolerance(cc, x.s) != 0)
        return -1;
    std::vector<int> ids;
    // Ids 7, 9, 7 become 7, 9. Outside a marked pass nothing else would stop curve 7 from being
    // moved twice.
    for (int i = 0; i < cc->ncurves && cc->curve_ids; i++)
        if (std::find(ids.begin(), ids.end(), cc->curve_ids[i]) == ids.end())
            ids.push_back(cc->curve_ids[i]);
    int sum = 0;
    for (int id : ids) {
        if (id < 0) {
            progress_error("Error: composite curve gco id %d names member %d - not transformed\n", index, id);
            // A bad member counts as one failure and the others are still moved.
            sum -= 1;
            continue;
        }
        // The depth grows by one with each step from holder to member; dispatch_full uses it to
        // stop a chain that comes back to itself.
        sum += dispatch_full(entries, id, x, depth + 1);
    }
    return sum;
}

int move_primitive(gco_data *entries, int index, const Xform &x, int depth, Column column)
{
    int status = transform_primitive(x.m, x.R, x.s, slot<psol>(&entries[index]));
    // The other columns move the primitive's own record and leave its dependants.
    if (column != FULL)
        return status;
    // A dependant that fails is a failure of the primitive too.
    for (int id : primitive_dependant_ids(entries, static_cast<const psol *>(entries[index].entity)))
        status += dispatch_full(entries, id, x, depth + 1);
    return status;
}

// The transformers every column shares; `handled` false when the kind is
// not one of them.
int dispatch_common(gco_data *entries, int index, const Xform &x, bool *handled)
{
    gco_data *e = &entries[index];
    *handled = true;
    // A transformer may answer 0 or a failure, so the status cannot tell whether the kind was
    // known; handled carries that.
    switch (e->header->entity_type) {
    case POINT:
        return transform_point(x.m, slot<point>(e));
    case CONIC:
        return transform_conic_scaled(slot<conic>(e), x.m, x.R, x.s, x.det);
    case STRING:
        return transform_string(x.m, slot<string>(e));
    case PCURVE:
        return transform_pcurve(x.m, slot<pcurve>(e));
    case VERTEX:
        return transform_vertex(x.m, slot<vertex>(e));
    // Counts as done in every column, so ENTRY and FULL do not report an expression as a failure.
    case EXPRESSION:
        return 0;
    default:
        *handled = false;
        return 0;
    }
}

// One entry by one column. `refused` is set for the kinds the column
// refuses (-1) or skips (0).
int dispatch(gco_data *entries, int index, const Xform &x, Column c, bool *refused, int depth)
{
    gco_data *e = &entries[index];
    *refused = false;
    bool handled = false;
    int r = dispatch_common(entries, index, x, &handled);
    if (handled)
        return r;
    int type = e->header->entity_type;
    // Within the switch a return means the kind was dealt with, and a break means this column does
    // not take it. The breaks end at the bottom, where ENTRY and FULL answer -1 and RANGE and
    // DDITTO answer 0.
    switch (type) {
    case TEXT:
        if (c == RANGE)
            break;
        if (c == DDITTO) {
            move_drawing_text(static_cast<text *>(e->entity), x);
            return 0;
        }
        return transform_text(x.m, slot<text>(e));
    case PSURFACE:
        r = transform_psurface(x.m, slot<psurface>(e));
        // The facet points are attributes found through the store, and moving them gives no
        // status: r stays that of the surface.
        if (c == RANGE || c == FULL)
            move_facet_points(entries, index, x.m);
        return r;
    case TCYLINDER:
    case SREVOLUTION:
    case RSURFACE:
        if (c == DDITTO)
            break;
        if (type == TCYLINDER)
            r = transform_tcylinder(slot<tcylinder>(e), x.m, x.R, x.s, x.det);
        else if (type == SREVOLUTION)
            r = transform_srevolution(slot<srevolution>(e), x.m, x.R, x.s, x.det);
        else
            r = transform_rsurface(slot<rsurface>(e), x.m, x.R, x.s, x.det);
        // DDITTO has left above, so this means RANGE and FULL.
        if (c != ENTRY)
            move_facet_points(entries, index, x.m);
        return r;
    case DIMENSION:
        if (c == RANGE)
            break;
        r = transform_dimension(x.m, e);
        // A draft ditto drops the status of its drafting entities, so walk_range neither reports
        // nor counts a failure among them.
        return c == DDITTO ? 0 : r;
    case DIMENSION2:
        if (c == RANGE)
            break;
        // ENTRY has a single entry and no store around it, so it takes the form that works on the
        // entry alone.
        if (c == ENTRY)
            return transform_dimension(x.m, e);
        r = transform_dimension2(x.m, entries, index);
        return c == DDITTO ? 0 : r;
    case X_HATCH:
        if (c == RANGE)
            break;
        r = transform_x_hatch(x.m, e);
        return c == DDITTO ? 0 : r;
    case DESIGN:
        if (c != FULL)
            break;
        if (!e->entity)
            return -1;
        // The units value grows with the scale like a length, and the MPROPS follow with their own
        // powers.
        static_cast<design *>(e->entity)->units *= x.s;
        return move_mprops(entries, index, x, false);
    case ESPACE:
        if (c == DDITTO)
            break;
        return transform_espace(slot<espace>(e), x.m, x.R, x.s, x.det);
    case PLANE:
        r = transform_plane_scaled(slot<plane>(e), x.m, x.R, x.s, x.det);
        if (c == RANGE || c == FULL)
            move_facet_points(entries, index, x.m);
        return r;
    case EDGE:
        if (c == ENTRY)
            break;
        // An edge is answered as done without any change to its record; ENTRY refuses it instead.
        return 0;
    case FACE:
        // With one entry at hand the rest of the store cannot be followed, so ENTRY turns the
        // sense and leaves the rest to the other columns.
        if (c == ENTRY)
            return mirror_face_sense(static_cast<face *>(e->entity), x.det);
        r = transform_face(entries, index, x.m, x.R, x.s, x.det);
        if (c == RANGE || c == FULL)
            move_facet_points(entries, index, x.m);
        return r;
    case BREPSOL:
    case OPENSOL:
        if (c != FULL)
            break;
        r = transform_brep_solid_entities(entries, index, x.m, x.R, x.s, x.det);
        // Both statuses are added, so a solid that fails in its entities and in its MPROPS answers
        // below -1; callers test for r < 0.
        return r + move_mprops(entries, index, x, true);
    case FCETSOL:
        r = move_fsol(entries, index, x, c);
        return c == FULL ? r + move_mprops(entries, index, x, true) : r;
    case FSOL2:
        r = move_fsol2(e, x, c);
        return c == FULL ? r + move_mprops(entries, index, x, true) : r;
    case PRIMSOL:
        return move_primitive(entries, index, x, depth, c);
    case CSGSOL: {
        csol *rd = static_cast<csol *>(e->entity);
        if (!rd)
            return -1;
        r = 0;
        // Outside FULL the operands are left alone, and a mirror still exchanges the split codes.
        if (c == FULL)
            r = transform_csg_solid(x.m, x.R, x.s, rd, entries);
        if (x.det < 0.0)
            exchange_split_codes(rd);
        return c == FULL ? r + move_mprops(entries, index, x, true) : r;
    }
    case CYLINDER:
    case CONE:
    case SPHERE:
    case TORUS:
        if (c == DDITTO)
            break;
        if (!e->entity)
            return -1;
        r = transform_analytic_surface(e, x.m, x.R, x.s);
        if (c != ENTRY)
            move_facet_points(entries, index, x.m);
        return r;
    case DITTO:
        if (c != FULL)
            break;
        // Here the ditto's own scale changes too. scale_gco_block keeps dittos out of its
        // transform loops because it scales the placed geometry itself.
        return scale_ditto(e->entity, x.m, x.R, x.s);
    case CST:
        if (c == DDITTO)
            break;
        return transform_cst(x.m, slot<cst>(e));
    case CONSTRAINT:
        if (c == RANGE || c == DDITTO)
            break;
        return transform_constraint(x.m, slot<gco_constraint>(e));
    case SKETCH:
        if (c == RANGE || c == DDITTO)
            break;
        return transform_sketch(x.m, slot<sketch>(e));
    case COMP_CRV:
        if (!e->entity)
            return -1;
        // FULL follows the member ids. In the other columns the tolerance alone is scaled; a range
        // walk meets member curves as entries of their own when they lie in the range.
        if (c == FULL)
            return move_comp_crv_members(entries, index, x, depth);
        return scale_comp_crv_tolerance(static_cast<comp_crv *>(e->entity), x.s);
    case VIEW_3D:
        if (c != FULL)
            break;
        return transform_view_3d(x.m, x.R, x.s, entries, index);
    default:
        break;
    }
    *refused = true;
    return (c == ENTRY || c == FULL) ? -1 : 0;
}

int dispatch_full(gco_data *entries, int index, const Xform &x, int depth)
{
    if (!entries[index].header) {
        report_not_transformed(entries, index);
        return -1;
    }
    // An index at or beyond the count is not marked and is moved on each visit.
    if (visit_marks.marks && index < visit_marks.count) {
        if (visit_marks.marks[index])
            return 0;
        // Marked before the work starts, so an entity that holds itself meets its own mark and
        // answers 0, and a failed one is not tried again in the same pass.
        visit_marks.marks[index] = 1;
    }
    // Needed where no marks are set: an entity holding itself is then worked on at depths 0 to 64
    // and refused at 65.
    if (depth > k_max_depth) {
        progress_error(
            "Error: gco id %d is reached through more than %d entities - a chain that "
            "holds itself is not transformed\n",
            index, k_max_depth);
        return -1;
    }
    bool refused = false;
    int r = dispatch(entries, index, x, FULL, &refused, depth);
    // A composite, solid or primitive whose member failed is named as well
    // as the member: it is not wholly where it should be.
    if (r < 0)
        report_not_transformed(entries, index);
    return r;
}

bool make_xform(const double m[12], Xform *x)
{
    x->m = m;
    if (derive_transform_values(m, x->R, &x->s, &x->det) != 0) {
        // derive_transform_values leaves s unset when it refuses, so the scale is worked out again
        // for the message.
        double s = std::sqrt(m[0] * m[0] + m[3] * m[3] + m[6] * m[6]);
        report_refused_transform(s);
        return false;
    }
    return true;
}

bool make_xform(const double m[12], const double R[12], double s, double det, Xform *x)
{
    // R, s and det are taken as given and not compared with m; scale_gco_block relies on this when
    // it passes 1.0 as the determinant.
    if (refused_scale(s)) {
        report_refused_transform(s);
        return false;
    }
    x->m = m;
    for (int i = 0; i < 12; i++)
        x->R[i] = R[i];
    x->s = s;
    x->det = det;
    return true;
}

int walk_range(gco_data *entries, int first, int last, const double m[12], Column c)
{
    // An empty range or null store answers 0 before the matrix is looked at, so a singular matrix
    // is no failure there.
    if (!entries || first >= last)
        return 0;
    Xform x;
    if (!make_xform(m, &x))
        return -1;
    int sum = 0;
    // A negative first starts at 0 and last is excluded: -2 to 3 visits entries 0, 1 and 2.
    for (int i = first < 0 ? 0 : first; i < last; i++) {
        // Gaps in the range are passed over silently, whereas dispatch_full reports an entry
        // without a header.
        if (!entries[i].header)
            continue;
        bool refused = false;
        // Calls dispatch directly, so the visit marks are neither read nor set at this step.
        int r = dispatch(entries, i, x, c, &refused, 0);
        if (r < 0)
            report_not_transformed(entries, i);
        sum += r;
    }
    return sum;
}

}  // namespace

int derive_transform_values(const double m[12], double R[12], double *s, double *det)
{
    // The length of the first column stands for the scale of the whole matrix, which presumes a
    // uniform scale. For the diagonal 2, 2, -2 this gives s = 2, R with diagonal 1, 1, -1, and det
    // = -8.
    double scale = std::sqrt(m[0] * m[0] + m[3] * m[3] + m[6] * m[6]);
    // On refusal R, s and det are left unwritten, so callers must not read them after -1.
    if (refused_scale(scale))
        return -1;
    for (int i = 0; i < 9; i++)
        R[i] = m[i] / scale;
    R[9] = R[10] = R[11] = 0.0;
    *s = scale;
    // Taken from m and not from R, so its size includes the scale cubed; its sign tells a mirror.
    util_matrix3_determinant(m, det);
    return 0;
}

int transform_entity(gco_data *entry, const double m[12])
{
    // A missing entry answers -1 without a message; a refused scale is reported as well.
    if (!entry || !entry->header)
        return -1;
    Xform x;
    if (!make_xform(m, &x))
        return -1;
    bool refused = false;
    // The entry stands alone here: it is its own one-entry array.
    return dispatch(entry, 0, x, ENTRY, &refused, 0);
}

int transform_entity_range(gco_data *entries, int first, int last, const double m[12])
{
    return walk_range(entries, first, last, m, RANGE);
}

int transform_dditto(gco_data *entries, int first, int last, const double m[12])
{
    return walk_range(entries, first, last, m, DDITTO);
}

void set_transform_visit_marks(unsigned char *marks, int count)
{
    // The array stays the caller's: zeroed before the pass, kept alive during it and withdrawn
    // with a null pointer after it, which also sets the count to 0.
    visit_marks.marks = marks;
    visit_marks.count = marks ? count : 0;
}

int transform_entity_by_matrix(gco_data *entries, int index, const double m[12])
{
    Xform x;
    // make_xform stands last so that a bad index does not produce a message about the scale. The
    // index has no upper test, as no count is passed; the caller keeps it inside the store.
    if (!entries || index < 0 || !make_xform(m, &x))
        return -1;
    return dispatch_full(entries, index, x, 0);
}

int transform_gco_entity(gco_data *entries, int index, const double m[12], const double R[12], double s, double det)
{
    Xform x;
    if (!entries || index < 0 || !make_xform(m, R, s, det, &x))
        return -1;
    return dispatch_full(entries, index, x, 0);
}

int transform_comp_crv(gco_data *entries, int index, const double m[12], const double R[12], double s, double det)
{
    Xform x;
    // The type is not tested, so the caller makes sure the entry is a composite curve.
    if (!entries || index < 0 || !entries[index].header || !entries[index].entity || !make_xform(m, R, s, det, &x))
        return -1;
    // Goes straight to the members: the composite itself gets no visit mark and no report of its
    // own, while its members get both through dispatch_full.
    return move_comp_crv_members(entries, index, x, 0);
}

void transform_mprops(double values[5], const double m[12], double s)
{
    // With s = 2 and a shift of (10, 0, 0), volume 5 becomes 40, area 6 becomes 24 and a centre at
    // (1, 0, 0) goes to (12, 0, 0) when m carries that same scale. A derived s is a square root
    // and so not negative, which keeps the volume's sign under a mirror.
    values[0] *= s * s * s;
    values[1] *= s * s;
    xf_move_point(values + 2, m);
}
