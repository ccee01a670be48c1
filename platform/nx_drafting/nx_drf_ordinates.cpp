// Ordinate dimensions: origins, margins and the dimensions measured from an
// origin along x or y of the drafting plane.
#include "platform/nx_drafting/nx_drf_dims.h"
#include "platform/nx_geometry/nx_rules.h"

#include <cmath>
#include <cstring>
#include <memory>

using namespace nx;

namespace {

// Creates ordinate origins, margins and dimensions, and measures the dimensions again on refresh.
// Each creating call fills a DimData and hands it to make_dim_object. The objects refer to one
// another by tag: a margin names its origin, and a dimension names an origin directly or takes it
// from a margin, so the origin has to exist first. ord_part turns such a tag back into its data
// and checks the kind of object. measure_ordinate then works out the value from the dimension's
// object and the origin's object in the drafting plane.
const size_t ORD_NAME_MAX = 30;

// The dimension data of a live object of the given type and subtype.
int ord_part(tag_t tag, int type, int subtype, Object **o, DimData **d)
{
    int status = live_object(tag, o);
    if (status != 0)
        return status;
    Note *n = note_of(*o);
    // Checks type and subtype together, so an origin cannot pass for a margin or the reverse. The
    // pointer returned is borrowed: the Note still owns the DimData.
    if ((*o)->type != type || (*o)->subtype != subtype || n == nullptr || !n->dim)
        return NX_ERR_WRONG_TYPE;
    *d = n->dim.get();
    return 0;
}

// A note's origin (WCS coordinates in the model, drawing coordinates in the
// drawing display) of an absolute point.
void note_origin_of(const Part *p, const double at[3], double out[3])
{
    if (session().display_state == 2) {
        std::memcpy(out, at, 3 * sizeof(double));
        return;
    }
    // Undoes from_wcs: subtracts the WCS origin, then takes the dot product with each axis row.
    // This is the inverse because the rows are unit vectors at right angles.
    const double *o = p->wcs->d, *m = p->wcs->matrix->d;
    double d[3] = {at[0] - o[0], at[1] - o[1], at[2] - o[2]};
    for (int k = 0; k < 3; k++)
        out[k] = m[3 * k] * d[0] + m[3 * k + 1] * d[1] + m[3 * k + 2] * d[2];
}

// The point of an ordinate dimension and its distance from the origin
// along the axis, with the sign the positive quadrant gives: quadrants 2
// and 4 count x leftwards, 3 and 4 count y downwards.
int measure_ordinate(DimData &d, const double *m)
{
    // The origin is looked up by tag at each measurement, so a refresh works from its current
    // object and quadrant. points[0] becomes the measured point and points[1] the origin's.
    Object *oo;
    DimData *od;
    int status = ord_part(d.ord_origin, UF_dimension_type, UF_dim_ordinate_origin_subtype, &oo, &od);
    if (status != 0)
        return status;
    double scale, base_scale;
    if ((status = dim_point(&d.objects[0], d.on_drawing, d.points[0], &scale)) != 0 ||
        (status = dim_point(&od->objects[0], od->on_drawing, d.points[1], &base_scale)) != 0)
        return status;
    // The tolerance is relative to the scale. The two points must share one scale, because their
    // difference is divided by a single number below.
    if (std::fabs(scale - base_scale) > 1e-12 * scale)
        return NX_ERR_NOT_SUPPORTED;  // seen at two scales
    d.ord_quadrant = od->ord_quadrant;
    double a[2], b[2];
    in_plane(m, d.points[0], a);
    in_plane(m, d.points[1], b);
    int q = od->ord_quadrant;
    double v;
    // With the object at x = 3 and the origin at x = 10, quadrant 2 or 4 gives 7, quadrant 1 or 3
    // gives -7, and quadrant 5 drops the sign and gives 7.
    if (d.kind == UF_dim_ordinate_horiz_subtype)
        v = q == 5 ? std::fabs(a[0] - b[0]) : (q == 2 || q == 4 ? b[0] - a[0] : a[0] - b[0]);
    else
        v = q == 5 ? std::fabs(a[1] - b[1]) : (q == 3 || q == 4 ? b[1] - a[1] : a[1] - b[1]);
    // Turns the distance as seen in the view into model size: 5 at scale 0.5 is 10.
    d.value = v / scale;
    return 0;
}

}  // namespace

