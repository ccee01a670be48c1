// Extrusions described by a section, as NX's interactive builder makes
// them (feature type "EXTRUDE"): made from their data by a test hook, with
// a real body through the kernel stand-in, and asked back through the
// extrude, section and curve structure enquiries.
//
// The feature keeps five parameters (start and end limit, start and end
// offset, taper) and, in its "data", the limit, offset and taper types and
// its section's rules: [start type, end type, offset type, taper type,
// rule count, then per rule its type and its number of inputs, then 1 when
// the section keeps no output objects]. Its
// parents are the rules' inputs in rule order (role "Extrude Section"),
// then the selected limit objects. Its section and smart direction are
// objects of their own among the feature's members.
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_bodies/nx_face.h"
#include "platform/nx_core/nx_test.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_features/nx_feat_test.h"
#include "platform/nx_geometry/nx_part_units.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_mswp.h"
#include "platform/nx_ugopen/uf_modl_sweep.h"
#include "platform/nx_ugopen/uf_obj.h"

#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace nx;

struct UF_CURVE_struct_s {
    int type;
    double data[15];
};

namespace {

const char TYPE_EXTRUDE[] = "EXTRUDE";
// A limit object is a trimming face to the feature readers.
const char ROLE_LIMIT[] = " Face  from TRIM";
const size_t HEAD = 5;  // data values before the rules

double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void cross3(const double a[3], const double b[3], double c[3])
{
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

bool is_curve(const Object *o)
{
    return o->type == UF_line_type || o->type == UF_circle_type;
}

// The curves a rule's input gives: itself for a curve, a sketch feature's
// curves for a sketch.
int rule_outputs(Part *p, int rule_type, Object *in, std::vector<Object *> *out)
{
    if (rule_type == UF_SC_CURVE_DUMB_CURVES) {
        if (!is_curve(in))
            return NX_ERR_WRONG_TYPE;
        out->push_back(in);
        return 0;
    }
    if (rule_type != UF_SC_CURVE_FEATURE_CURVES)
        return NX_ERR_NOT_SUPPORTED;
    auto f = p->features.find(in->index);
    if (in->type != UF_feature_type || f == p->features.end() || f->second.type != "SKETCH")
        return NX_ERR_WRONG_TYPE;
    for (Object *m : live_members(p, list_of(in)->members))
        if (m->type == UF_sketch_type)
            for (Object *g : live_members(p, list_of(m)->members))
                if (is_curve(g))
                    out->push_back(g);
    return 0;
}

// The loop of a profile of lines as its corners (kernel lengths), or
// empty when it is not one closed loop of lines in order.
std::vector<double> line_loop(Part *p, const std::vector<Object *> &curves)
{
    std::vector<double> corners;
    double k = kernel_per_unit(p);
    for (size_t i = 0; i < curves.size(); i++) {
        const Object *c = curves[i];
        const Object *next = curves[(i + 1) % curves.size()];
        if (c->type != UF_line_type || next->type != UF_line_type)
            return {};
        double gap = 0;
        for (int j = 0; j < 3; j++)
            gap += (c->d[3 + j] - next->d[j]) * (c->d[3 + j] - next->d[j]);
        if (std::sqrt(gap) > 1e-9 * (1 + std::fabs(c->d[3]) + std::fabs(c->d[4]) + std::fabs(c->d[5])))
            return {};
        for (int j = 0; j < 3; j++)
            corners.push_back(c->d[j] * k);
    }
    return corners.size() >= 9 ? corners : std::vector<double>{};
}

// A closed loop of corners moved out by `by` (kernel lengths; inward when
// negative) in its plane with normal `n`, corners mitred; collinear
// corners stay collinear. False when the loop folds.
bool offset_loop(const std::vector<double> &corners, const double n[3], double by, std::vector<double> *out)
{
    size_t m = corners.size() / 3;
    // Orientation: the loop's area vector along n is positive when it runs
    // anticlockwise about n; outward is then edge x n.
    double area[3] = {0, 0, 0};
    for (size_t i = 0; i < m; i++) {
        double c[3];
        cross3(&corners[3 * i], &corners[3 * ((i + 1) % m)], c);
        for (int j = 0; j < 3; j++)
            area[j] += c[j];
    }
    double turn = dot3(area, n) > 0 ? 1 : -1;
    out->assign(corners.size(), 0);
    for (size_t i = 0; i < m; i++) {
        const double *prev = &corners[3 * ((i + m - 1) % m)], *at = &corners[3 * i],
                     *next = &corners[3 * ((i + 1) % m)];
        double e1[3], e2[3], o1[3], o2[3];
        for (int j = 0; j < 3; j++) {
            e1[j] = at[j] - prev[j];
            e2[j] = next[j] - at[j];
        }
        double l1 = std::sqrt(dot3(e1, e1)), l2 = std::sqrt(dot3(e2, e2));
        if (!(l1 > 0) || !(l2 > 0))
            return false;
        cross3(e1, n, o1);
        cross3(e2, n, o2);
        for (int j = 0; j < 3; j++) {
            o1[j] *= turn / l1;
            o2[j] *= turn / l2;
        }
        // The mitre: along o1 + o2, long enough to keep both sides `by` away.
        double s[3] = {o1[0] + o2[0], o1[1] + o2[1], o1[2] + o2[2]};
        double c = dot3(s, o1);
        if (!(c > 1e-9))
            return false;
        for (int j = 0; j < 3; j++)
            (*out)[3 * i + j] = at[j] + s[j] * by / c;
    }
    // A loop offset inward past its width turns round.
    double after[3] = {0, 0, 0};
    for (size_t i = 0; i < m; i++) {
        double c[3];
        cross3(&(*out)[3 * i], &(*out)[3 * ((i + 1) % m)], c);
        for (int j = 0; j < 3; j++)
            after[j] += c[j];
    }
    return dot3(after, area) > 0;
}

// Lines through corners into a profile (the profile deletes them).
int add_loop(const std::vector<double> &corners, Profile &profile)
{
    size_t m = corners.size() / 3;
    for (size_t i = 0; i < m; i++) {
        KF_curve_piece_t piece;
        double dir[3];
        for (int j = 0; j < 3; j++) {
            piece.start[j] = corners[3 * i + j];
            piece.end[j] = corners[3 * ((i + 1) % m) + j];
            dir[j] = piece.end[j] - piece.start[j];
        }
        int ifail = 0;
        CRLICU(piece.start, dir, &piece.curve, &ifail);
        if (ifail != 0)
            return kernel_status(ifail);
        profile.pieces.push_back(piece);
    }
    return 0;
}

// The section grown or made a wall by its offsets (values in kernel
// lengths): a loop of lines only.
int offset_profile(Part *p, const std::vector<Object *> &curves, int type, double start, double end,
                   const double direction[3], Profile &out)
{
    std::vector<double> corners = line_loop(p, curves);
    if (corners.empty())
        return NX_ERR_NOT_SUPPORTED;
    double inner = start, outer = end;
    if (type == UF_MODL_MSWP_OFFSET_SYMMETRIC)
        inner = -end;
    std::vector<double> a, b;
    if (type == UF_MODL_MSWP_OFFSET_SINGLE) {
        if (!offset_loop(corners, direction, end, &a))
            return NX_ERR_BAD_GEOMETRY;
        return add_loop(a, out);
    }
    if (!(outer > inner))
        return NX_ERR_BAD_GEOMETRY;
    if (!offset_loop(corners, direction, outer, &a) || !offset_loop(corners, direction, inner, &b))
        return NX_ERR_BAD_GEOMETRY;
    int status = add_loop(a, out);
    return status != 0 ? status : add_loop(b, out);
}

double unit_or_zero(const double v[3], double u[3])
{
    double l = std::sqrt(dot3(v, v));
    for (int j = 0; j < 3; j++)
        u[j] = l > 0 ? v[j] / l : 0;
    return l;
}

// The kernel bodies of the extrusion (values: start, end, offsets (part
// units), taper (degrees)).
int extrude_bodies(Part *p, const nx_test_extrude_t *x, const std::vector<Object *> &curves, const Profile &profile,
                   const double dir[3], const std::vector<double> &v, std::vector<int> *made)
{
    double k = kernel_per_unit(p);
    const KF_profile_t *use = nullptr;
    KF_profile_t kp = {(int)profile.pieces.size(), profile.pieces.data(), 0};
    Profile grown;
    use = &kp;
    KF_profile_t kg = {0, nullptr, 0};
    if (x->offset_type != UF_MODL_MSWP_OFFSET_NONE) {
        if (x->taper_type != UF_MODL_MSWP_TAPER_NONE && v[4] != 0)
            return NX_ERR_NOT_SUPPORTED;
        int status = offset_profile(p, curves, x->offset_type, v[2] * k, v[3] * k, dir, grown);
        if (status != 0)
            return status;
        kg = {(int)grown.pieces.size(), grown.pieces.data(), 0};
        use = &kg;
    }
    double taper = x->taper_type != UF_MODL_MSWP_TAPER_NONE ? v[4] * QX_PI / 180 : 0;
    int n = 0, *bodies = nullptr, status = 0;
    bool until[2] = {x->limit_types[0] == UF_MODL_MSWP_LIMIT_UNTIL_SELECTED,
                     x->limit_types[1] == UF_MODL_MSWP_LIMIT_UNTIL_SELECTED};
    if (until[0] || until[1]) {
        // Up to one face from a distance, or between two.
        if (taper != 0 || (until[0] && !until[1]))
            return NX_ERR_NOT_SUPPORTED;
        tag_t objects[2] = {x->limit_objects[0], x->limit_objects[1]};
        UF_MODL_SWEEP_TRIM_object_t trim;
        std::memset(&trim, 0, sizeof trim);
        trim.trim_objects = until[0] ? objects : objects + 1;
        trim.trim_count = until[0] ? 2 : 1;
        trim.sign = until[0] ? UF_MODL_TRIM_BETWEEN : UF_MODL_TRIM_UP_TO;
        status = trimmed_extrude(p, &trim, *use, dir, until[0] ? 0 : v[0] * k, &n, &bodies);
    } else {
        if (!(v[1] > v[0]))
            return NX_ERR_BAD_GEOMETRY;
        status = kernel_status(KF_extrude(use, dir, v[0] * k, v[1] * k, taper, &n, &bodies));
    }
    if (status == 0)
        made->assign(bodies, bodies + n);
    PK_MEMORY_free(bodies);
    return status;
}

int check_extrude(const nx_test_extrude_t *x, tag_t *feature)
{
    if (x == nullptr || feature == nullptr || x->n_rules < 1 || x->rules == nullptr || !finite_values(x->direction, 3))
        return NX_ERR_BAD_ARGUMENT;
    for (int i = 0; i < 2; i++)
        if (x->limit_types[i] < UF_MODL_MSWP_LIMIT_DISTANCE || x->limit_types[i] > UF_MODL_MSWP_LIMIT_THRU_ALL)
            return NX_ERR_BAD_ARGUMENT;
    if (x->offset_type < UF_MODL_MSWP_OFFSET_NONE || x->offset_type > UF_MODL_MSWP_OFFSET_SYMMETRIC ||
        x->taper_type < UF_MODL_MSWP_TAPER_NONE || x->taper_type > UF_MODL_MSWP_TAPER_FROM_SECTION ||
        x->sign < UF_NULLSIGN || x->sign > UF_UNSIGNED)
        return NX_ERR_BAD_ARGUMENT;
    for (int i = 0; i < x->n_rules; i++)
        if (x->rules[i].n_objects < 1 || x->rules[i].objects == nullptr)
            return NX_ERR_BAD_ARGUMENT;
    // The kernel stand-in extrudes to distances and selected objects only.
    for (int i = 0; i < 2; i++)
        if (x->limit_types[i] == UF_MODL_MSWP_LIMIT_UNTIL_NEXT || x->limit_types[i] == UF_MODL_MSWP_LIMIT_THRU_ALL)
            return NX_ERR_NOT_SUPPORTED;
    return 0;
}

// A parameter's text: given, or "0" where the feature's data has none.
const char *text_or_zero(const char *t, bool used)
{
    return used && t != nullptr ? t : "0";
}

// The EXTRUDE feature of a tag with its object and list.
int extrude_of(tag_t tag, Object **o, Feature **f)
{
    int status = typed_feature(tag, TYPE_EXTRUDE, 5, o, f);
    if (status == 0 && (*f)->data.size() < HEAD)
        return NX_ERR_WRONG_TYPE;
    return status;
}

// The member of a feature of a type (null: none).
Object *member_of(Object *feature, int type)
{
    for (Object *m : live_members(feature->part, list_of(feature)->members))
        if (m->type == type)
            return m;
    return nullptr;
}

// The EXTRUDE feature whose section or direction object is `o`.
Object *owner_of(Object *o)
{
    Part *p = o->part;
    for (auto &f : p->features) {
        if (f.second.type != TYPE_EXTRUDE)
            continue;
        auto list = p->object_lists.find(f.first);
        if (list != p->object_lists.end() && list->second.member_set.count(o->index) != 0)
            return object_at(p, f.first);
    }
    return nullptr;
}

// The rules of an extrude: per rule its type, inputs and outputs.
struct Rule {
    int type = 0;
    std::vector<Object *> inputs, outputs;
};
std::vector<Rule> rules_of(Object *o, const Feature &f)
{
    Part *p = o->part;
    std::vector<Rule> rules;
    const std::vector<uint32_t> &parents = list_of(o)->parents;
    // Counts the file holds as doubles: one that is negative or not a number
    // counts as none, one past any part as more than it has.
    auto count_of = [](double v) { return v >= 0 ? (size_t)std::fmin(v, 1e15) : 0; };
    size_t at = 0, n = f.data.size() > 4 ? count_of(f.data[4]) : 0;
    const bool rules_only = HEAD + 2 * n < f.data.size() && f.data[HEAD + 2 * n] != 0;
    for (size_t r = 0; r < n && HEAD + 2 * r + 1 < f.data.size(); r++) {
        Rule rule;
        // A type the file holds beyond an int is no rule type.
        const double type = f.data[HEAD + 2 * r];
        rule.type = type >= INT_MIN && type <= INT_MAX ? (int)type : 0;
        size_t count = count_of(f.data[HEAD + 2 * r + 1]);
        for (size_t i = 0; i < count && at < parents.size(); i++, at++) {
            Object *in = object_at(p, parents[at]);
            if (!in->alive)
                continue;
            rule.inputs.push_back(in);
            if (!rules_only)
                rule_outputs(p, rule.type, in, &rule.outputs);
        }
        rules.push_back(rule);
    }
    return rules;
}

void put_text(UF_MODL_mswp_string_data_t *out, Part *p, const Feature &f, size_t at)
{
    char *t = parameter_text(p, f.params[at], 1);
    std::snprintf(out->string, sizeof out->string, "%s", t != nullptr ? t : "0");
    std::free(t);
    out->expression_tag = object_at(p, f.params[at])->tag;
}

// A curve's ends (part units).
void curve_ends(const Object *c, double start[3], double end[3])
{
    if (c->type == UF_line_type) {
        std::memcpy(start, c->d, 3 * sizeof(double));
        std::memcpy(end, c->d + 3, 3 * sizeof(double));
        return;
    }
    const double *m = c->matrix->d, r = c->d[5];
    for (int i = 0; i < 3; i++) {
        start[i] = c->d[2 + i] + r * (std::cos(c->d[0]) * m[i] + std::sin(c->d[0]) * m[3 + i]);
        end[i] = c->d[2 + i] + r * (std::cos(c->d[1]) * m[i] + std::sin(c->d[1]) * m[3 + i]);
    }
}

}  // namespace

extern "C" int nx_test_create_extrude(const nx_test_extrude_t *x, tag_t *feature)
{
    NX_ENTER_PART("nx_test_create_extrude", p);
    int status = check_extrude(x, feature);
    if (status != 0)
        return status;
    *feature = NULL_TAG;
    double dir[3];
    if (!(unit_or_zero(x->direction, dir) > 0))
        return NX_ERR_BAD_GEOMETRY;
    // The section: every rule's inputs and the curves they give.
    std::vector<Parent> parents;
    std::vector<Object *> curves;
    for (int r = 0; r < x->n_rules; r++)
        for (int i = 0; i < x->rules[r].n_objects; i++) {
            Object *o;
            if ((status = live_object(x->rules[r].objects[i], &o)) != 0)
                return status;
            if (o->part != p)
                return NX_ERR_WRONG_TYPE;
            if ((status = rule_outputs(p, x->rules[r].rule_type, o, &curves)) != 0)
                return status;
            parents.push_back({o, ROLE_SECTION});
        }
    std::vector<tag_t> curve_tags;
    for (Object *c : curves)
        curve_tags.push_back(c->tag);
    Profile profile;
    if (curve_tags.empty())
        return NX_ERR_BAD_GEOMETRY;
    if ((status = profile_of(p, curve_tags.data(), (int)curve_tags.size(), profile)) != 0)
        return status;
    for (int i = 0; i < 2; i++) {
        if (x->limit_types[i] != UF_MODL_MSWP_LIMIT_UNTIL_SELECTED)
            continue;
        Object *o;
        if ((status = live_object(x->limit_objects[i], &o)) != 0)
            return status;
        if (o->part != p)
            return NX_ERR_WRONG_TYPE;
        double point[3], normal[3];
        if ((status = cutting_plane(o, point, normal)) != 0)
            return status;
        parents.push_back({o, ROLE_LIMIT});
    }
    bool distance[2] = {x->limit_types[0] == UF_MODL_MSWP_LIMIT_DISTANCE,
                        x->limit_types[1] == UF_MODL_MSWP_LIMIT_DISTANCE};
    bool offsets = x->offset_type != UF_MODL_MSWP_OFFSET_NONE, taper = x->taper_type != UF_MODL_MSWP_TAPER_NONE;
    std::vector<const char *> texts = {
        text_or_zero(x->limits[0], distance[0]), text_or_zero(x->limits[1], distance[1]),
        text_or_zero(x->offsets[0], offsets && x->offset_type == UF_MODL_MSWP_OFFSET_TWO_SIDED),
        text_or_zero(x->offsets[1], offsets), text_or_zero(x->taper, taper)};
    std::vector<uint32_t> params;
    std::vector<double> values;
    if ((status = make_parameters(p, texts, &params, &values)) != 0)
        return status;
    std::vector<int> made;
    status = extrude_bodies(p, x, curves, profile, dir, values, &made);
    if (status != 0) {
        drop_parameters(p, params);
        return status;
    }
    Placement place;
    std::memcpy(place.xdir, dir, sizeof dir);
    square_to(place.xdir, place.ydir);
    tag_t made_feature = NULL_TAG;
    status = finish_feature(p, x->sign, made, TYPE_EXTRUDE, "", params, &place, parents, &made_feature);
    if (status != 0)
        return status;
    Object *fo;
    Feature *f;
    feature_record(made_feature, &fo, &f);
    f->data = {(double)x->limit_types[0], (double)x->limit_types[1], (double)x->offset_type, (double)x->taper_type,
               (double)x->n_rules};
    for (int r = 0; r < x->n_rules; r++) {
        f->data.push_back(x->rules[r].rule_type);
        f->data.push_back(x->rules[r].n_objects);
    }
    if (x->rules_only)
        f->data.push_back(1);
    Shape section;
    section.type = UF_section_type;
    Shape direction;
    direction.type = UF_direction_type;
    direction.nd = 3;
    std::memcpy(direction.d, dir, sizeof dir);
    ObjectList &list = *list_of(fo);
    for (const Shape *s : {&section, &direction}) {
        Object *o = create_object(p, *s);
        if (o == nullptr)
            return NX_ERR_NO_MEMORY;
        list.members.push_back(o->index);
        add_list_member(p, fo->index, list, o->index);
    }
    *feature = made_feature;
    return 0;
}

extern "C" int UF_MODL_mswp_init_extrude_data(UF_MODL_mswp_extrude_p_t extrude)
{
    NX_ENTER_INIT("UF_MODL_mswp_init_extrude_data");
    if (extrude == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::memset(extrude, 0, sizeof *extrude);
    Part *p = work_part();
    std::snprintf(extrude->limits.start_limit.distance.string, UF_MODL_MSWP_MAX_EXP, "0");
    std::snprintf(extrude->limits.end_limit.distance.string, UF_MODL_MSWP_MAX_EXP, "%s",
                  p != nullptr && part_in_inches(p) ? "1" : "25");
    std::snprintf(extrude->offsets.start_offset.string, UF_MODL_MSWP_MAX_EXP, "0");
    std::snprintf(extrude->offsets.end_offset.string, UF_MODL_MSWP_MAX_EXP, "0");
    std::snprintf(extrude->taper.angle.string, UF_MODL_MSWP_MAX_EXP, "0");
    extrude->sign = UF_NULLSIGN;
    return 0;
}

extern "C" int UF_MODL_mswp_ask_extrude(tag_t feature, UF_MODL_mswp_extrude_p_t extrude)
{
    NX_ENTER_INIT("UF_MODL_mswp_ask_extrude");
    if (extrude == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    Feature *f;
    int status = extrude_of(feature, &o, &f);
    if (status != 0)
        return status;
    Part *p = o->part;
    Object *section = member_of(o, UF_section_type), *direction = member_of(o, UF_direction_type);
    extrude->section = section != nullptr ? section->tag : NULL_TAG;
    extrude->direction = direction != nullptr ? direction->tag : NULL_TAG;
    UF_MODL_mswp_limit_t *limits[2] = {&extrude->limits.start_limit, &extrude->limits.end_limit};
    // The selected objects follow the section's inputs among the parents.
    std::vector<Object *> selected;
    const std::vector<uint32_t> &parents = list_of(o)->parents;
    for (size_t i = 0; i < parents.size() && i < f->roles.size(); i++)
        if (f->roles[i] == ROLE_LIMIT && object_at(p, parents[i])->alive)
            selected.push_back(object_at(p, parents[i]));
    size_t next = 0;
    for (int i = 0; i < 2; i++) {
        limits[i]->limit_type = (int)f->data[i];
        put_text(&limits[i]->distance, p, *f, i);
        limits[i]->selected_object = NULL_TAG;
        if (limits[i]->limit_type == UF_MODL_MSWP_LIMIT_UNTIL_SELECTED && next < selected.size())
            limits[i]->selected_object = selected[next++]->tag;
    }
    extrude->offsets.offset_type = (int)f->data[2];
    put_text(&extrude->offsets.start_offset, p, *f, 2);
    put_text(&extrude->offsets.end_offset, p, *f, 3);
    extrude->taper.taper_type = (int)f->data[3];
    put_text(&extrude->taper.angle, p, *f, 4);
    extrude->sign = (UF_FEATURE_SIGN)f->sign;
    Object *body = feature_body(p, *f);
    extrude->target_body = f->sign != UF_NULLSIGN && body != nullptr ? body->tag : NULL_TAG;
    extrude->dist_tol = part_in_inches(p) ? 0.001 : 0.0254;
    extrude->chain_tol = extrude->dist_tol * 0.95;
    extrude->angle_tol = 0.5;
    return 0;
}

extern "C" int UF_SO_ask_direction_of_dirr(tag_t direction, double vector[3])
{
    NX_ENTER_INIT("UF_SO_ask_direction_of_dirr");
    if (vector == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = live_object(direction, &o);
    if (status != 0)
        return status;
    if (o->type != UF_direction_type || o->nd != 3)
        return NX_ERR_WRONG_TYPE;
    std::memcpy(vector, o->d, 3 * sizeof(double));
    return 0;
}

namespace {

// The live section of a tag and the rules of its feature.
int section_rules(tag_t section, std::vector<Rule> *rules)
{
    Object *o;
    int status = live_object(section, &o);
    if (status != 0)
        return status;
    Object *fo = o->type == UF_section_type ? owner_of(o) : nullptr;
    if (fo == nullptr)
        return NX_ERR_WRONG_TYPE;
    *rules = rules_of(fo, fo->part->features[fo->index]);
    return 0;
}

tag_t *tag_array(const std::vector<Object *> &objects, int *n)
{
    *n = (int)objects.size();
    if (objects.empty())
        return nullptr;
    tag_t *out = static_cast<tag_t *>(std::malloc(objects.size() * sizeof(tag_t)));
    if (out != nullptr)
        for (size_t i = 0; i < objects.size(); i++)
            out[i] = objects[i]->tag;
    return out;
}

}  // namespace

extern "C" int UF_MODL_ask_section(tag_t section, int *n_rules, UF_MODL_section_rule_t **sec_rules,
                                   tag_t *starting_object, double starting_point[3], double direction[3])
{
    NX_ENTER_INIT("UF_MODL_ask_section");
    if (n_rules == nullptr || sec_rules == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::vector<Rule> rules;
    int status = section_rules(section, &rules);
    if (status != 0)
        return status;
    *n_rules = 0;
    *sec_rules = nullptr;
    if (rules.empty())
        return 0;
    UF_MODL_section_rule_t *out =
        static_cast<UF_MODL_section_rule_t *>(std::calloc(rules.size(), sizeof(UF_MODL_section_rule_t)));
    if (out == nullptr)
        return NX_ERR_NO_MEMORY;
    double tol = work_part() != nullptr && part_in_inches(work_part()) ? 0.001 : 0.0254;
    bool ok = true;
    for (size_t r = 0; r < rules.size(); r++) {
        UF_MODL_section_rule_t &s = out[r];
        s.chaining_tolerance = tol * 0.95;
        s.distance_tolerance = tol;
        s.n_rules = 1;
        s.rule_types = static_cast<int *>(std::malloc(sizeof(int)));
        s.rules = static_cast<UF_SC_input_data_t *>(std::calloc(1, sizeof(UF_SC_input_data_t)));
        ok = ok && s.rule_types != nullptr && s.rules != nullptr;
        if (!ok)
            break;
        s.rule_types[0] = rules[r].type;
        if (rules[r].type == UF_SC_CURVE_DUMB_CURVES)
            s.rules->curve_dumb_input.curves = tag_array(rules[r].inputs, &s.rules->curve_dumb_input.num_curves);
        else
            s.rules->curve_feature_input.features =
                tag_array(rules[r].inputs, &s.rules->curve_feature_input.num_features);
        size_t n = rules[r].outputs.size();
        s.output_objects =
            n > 0 ? static_cast<UF_MODL_output_object_t *>(std::calloc(n, sizeof(UF_MODL_output_object_t))) : nullptr;
        ok = n == 0 || s.output_objects != nullptr;
        if (!ok)
            break;
        s.n_output_objects = (int)n;
        for (size_t i = 0; i < n; i++) {
            UF_MODL_output_object_t &x = s.output_objects[i];
            x.output_object = rules[r].outputs[i]->tag;
            curve_ends(rules[r].outputs[i], x.start_point, x.end_point);
            x.start_connected_object = i > 0 ? rules[r].outputs[i - 1]->tag : NULL_TAG;
            x.end_connected_object = i + 1 < n ? rules[r].outputs[i + 1]->tag : NULL_TAG;
        }
    }
    if (!ok) {
        for (size_t r = 0; r < rules.size(); r++)
            UF_MODL_free_section_data(&out[r]);
        std::free(out);
        return NX_ERR_NO_MEMORY;
    }
    // The section starts at its first output curve's start.
    const Object *first = rules[0].outputs.empty() ? nullptr : rules[0].outputs[0];
    if (starting_object != nullptr)
        *starting_object = first != nullptr ? first->tag : NULL_TAG;
    double start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
    if (first != nullptr)
        curve_ends(first, start, end);
    if (starting_point != nullptr)
        std::memcpy(starting_point, start, sizeof start);
    if (direction != nullptr) {
        double d[3] = {end[0] - start[0], end[1] - start[1], end[2] - start[2]};
        unit_or_zero(d, direction);
    }
    *n_rules = (int)rules.size();
    *sec_rules = out;
    return 0;
}

extern "C" int UF_MODL_free_section_data(UF_MODL_section_rule_t *rule)
{
    NX_ENTER("UF_MODL_free_section_data");
    if (rule == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    if (rule->rules != nullptr && rule->rule_types != nullptr)
        for (int i = 0; i < rule->n_rules; i++) {
            // As UF_MODL_ask_section fills them: the curves of a rule of
            // dumb curves, the features of a rule of any other type.
            if (rule->rule_types[i] == UF_SC_CURVE_DUMB_CURVES)
                std::free(rule->rules[i].curve_dumb_input.curves);
            else
                std::free(rule->rules[i].curve_feature_input.features);
        }
    std::free(rule->rules);
    std::free(rule->rule_types);
    std::free(rule->output_objects);
    rule->rules = nullptr;
    rule->rule_types = nullptr;
    rule->output_objects = nullptr;
    rule->n_rules = rule->n_output_objects = 0;
    return 0;
}

extern "C" int UF_MODL_ask_output_curves_from_section(tag_t section, int *n_curves, int **indices,
                                                      UF_CURVE_struct_p_t **curve_structs)
{
    NX_ENTER_INIT("UF_MODL_ask_output_curves_from_section");
    if (n_curves == nullptr || indices == nullptr || curve_structs == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::vector<Rule> rules;
    int status = section_rules(section, &rules);
    if (status != 0)
        return status;
    *n_curves = 0;
    *indices = nullptr;
    *curve_structs = nullptr;
    std::vector<Object *> curves;
    for (const Rule &r : rules)
        curves.insert(curves.end(), r.outputs.begin(), r.outputs.end());
    if (curves.empty())
        return 0;
    size_t n = curves.size();
    // The pointers and the structures they point to in one block.
    void *block = std::malloc(n * (sizeof(UF_CURVE_struct_p_t) + sizeof(UF_CURVE_struct_t)));
    int *index = static_cast<int *>(std::malloc(n * sizeof(int)));
    if (block == nullptr || index == nullptr) {
        std::free(block);
        std::free(index);
        return NX_ERR_NO_MEMORY;
    }
    UF_CURVE_struct_p_t *ptrs = static_cast<UF_CURVE_struct_p_t *>(block);
    UF_CURVE_struct_t *structs = reinterpret_cast<UF_CURVE_struct_t *>(ptrs + n);
    for (size_t i = 0; i < n; i++) {
        const Object *c = curves[i];
        UF_CURVE_struct_t &s = structs[i];
        std::memset(&s, 0, sizeof s);
        s.type = c->type;
        if (c->type == UF_line_type) {
            std::memcpy(s.data + 3, c->d, 6 * sizeof(double));
        } else {
            s.data[3] = c->d[0];
            s.data[4] = c->d[1];
            s.data[5] = c->d[5];
            std::memcpy(s.data + 6, c->d + 2, 3 * sizeof(double));
            std::memcpy(s.data + 9, c->matrix->d, 6 * sizeof(double));
        }
        ptrs[i] = &s;
        index[i] = (int)i;
    }
    *n_curves = (int)n;
    *indices = index;
    *curve_structs = ptrs;
    return 0;
}

extern "C" int UF_CURVE_ask_curve_struct_data(UF_CURVE_struct_p_t curve_struct, int *type, double **curve_data)
{
    NX_ENTER("UF_CURVE_ask_curve_struct_data");
    if (curve_struct == nullptr || type == nullptr || curve_data == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *curve_data = static_cast<double *>(std::malloc(sizeof curve_struct->data));
    if (*curve_data == nullptr)
        return NX_ERR_NO_MEMORY;
    std::memcpy(*curve_data, curve_struct->data, sizeof curve_struct->data);
    *type = curve_struct->type;
    return 0;
}
