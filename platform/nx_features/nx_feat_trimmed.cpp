// Extrusions trimmed by objects: the profile is extruded far enough to pass
// through every trim plane across the whole profile, then split by each
// plane, keeping the side before it along the direction (up to an object)
// or the side between the two.
#include "platform/nx_core/nx_assem_model.h"
#include "platform/nx_bodies/nx_body.h"
#include "platform/nx_features/nx_feat.h"
#include "platform/nx_features/nx_feat_history.h"
#include "platform/nx_bodies/nx_face.h"
#include "platform/nx_ugopen/uf_modl_face.h"
#include "platform/nx_ugopen/uf_obj.h"

#include "platform/kernel_ki/ki_body_ops.h"
#include "platform/kernel_ki/ki_features.h"
#include "platform/kernel_ki/ki_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace nx {

const char ROLE_TRIM[] = "Trim Object";
const char ROLE_GUIDE[] = "Guide";

namespace {

double dot(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// How far the profile reaches from the start of its first piece (metres):
// every piece's ends, and the whole of each circle a piece lies on.
double profile_reach(const KF_profile_t &profile)
{
    const double *p0 = profile.pieces[0].start;
    double reach = 0;
    for (int i = 0; i < profile.n_pieces; i++) {
        const KF_curve_piece_t &c = profile.pieces[i];
        double d[3];
        for (int k = 0; k < 3; k++)
            d[k] = c.end[k] - p0[k];
        reach = std::fmax(reach, std::sqrt(dot(d, d)));
        int type = 0, ifail = 0;
        double point[3], d1[3], d2[3], reals[2] = {0, 0};
        OUTCUR(&c.curve, &type, point, d1, d2, reals, &ifail);
        if (ifail == 0 && type == KI_curve_circle) {
            for (int k = 0; k < 3; k++)
                d[k] = point[k] - p0[k];
            reach = std::fmax(reach, std::sqrt(dot(d, d)) + reals[0]);
        }
    }
    return reach;
}

void drop(const std::vector<int> &bodies)
{
    for (int b : bodies) {
        int ps = b, ifail = 0;
        DELENT(&ps, &ifail);
    }
}

// One trim plane (kernel lengths, unit normal) and where the line through
// the profile's first point meets it, with how far the meeting moves
// across the profile.
struct Cut {
    KF_cutter_t cutter;
    double cos_angle;  // normal . direction
    double at;         // along the direction from the profile's first point
    double spread;
};

// A curved face as a cut: a sheet of it, its normal at its point nearest
// to the profile's first point, and how far along the direction the face
// reaches (from its box).
int curved_cut(Object *o, const double p0[3], const double direction[3], double reach, Cut *c)
{
    int ps = 0;
    int status = face_entity(o->tag, &o, &ps);
    if (status != 0)
        return status;
    double k = kernel_per_unit(o->part), uv[2], foot[3];
    if ((status = face_closest_point(ps, p0, uv, foot)) != 0)
        return status;
    double at[3], u1[3], v1[3], u2[3], v2[3], normal[3], radii[2];
    if ((status = UF_MODL_ask_face_props(o->tag, uv, at, u1, v1, u2, v2, normal, radii)) != 0)
        return status;
    double box[6];
    if ((status = topol_box(o, box)) != 0)
        return status;
    // The box's corners along the direction from the profile's first point.
    double lo = 1e300, hi = -1e300;
    for (int m = 0; m < 8; m++) {
        double q[3];
        for (int j = 0; j < 3; j++)
            q[j] = box[(m >> j & 1) ? 3 + j : j] * k - p0[j];
        lo = std::fmin(lo, dot(q, direction));
        hi = std::fmax(hi, dot(q, direction));
    }
    for (int j = 0; j < 3; j++) {
        c->cutter.point[j] = foot[j];
        c->cutter.normal[j] = normal[j];
    }
    c->cos_angle = dot(normal, direction);
    if (std::fabs(c->cos_angle) < 1e-9)
        return NX_ERR_BAD_GEOMETRY;
    c->at = (lo + hi) / 2;
    c->spread = (hi - lo) / 2 + reach;
    return face_sheet(ps, &c->cutter.sheet);
}

}  // namespace

int trim_parents(Part *p, const UF_MODL_SWEEP_TRIM_object_t *trim, std::vector<Parent> *parents)
{
    if (trim->trim_count < 1 || trim->trim_objects == nullptr || trim->num_thru_bodies < 0 ||
        trim->sign < UF_MODL_TRIM_AS_GIVEN || trim->sign > UF_MODL_TRIM_BETWEEN)
        return NX_ERR_BAD_ARGUMENT;
    if (trim->trim_count > 2 || trim->num_thru_bodies > 0)
        return NX_ERR_NOT_SUPPORTED;
    if (trim->sign != UF_MODL_TRIM_AS_GIVEN && trim->sign != trim->trim_count)
        return NX_ERR_BAD_ARGUMENT;
    for (int i = 0; i < trim->trim_count; i++) {
        Object *o;
        int status = live_object(trim->trim_objects[i], &o);
        if (status != 0)
            return status;
        if (o->part != p)
            return NX_ERR_WRONG_TYPE;
        double point[3], normal[3];
        status = cutting_plane(o, point, normal);
        // A curved face cuts with a sheet of itself.
        if (status == NX_ERR_NOT_SUPPORTED && o->type == UF_solid_type && o->subtype == FACE_SUBTYPE)
            status = 0;
        if (status != 0)
            return status;
        parents->push_back({o, ROLE_TRIM});
    }
    return 0;
}

int trimmed_extrude(Part *p, const UF_MODL_SWEEP_TRIM_object_t *trim, const KF_profile_t &profile,
                    const double direction[3], double start, int *n_bodies, int **bodies)
{
    *n_bodies = 0;
    *bodies = nullptr;
    const double k = kernel_per_unit(p);
    const double *p0 = profile.pieces[0].start;
    const double reach = profile_reach(profile);
    std::vector<Cut> cuts;
    std::vector<int> sheets;  // made for curved faces, deleted at the end
    struct Sheets {
        std::vector<int> &tags;
        ~Sheets() { drop(tags); }
    } drop_sheets{sheets};
    for (int i = 0; i < trim->trim_count; i++) {
        Object *o;
        int status = live_object(trim->trim_objects[i], &o);
        Cut c;
        c.cutter.sheet = 0;
        if (status == 0)
            status = cutting_plane(o, c.cutter.point, c.cutter.normal);
        if (status == NX_ERR_NOT_SUPPORTED) {
            // Between two objects only planes: a curved face may leave
            // pieces on both sides of the other.
            if (trim->trim_count == 2)
                return NX_ERR_NOT_SUPPORTED;
            status = curved_cut(o, p0, direction, reach, &c);
            if (c.cutter.sheet != 0)
                sheets.push_back(c.cutter.sheet);
            if (status != 0)
                return status;
            cuts.push_back(c);
            continue;
        }
        if (status != 0)
            return status;
        for (double &v : c.cutter.point)
            v *= k;
        c.cos_angle = dot(c.cutter.normal, direction);
        // A plane along the direction is never reached.
        if (std::fabs(c.cos_angle) < 1e-9)
            return NX_ERR_BAD_GEOMETRY;
        double q[3];
        for (int j = 0; j < 3; j++)
            q[j] = c.cutter.point[j] - p0[j];
        c.at = dot(q, c.cutter.normal) / c.cos_angle;
        c.spread = reach * std::sqrt(std::fmax(0, 1 - c.cos_angle * c.cos_angle)) / std::fabs(c.cos_angle);
        cuts.push_back(c);
    }
    const double margin = std::fmax(reach, 1e-3);
    double from = start, to = 0;
    // keep[i]: the side of cut i kept, before it along the direction or
    // after it.
    std::vector<bool> before(cuts.size(), true);
    if (cuts.size() == 1) {
        if (!(cuts[0].at + cuts[0].spread > start))
            return NX_ERR_BAD_GEOMETRY;  // the object lies behind the start
        to = cuts[0].at + cuts[0].spread + margin;
    } else {
        size_t lo = cuts[0].at <= cuts[1].at ? 0 : 1, hi = 1 - lo;
        before[lo] = false;
        from = cuts[lo].at - cuts[lo].spread - margin;
        to = cuts[hi].at + cuts[hi].spread + margin;
    }
    int n = 0, *made = nullptr;
    int status = kernel_status(KF_extrude(&profile, direction, from, to, 0, &n, &made));
    if (status != 0)
        return status;
    std::vector<int> pieces(made, made + n);
    PK_MEMORY_free(made);
    for (size_t i = 0; i < cuts.size() && status == 0; i++) {
        // The normal along the direction: its back lies before the plane.
        int keep = (cuts[i].cos_angle > 0) == before[i] ? KF_keep_back : KF_keep_front;
        std::vector<int> next;
        for (int b : pieces) {
            int m = 0, *out = nullptr;
            if (status == 0)
                status = kernel_status(KF_split(b, &cuts[i].cutter, keep, &m, &out));
            if (status == 0)
                next.insert(next.end(), out, out + m);
            else
                next.push_back(b);
            PK_MEMORY_free(out);
        }
        pieces = next;
    }
    if (status == 0 && !sheets.empty()) {
        // Up to a curved face: only what starts at the profile; a face met
        // twice cuts off pieces beyond it.
        std::vector<int> kept, beyond;
        for (int b : pieces) {
            double box[6];
            if (PK_TOPOL_find_box(b, box) != 0) {
                status = NX_ERR_KERNEL_FAILED;
                break;
            }
            double lo = 1e300;
            for (int m = 0; m < 8; m++) {
                double q[3];
                for (int j = 0; j < 3; j++)
                    q[j] = box[(m >> j & 1) ? 3 + j : j] - p0[j];
                lo = std::fmin(lo, dot(q, direction));
            }
            (lo <= start + reach + 1e-7 ? kept : beyond).push_back(b);
        }
        if (status == 0) {
            drop(beyond);
            pieces = kept;
        }
    }
    if (status != 0 || pieces.empty()) {
        drop(pieces);
        return status != 0 ? status : (int)NX_ERR_BAD_GEOMETRY;
    }
    *bodies = static_cast<int *>(std::malloc(pieces.size() * sizeof(int)));
    if (*bodies == nullptr) {
        drop(pieces);
        return NX_ERR_NO_MEMORY;
    }
    std::copy(pieces.begin(), pieces.end(), *bodies);
    *n_bodies = (int)pieces.size();
    return 0;
}

}  // namespace nx