extern "C" int UF_DRF_create_ordorigin(const UF_DRF_object_t *object, int quadrant, int arrow_display,
                                       int origin_display, const char *name, tag_t *origin)
{
    NX_ENTER_PART("UF_DRF_create_ordorigin", p);
    if (origin == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *origin = NULL_TAG;
    if (object == nullptr || quadrant < 1 || quadrant > 5 || arrow_display < 1 || arrow_display > 2 ||
        origin_display < 1 || origin_display > 2 || name == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // The limit counts bytes, not characters; a name of exactly 30 is accepted.
    if (std::strlen(name) > ORD_NAME_MAX)
        return NX_ERR_TEXT_TOO_LONG;
    auto d = std::make_shared<DimData>();
    d->kind = UF_dim_ordinate_origin_subtype;
    d->on_drawing = session().display_state == 2;
    double scale;
    int status = dim_point(object, d->on_drawing, d->points[0], &scale);
    if (status != 0)
        return status;
    d->num_objects = 1;
    d->objects[0] = *object;
    d->ord_quadrant = quadrant;
    d->ord_arrows = arrow_display;
    d->ord_display = origin_display;
    d->ord_name = name;
    double at[3];
    // points[0] is absolute, but make_dim_object is given its position in note coordinates, so the
    // point is converted back first.
    note_origin_of(p, d->points[0], at);
    return make_dim_object(p, at, d, origin);
}

extern "C" int UF_DRF_create_ordmargin(int margin_type, tag_t origin, const UF_DRF_object_t *object,
                                       const double margin_point[3], const double margin_dir[2], double offset,
                                       tag_t *margin)
{
    NX_ENTER_PART("UF_DRF_create_ordmargin", p);
    if (margin == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *margin = NULL_TAG;
    if ((margin_type != 1 && margin_type != 2) || margin_point == nullptr || margin_dir == nullptr ||
        !finite_values(margin_point, 3) || !finite_values(margin_dir, 2) || !std::isfinite(offset))
        return NX_ERR_BAD_ARGUMENT;
    // A margin is placed by point and direction only. A structure with a null tag counts as no
    // object and passes.
    if (object != nullptr && object->object_tag != NULL_TAG)
        return NX_ERR_NOT_SUPPORTED;
    Object *oo;
    DimData *od;
    int status = ord_part(origin, UF_dimension_type, UF_dim_ordinate_origin_subtype, &oo, &od);
    if (status != 0)
        return status;
    // The tag could name an origin in another part, so the owner is compared with the part being
    // worked on.
    if (oo->part != p)
        return NX_ERR_BAD_ARGUMENT;
    // The direction is stored as a unit vector, so (3, 4) becomes (0.6, 0.8) and offset below is a
    // true distance. A zero direction has no length to divide by and is refused.
    double len = std::hypot(margin_dir[0], margin_dir[1]);
    if (!(len > 0))
        return NX_ERR_BAD_ARGUMENT;
    auto d = std::make_shared<DimData>();
    d->kind = UF_draft_ordinate_margin_subtype;
    d->margin_type = margin_type;
    d->ord_origin = origin;
    d->margin_dir[0] = margin_dir[0] / len, d->margin_dir[1] = margin_dir[1] / len;
    // The margin point and its offset, in the drafting plane, back to an
    // absolute point.
    double at[3];
    if (session().display_state == 2)
        std::memcpy(at, margin_point, sizeof at);
    else
        from_wcs(p, margin_point, at);
    const double *m = dim_plane(p);
    // n is the direction turned a quarter turn counterclockwise in the plane. For direction (1, 0)
    // it is (0, 1), so an offset of 5 moves the margin 5 along the plane's Y row, and a negative
    // one moves it the other way.
    const double n[2] = {-d->margin_dir[1], d->margin_dir[0]};
    for (int k = 0; k < 3; k++)
        d->points[0][k] = at[k] + offset * (n[0] * m[k] + n[1] * m[3 + k]);
    double note_at[3];
    note_origin_of(p, d->points[0], note_at);
    return make_dim_object(p, note_at, d, margin, DRAFTING_TYPE);
}

extern "C" int UF_DRF_create_orddimension(tag_t margin_or_origin, int dimension_type, const UF_DRF_object_t *object,
                                          double dogleg_angle, double dogleg_distance, const UF_DRF_text_t *drf_text,
                                          int text_origin_flag, const double origin[3], tag_t *dimension)
{
    NX_ENTER_PART("UF_DRF_create_orddimension", p);
    if (dimension == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *dimension = NULL_TAG;
    if (object == nullptr || origin == nullptr || !finite_values(origin, 3) || !std::isfinite(dogleg_angle) ||
        !std::isfinite(dogleg_distance) || (text_origin_flag != 1 && text_origin_flag != 2))
        return NX_ERR_BAD_ARGUMENT;
    if (dogleg_angle != 0 || (drf_text != nullptr && (drf_text->user_dim_text != 0 || drf_text->lines_app_text != 0)))
        return NX_ERR_NOT_SUPPORTED;
    auto d = std::make_shared<DimData>();
    Object *base;
    DimData *bd;
    // The tag is tried as a margin first. Any failure here only means it is treated as an origin,
    // and the second ord_part call reports the error if it is not that either.
    if (ord_part(margin_or_origin, DRAFTING_TYPE, UF_draft_ordinate_margin_subtype, &base, &bd) == 0) {
        d->ord_margin = margin_or_origin;
        d->ord_origin = bd->ord_origin;
        // The margin's type replaces the caller's dimension_type, which therefore is neither used
        // nor checked when a margin is given.
        dimension_type = bd->margin_type;
        // The margin's point and direction are copied, so the dimension holds them as they were
        // when it was made.
        std::memcpy(d->margin_at, bd->points[0], sizeof d->margin_at);
        std::memcpy(d->margin_dir, bd->margin_dir, sizeof d->margin_dir);
    } else {
        d->ord_origin = margin_or_origin;
        if (dimension_type != 1 && dimension_type != 2)
            return NX_ERR_BAD_ARGUMENT;
    }
    Object *oo;
    DimData *od;
    int status = ord_part(d->ord_origin, UF_dimension_type, UF_dim_ordinate_origin_subtype, &oo, &od);
    if (status != 0)
        return status;
    if (oo->part != p)
        return NX_ERR_BAD_ARGUMENT;
    d->kind = dimension_type == 1 ? UF_dim_ordinate_horiz_subtype : UF_dim_ordinate_vert_subtype;
    d->on_drawing = session().display_state == 2;
    // An origin made on a drawing cannot serve a dimension made in the model, or the reverse.
    if (od->on_drawing != d->on_drawing)
        return NX_ERR_BAD_ARGUMENT;
    d->text_flag = text_origin_flag;
    d->num_objects = 1;
    d->objects[0] = *object;
    // Measuring before the object is made means that a failure, such as two different scales,
    // leaves nothing in the part.
    if ((status = measure_ordinate(*d, dim_plane(p))) != 0)
        return status;
    return make_dim_object(p, origin, d, dimension);
}

// Changes fresh in place. An origin only has its point found again, while a dimension is measured
// anew in the plane of its own matrix. When the status is not 0, fresh may be partly updated, with
// new points beside the old value.
int nx::refresh_ordinate(const Object *obj, DimData &fresh)
{
    double scale;
    if (fresh.kind == UF_dim_ordinate_origin_subtype)
        return dim_point(&fresh.objects[0], fresh.on_drawing, fresh.points[0], &scale);
    return measure_ordinate(fresh, obj->matrix->d);
}