namespace nx {

std::vector<long long> face_parent_places(const Part *p, uint32_t slot, const Feature &f,
                                          std::vector<std::string> *roles)
{
    std::vector<long long> out;
    auto list = p->object_lists.find(slot);
    if (list == p->object_lists.end())
        return out;
    const std::vector<uint32_t> &parents = list->second.parents;
    for (size_t k = 0; k < parents.size() && k < f.roles.size(); k++) {
        const Object *o = object_at(p, parents[k]);
        if (!o->alive || o->pid != 0 || o->type != UF_solid_type || o->subtype != FACE_SUBTYPE ||
            placed_reference(p, slot, k))
            continue;
        auto link = p->body_links.find(o->index);
        if (link == p->body_links.end())
            continue;
        const Object *body = object_at(p, link->second.body);
        auto body_link = p->body_links.find(link->second.body);
        if (!body->alive || body->pid == 0 || body_link == p->body_links.end())
            continue;
        std::vector<int> faces = body_entities(body_link->second.ps, KI_class_face);
        auto at = std::find(faces.begin(), faces.end(), link->second.ps);
        if (at == faces.end())
            continue;
        out.push_back(body->pid);
        out.push_back(at - faces.begin());
        roles->push_back(f.roles[k]);
    }
    return out;
}

int restore_face_parents(Part *p, const std::vector<FaceParents> &features)
{
    // Every body is found by its persistent id before any face object is
    // made: a new object has none, and the search by id needs them in order.
    struct Found {
        Object *feature;
        Object *body;
        int face;
        const std::string *role;
    };
    std::vector<Found> found;
    for (const FaceParents &fp : features) {
        if (fp.places.size() != 2 * fp.roles.size())
            return -1;
        for (size_t i = 0; i < fp.roles.size(); i++) {
            Object *body = object_by_pid(p, fp.places[2 * i]);
            if (body == nullptr || body->type != UF_solid_type || body->subtype != 0)
                return -1;
            auto link = p->body_links.find(body->index);
            if (link == p->body_links.end())
                continue;  // a damaged body has no faces to name
            std::vector<int> faces = body_entities(link->second.ps, KI_class_face);
            if (fp.places[2 * i + 1] >= (long long)faces.size())
                return -1;
            found.push_back({fp.feature, body, faces[fp.places[2 * i + 1]], &fp.roles[i]});
        }
    }
    for (const Found &f : found) {
        Object *face = sub_object(f.body, f.face, FACE_SUBTYPE);
        if (face == nullptr)
            return -1;
        p->object_lists[f.feature->index].parents.push_back(face->index);
        p->features[f.feature->index].roles.push_back(*f.role);
    }
    return 0;
}

}  // namespace nx
