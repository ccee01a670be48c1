// The edges of fillet and chamfer picks found by geometry among the faces
// of the step's local solid, read into scratch entries; the edges found
// read into the store, appended to the feature's edge list and chained.
#include "catia4_read/csg/edge_search.h"

#include "catia4_read/csg/csg_trace.h"
#include "catia4_read/csg/edge_picks.h"
#include "catia4_read/csg/face_services.h"
#include "catia4_read/csg/feature_edges.h"
#include "catia4_read/csg/fillet_stack.h"
#include "catia4_read/csg/scratch_faces.h"
#include "catia4_read/file/element_relations.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/surface_projection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {

// The tolerance is 0.01 divided by the units factor, so that it scales with the model: a factor of
// 10 gives 0.001.
double tolerance(void)
{
    const double units = effective_units_factor(translator_options.units_factor);
    return 0.01 / units;
}

double distance(const double *a, const double *b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The distance from X to its foot on the surface; false without one.
bool surface_distance(const double X[3], gco_data *entries, int surface, double *d)
{
    // The projection fills nine values, of which distance reads the first three, the foot itself.
    double foot[9], uv[2] = {0, 0};
    if (project_point_to_gco_surface(X, entries, surface, 1e-9, 0, 1, foot, uv) != 0)
        return false;
    *d = distance(X, foot);
    // A projection that reports success with a NaN or infinite foot counts as no foot.
    return std::isfinite(*d);
}

// Returns null for an id of 0 or less, an empty entry or an entry of another type. The id must lie
// within the entries, as there is no upper bound to test against.
const edge *edge_at(gco_data *entries, int id)
{
    if (id <= 0 || !entries[id].header || entries[id].header->entity_type != EDGE || !entries[id].entity)
        return nullptr;
    return static_cast<const edge *>(entries[id].entity);
}

// The CATIA curve element of an edge's curve (its he_id), or 0.
int curve_element(gco_data *entries, int edge_id)
{
    // The he_id ties a scratch entry to its CATIA element. It outlives the release of the scratch
    // area, which is why matches are handed on as curve elements and not as entries.
    const edge *e = edge_at(entries, edge_id);
    if (!e || e->curvid <= 0 || !entries[e->curvid].header)
        return 0;
    return entries[e->curvid].he_id > 0 ? entries[e->curvid].he_id : 0;
}

bool contains(const std::vector<int> &v, int k)
{
    return std::find(v.begin(), v.end(), k) != v.end();
}

// Null with *count 0 stands both for an empty list and for no memory. Otherwise the caller frees
// the array.
int *heap_copy(const std::vector<int> &v, int *count)
{
    *count = 0;
    if (v.empty())
        return nullptr;
    int *out = static_cast<int *>(malloc(sizeof(int) * v.size()));
    if (!out)
        return nullptr;
    memcpy(out, v.data(), sizeof(int) * v.size());
    *count = int(v.size());
    return out;
}

void trace_side(const char *head, int index, const pick_side &s)
{
    if (index < 0)
        progress_debug("%s type %3d pos %3d prim %6d nface %3d\n", head, s.type, s.pos, s.prim, s.nface);
    else
        progress_debug("%s %d type %3d pos %3d prim %6d nface %3d\n", head, index, s.type, s.pos, s.prim, s.nface);
    progress_debug("Debug: Faces ");
    for (int k = 0; k < s.nface; ++k)
        progress_continue("%6d ", s.faces[k]);
    progress_continue("\n");
}

void trace_pick(const pick_rec &p)
{
    if (!debug21())
        return;
    trace_side("<DEBUG>: Face 1", -1, p.side1);
    trace_side("<DEBUG>: Face 2", -1, p.side2);
    for (int k = 0; k < p.ntrim; ++k)
        trace_side("<DEBUG>: Trim", k + 1, p.trims[k]);
}

// Two side faces read: their surface entries and elements, extents.
struct side_pair {
    // Extents hold the low and high value of axis a at 2a and 2a + 1. x1 and x2 mean something
    // only while ok1 and ok2 are true.
    int s1 = 0, s2 = 0, e1 = 0, e2 = 0;
    double x1[6], x2[6];
    bool ok1 = false, ok2 = false;
};

// Declared ahead because read_pair needs it before its definition.
int surface_element(int face);

// One step's search: its scratch area, local faces and the extents of
// every face asked for, each read once.
struct search {
    int model = 0, kind = 0;
    gco_block *store = nullptr;
    // Borrowed, and it has to be set before read is called; box_of and candidates work without it.
    scratch_faces *area = nullptr;
    std::vector<int> local;
    // Keyed by element, with the status of the reading beside the box, so a failed reading is
    // remembered too and not tried again.
    std::unordered_map<int, std::pair<int, std::array<double, 6>>> extents;
    double t = 0.01;

    // The face (or surface) element read into the area: its record (null
    // for a surface) and surface entry.
    face *read(int element, int *surface, int *status)
    {
        return read_scratch_face_cat(model, element, store, area->ids, &area->position, surface, status);
    }
    // The element's extents; false when they cannot be read.
    bool box_of(int element, double out[6])
    {
        auto it = extents.find(element);
        if (it == extents.end()) {
            std::array<double, 6> x;
            // Values that the reading leaves unset stay NaN and turn the status into a failure in
            // the loop below.
            x.fill(std::numeric_limits<double>::quiet_NaN());
            int st = 0;
            get_face_extents_cat(element, x.data(), &st);
            for (double v : x)
                if (!std::isfinite(v))
                    st = st != 0 ? st : -1;
            it = extents.emplace(element, std::make_pair(st, x)).first;
        }
        // The box is copied out even on failure and may then hold NaN, so the result has to be
        // tested before it is used.
        memcpy(out, it->second.second.data(), sizeof(double) * 6);
        return it->second.first == 0;
    }
    // Reads the faces f1 and f2 of a pick's sides; e1 and e2 are their
    // supporting surfaces (the element itself when it is no face).
    void read_pair(int f1, int f2, side_pair *p, int *status)
    {
        const face *F1 = read(f1, &p->s1, status);
        const face *F2 = read(f2, &p->s2, status);
        // A null record means the element was a surface, which then stands for itself.
        p->e1 = F1 ? surface_element(f1) : f1;
        p->e2 = F2 ? surface_element(f2) : f2;
        p->ok1 = box_of(f1, p->x1);
        p->ok2 = box_of(f2, p->x2);
    }
};

bool crosses(const double x[6], const double box[6])
{
    for (int a = 0; a < 3; ++a) {
        const double lo = x[2 * a], hi = x[2 * a + 1], BL = box[2 * a], BH = box[2 * a + 1];
        // The intervals must overlap on each axis, strictly: a face from 0 to 5 does not cross a
        // box from 5 to 8. Callers therefore widen the box by the tolerance, and with 4.99 as its
        // low end the same face is found.
        if (!((BL < lo && lo < BH) || (BL < hi && hi < BH) || (lo < BL && BH < hi)))
            return false;
    }
    return true;
}

int surface_element(int face)
{
    int surface = 0, type = 0, st = 0;
    get_cat_face_surface(0, face, &surface, &type, &st);
    // 0 when the face gives no surface.
    return st == 0 ? surface : 0;
}

std::vector<int> candidates(search &s, const double box[6], int e1, int e2)
{
    std::vector<int> out;
    for (int f : s.local) {
        double x[6];
        // Faces without readable extents are left out.
        if (s.box_of(f, x) && crosses(x, box))
            out.push_back(f);
    }
    if (out.empty())
        return out;
    if (debug21()) {
        progress_debug("<DEBUG>: surface for face 1 %d\n", e1);
        progress_debug("<DEBUG>: surface for face 2 %d\n", e2);
        progress_debug("<DEBUG>: Nfaces %d\n", int(out.size()));
    }
    // With this variable set, faces on one of the two supporting surfaces are preferred; when
    // there are none, the list by box is used as it is.
    if (getenv("QX_USE_UNDERLYING_SURFACE")) {
        std::vector<int> on;
        for (int f : out) {
            const int surface = surface_element(f);
            if (debug21())
                progress_debug("<DEBUG>: surface for face %d %d %d\n", f, surface, e1);
            if (surface == e1 || surface == e2)
                on.push_back(f);
        }
        if (!on.empty())
            return on;
    }
    if (debug21()) {
        progress_debug("<DEBUG>: local solide\n");
        for (size_t i = 0; i < out.size(); ++i) {
            // The trace names a face by its position in the local solid, counted from 1.
            const size_t at = size_t(std::find(s.local.begin(), s.local.end(), out[i]) - s.local.begin());
            progress_debug("<DEBUG>: %d *FAC%d\n", int(i), int(at) + 1);
        }
    }
    return out;
}

// The GCO curve entry of a curve element, through the area's id map.
int curve_entry(const search &s, int element)
{
    const cat_id_map *ids = s.area->ids;
    // -1 without a map or for an element outside it; callers take results above 0 alone as
    // entries.
    return ids && element > 0 && element < cat_id_bound(ids) ? cat_id_of(ids, element) : -1;
}

// The edges of the face's domains, domain by domain.
std::vector<std::vector<int>> domains_of(const face *f)
{
    std::vector<std::vector<int>> out;
    // edgeptr is one flat list over the domains: with 4 and 3 edges the first domain takes 0-3 and
    // the second 4-6. Keeping them apart matters because match_pick follows its trim runs within
    // one domain.
    int at = 0;
    for (int d = 0; d < f->ndom; ++d) {
        std::vector<int> edges;
        for (int k = 0; k < f->nedges[d]; ++k)
            edges.push_back(f->edgeptr[at + k]);
        at += f->nedges[d];
        out.push_back(edges);
    }
    return out;
}

// For each pair of side faces this takes the local faces near where both lie and collects the
// curves of their edges that lie on both side surfaces. With trims, an edge must also be bounded
// by them or continue a run that is. The result holds curve elements without duplicates.
std::vector<int> match_pick(search &s, const pick_rec &pick, int *status)
{
    std::vector<int> result;
    trace_pick(pick);
    *status = 0;
    if (s.local.empty()) {
        progress_error("<Error>: Failed to get faces for local solid\n");
        return result;
    }
    gco_data *entries = nullptr;
    const double t = s.t;
    // Remembers an edge that fits both sides but failed the trims: a first one with curve 57
    // leaves 57, a second turns it into -57. The positive value serves as the fallback at the end.
    int single = 0;
    bool stop = false;
    for (int i = 0; i < pick.side1.nface && !stop; ++i)
        for (int j = 0; j < pick.side2.nface && !stop; ++j) {
            // A failure left by an earlier reading ends the search over the remaining pairs, and
            // the curves found so far are returned.
            if (*status != 0) {
                stop = true;
                break;
            }
            side_pair sp;
            s.read_pair(pick.side1.faces[i], pick.side2.faces[j], &sp, status);
            const int s1 = sp.s1, s2 = sp.s2, e1 = sp.e1, e2 = sp.e2;
            const double *x1 = sp.x1, *x2 = sp.x2;
            const bool ok1 = sp.ok1, ok2 = sp.ok2;
            double box[6];
            if (ok1 && ok2) {
                for (int a = 0; a < 3; ++a) {
                    // The box is the overlap of the two extents, widened by t. For faces at 0 to
                    // 10 and 10 to 20 on an axis and t = 0.01 it runs from 9.99 to 10.01, so faces
                    // that just touch still have a box around their seam.
                    box[2 * a] = std::max(x1[2 * a], x2[2 * a]) - t;
                    box[2 * a + 1] = std::min(x1[2 * a + 1], x2[2 * a + 1]) + t;
                }
            } else if (ok1 || ok2) {
                progress_warning(ok1 ? "<WARNING>: Failed to get volume for face 2\n"
                                     : "<WARNING>: Failed to get volume for face 1\n");
                // With one readable box the search falls back on that face's whole extent.
                const double *x = ok1 ? x1 : x2;
                for (int a = 0; a < 3; ++a) {
                    box[2 * a] = x[2 * a] - t;
                    box[2 * a + 1] = x[2 * a + 1] + t;
                }
            } else {
                progress_error("<ERROR>: Failed to get volumes\n");
                stop = true;
                break;
            }
            std::vector<int> trims;
            for (int k = 0; k < pick.ntrim; ++k) {
                // A trim's failure goes to a local status and does not end the search. Its surface
                // is then 0, which classify_edge_trims_gco skips, but the slot still counts in the
                // number of trims.
                int ts = 0, st = 0;
                if (pick.trims[k].nface > 0)
                    s.read(pick.trims[k].faces[0], &ts, &st);
                trims.push_back(ts);
            }
            int accepted = 0;
            for (int pass = 0; pass < 2; ++pass) {
                // The second pass runs when the overlap gave no edge, this time with the union of
                // the boxes: -0.01 to 20.01 in the case of 0 to 10 and 10 to 20.
                if (pass == 1) {
                    if (accepted > 0)
                        break;
                    progress_debug("<DEBUG>: Minimal volumn search failed\n");
                    // The union needs both boxes; with one the box stays.
                    if (ok1 && ok2)
                        for (int a = 0; a < 3; ++a) {
                            box[2 * a] = std::min(x1[2 * a], x2[2 * a]) - t;
                            box[2 * a + 1] = std::max(x1[2 * a + 1], x2[2 * a + 1]) + t;
                        }
                }
                // Reset for each pass, so what remains after the loops comes from the last pass
                // run.
                single = 0;
                for (int c : candidates(s, box, e1, e2)) {
                    if (debug21())
                        progress_debug("<DEBUG>: Read face %d %d\n", c, s.area->position);
                    int sc = 0;
                    face *C = s.read(c, &sc, status);
                    if (*status != 0 || !C)
                        continue;
                    // Taken from the store again after the reading, so that the lookups below use
                    // its current table.
                    entries = s.store->gco_data;
                    for (const std::vector<int> &domain : domains_of(C)) {
                        // state is 0 outside a trim run and holds the classification that opened
                        // the run inside one; cut is the length of result at that opening. Both
                        // start afresh in each domain.
                        int state = 0;
                        size_t cut = 0;
                        for (int E : domain) {
                            if (E <= 0)
                                continue;
                            const int k = curve_element(entries, E);
                            // An edge whose curve stands for no element
                            // cannot be read again: it is no pick's edge.
                            if (k <= 0 || contains(result, k))
                                continue;
                            // Equal he_ids mean that the candidate lies on the side's own surface,
                            // so its edges need no geometric test there.
                            const bool on1 = (sc > 0 && s1 > 0 && entries[sc].he_id == entries[s1].he_id) ||
                                             edge_lies_on_surface_gco(E, s1, t, entries);
                            const bool on2 = (sc > 0 && s2 > 0 && entries[sc].he_id == entries[s2].he_id) ||
                                             edge_lies_on_surface_gco(E, s2, t, entries);
                            if (!on1 || !on2)
                                continue;
                            single = single == 0 ? k : -single;
                            if (trims.empty()) {
                                // Undoes the sign above, so that an accepted edge never leaves a
                                // positive value for the fallback.
                                single = -single;
                                result.push_back(k);
                                ++accepted;
                                continue;
                            }
                            const int curve = edge_at(entries, E)->curvid;
                            const int F = classify_edge_trims_gco(curve, int(trims.size()), trims.data(), t, entries);
                            // An edge that the trims do not decide can still count while a run is
                            // open.
                            if (F != 0 || state != 0) {
                                int T = 0;
                                // The last accepted curve is held as an element and is turned back
                                // into its entry through the id map.
                                const int last = result.empty() ? -1 : curve_entry(s, result.back());
                                // The argument order follows the run. After -1 the run leaves its
                                // trim at the curve's end, so the end of the last curve must meet
                                // the new one; after -2 it is followed backwards, and the end of
                                // the new curve must meet the last.
                                if (state == -1 && last > 0)
                                    T = curves_meet_tangent_gco(last, curve, t, entries);
                                else if (state == -2 && last > 0)
                                    T = curves_meet_tangent_gco(curve, last, t, entries);
                                if (F != 0 || T != 0) {
                                    single = -single;
                                    ++accepted;
                                    // Noted before the push, so that cutting back also removes the
                                    // edge that opened the run.
                                    if (F < 0 && state == 0)
                                        cut = result.size();
                                    result.push_back(k);
                                }
                            }
                            // The first edge that touches a trim opens the run and the next one
                            // closes it. Classifications -1, 0, -2 give the states -1, -1, 0, and
                            // the middle edge is taken if it joins the first.
                            if (F < 0 && state == 0)
                                state = F;
                            else if (F < 0 && state < 0)
                                state = 0;
                        }
                        // With an even number of trims a run still open at the end of the domain
                        // did not reach its second trim, so its edges are taken back: opened at
                        // length 3 and grown to 5, result returns to 3.
                        if (state < 0 && trims.size() % 2 == 0)
                            result.resize(cut);
                    }
                }
            }
            if (debug21())
                progress_debug("<DEBUG>: Found %d edges\n", accepted);
        }
    // When the trims turned down the edge that fits both sides, that edge is better than none.
    if (single > 0 && result.empty()) {
        progress_debug("<DEBUG>: only found one edge but failed on trimming\n");
        result.push_back(single);
    }
    return result;
}

// Looks for edges that join curves the feature already has. Unlike match_pick, it does not test
// the edges against the side surfaces or the trims; the candidate box and the meeting of the ends
// decide.
std::vector<int> fill_gaps(search &s, const pick_rec &pick, const feature_info *info, int *status)
{
    std::vector<int> result;
    trace_pick(pick);
    *status = 0;
    if (s.local.empty() || !info)
        return result;
    const double t = s.t;
    for (int i = 0; i < pick.side1.nface; ++i)
        for (int j = 0; j < pick.side2.nface; ++j) {
            side_pair sp;
            s.read_pair(pick.side1.faces[i], pick.side2.faces[j], &sp, status);
            const int e1 = sp.e1, e2 = sp.e2;
            const double *x1 = sp.x1, *x2 = sp.x2;
            const bool ok1 = sp.ok1, ok2 = sp.ok2;
            double box[6];
            // A pair without a readable box is passed over and the next pair is tried.
            if (!ok1 && !ok2)
                continue;
            for (int a = 0; a < 3; ++a) {
                // A missing box is replaced by the other one, so that the union below comes down
                // to the box that is known.
                const double lo1 = ok1 ? x1[2 * a] : x2[2 * a], lo2 = ok2 ? x2[2 * a] : x1[2 * a];
                const double hi1 = ok1 ? x1[2 * a + 1] : x2[2 * a + 1], hi2 = ok2 ? x2[2 * a + 1] : x1[2 * a + 1];
                box[2 * a] = std::min(lo1, lo2) - t;
                box[2 * a + 1] = std::max(hi1, hi2) + t;
            }
            for (int c : candidates(s, box, e1, e2)) {
                // A candidate that cannot be read is skipped through its own status and leaves the
                // caller's as it was.
                int sc = 0, st = 0;
                face *C = s.read(c, &sc, &st);
                if (st != 0 || !C)
                    continue;
                gco_data *entries = s.store->gco_data;
                for (const std::vector<int> &domain : domains_of(C))
                    for (int E : domain) {
                        const int k = E > 0 ? curve_element(entries, E) : 0;
                        if (k <= 0 || contains(result, k))
                            continue;
                        const int curve = edge_at(entries, E)->curvid;
                        bool after = false, before = false;
                        // First the end of the new curve must meet an edge of the feature, then
                        // the end of a feature edge must meet the new curve. The second search is
                        // skipped when the first finds nothing.
                        for (int n = 0; n < info->num_edges && !after; ++n) {
                            const edge *L = edge_at(entries, info->edge_ids[n]);
                            after = L && curves_meet_tangent_gco(curve, L->curvid, t, entries);
                        }
                        for (int n = 0; n < info->num_edges && after && !before; ++n) {
                            const edge *L = edge_at(entries, info->edge_ids[n]);
                            before = L && curves_meet_tangent_gco(L->curvid, curve, t, entries);
                        }
                        if (after && before)
                            result.push_back(k);
                    }
            }
        }
    return result;
}

std::vector<int> step_faces(int kind)
{
    int n = 0;
    int *faces = get_step_local_solid_faces(kind, &n);
    // A null list becomes an empty vector, and the heap array is released here once copied.
    std::vector<int> out(faces, faces + (faces ? n : 0));
    free(faces);
    return out;
}

// Reads the curve elements into the feature's edge list; the entries the
// list gains take the pick type.
void add_curves(int model, const std::vector<int> &curves, gco_block *store, int feature, int type,
                std::vector<int> &types, int *status)
{
    if (debug21()) {
        progress_debug("<FEAT> : Found %d edges ", int(curves.size()));
        for (size_t i = 0; i < curves.size(); ++i) {
            if (i > 0 && i % 8 == 0)
                progress_continue("\n");
            progress_continue("%d ", curves[i]);
        }
        progress_continue("\n");
    }
    for (int k : curves)
        add_feature_edge_curve_catia(model, k, store, feature, status);
    // Fetched after the curves are added, to see the list as it now stands. types runs parallel to
    // edge_ids and grows by what the list really gained, so a curve that added no entry shifts
    // nothing.
    const feature_info *info = feature_edges_info(store, feature);
    const int now = info ? info->num_edges : 0;
    while (int(types.size()) < now)
        types.push_back(type);
}

void copy_side(pick_side *to, const pick_side &from)
{
    // to must own its faces or hold null, and must not be the same side as from, whose array is
    // read after this.
    free(to->faces);
    *to = from;
    // A copy of its own is needed because both records free their faces separately.
    to->faces = nullptr;
    if (from.nface > 0) {
        to->faces = static_cast<int *>(malloc(sizeof(int) * size_t(from.nface)));
        if (to->faces)
            memcpy(to->faces, from.faces, sizeof(int) * size_t(from.nface));
        else
            to->nface = 0;
    }
}

// Removes the automatic picks' edges whose ends meet no other edge's.
void drop_single_auto_picks(gco_block *store, feature_info *info, std::vector<int> &types, double t, int *status)
{
    // types must have an entry for each edge of the list; the caller resizes it before the call.
    const int n = info->num_edges;
    std::vector<std::array<double, 6>> ends(static_cast<size_t>(n));
    std::vector<bool> evaluated(static_cast<size_t>(n), false);
    gco_data *entries = store->gco_data;
    // The ends are evaluated for the whole list first, so that an edge can also be compared with
    // those behind it. P holds the start in 0-2 and the end in 3-5.
    for (int i = 0; i < n; ++i) {
        const edge *e = edge_at(entries, info->edge_ids[i]);
        const double params[2] = {0, 1};
        double P[6];
        const int rc = e ? eval_gco_curve(entries, e->curvid, 2, params, 1, P) : -1;
        if (rc == 0) {
            memcpy(ends[size_t(i)].data(), P, sizeof P);
            evaluated[size_t(i)] = true;
        }
    }
    bool marked = false;
    for (int i = 0; i < n; ++i) {
        const edge *e = edge_at(entries, info->edge_ids[i]);
        const double params[2] = {0, 1};
        double P[6] = {0, 0, 0, 0, 0, 0};
        *status = e ? eval_gco_curve(entries, e->curvid, 2, params, 1, P) : -1;
        if (debug21())
            progress_info("Info: Edge %d %d endpoints\n%g %g %g %g %g %g\n", i, e ? e->curvid : 0, P[0], P[1], P[2],
                          P[3], P[4], P[5]);
        // Edges of primary picks are not removed, but they still count as neighbours of the
        // automatic ones.
        if (types[size_t(i)] != PICK_TYPE_AUTOMATIC)
            continue;
        bool matched = false;
        // One shared end is enough, in whichever direction the curves run. An edge whose own ends
        // cannot be evaluated matches nothing and is marked as well.
        for (int j = 0; j < n && !matched; ++j) {
            if (j == i || !evaluated[size_t(j)] || *status != 0)
                continue;
            const double *Q = ends[size_t(j)].data();
            matched =
                distance(P, Q) < t || distance(P, Q + 3) < t || distance(P + 3, Q) < t || distance(P + 3, Q + 3) < t;
            if (matched && debug21())
                progress_info("Info: Matched with %d\n", j);
        }
        if (!matched) {
            progress_info("\n");
            progress_info("Info: Removing edge %d\n", i);
            // The negative type is the mark by which the loop at the end leaves the edge out.
            types[size_t(i)] = -3;
            marked = true;
        }
    }
    // With the variable set the marks have no effect and the list stays whole.
    if (!marked || getenv("QX_DONT_DELETE_SINGLE_AUTO_PICKS"))
        return;
    int kept = 0;
    // Compacts in place, which works because kept never passes i. types is not compacted along
    // with it and no longer matches the list by index afterwards.
    for (int i = 0; i < n; ++i)
        if (types[size_t(i)] > 0)
            info->edge_ids[kept++] = info->edge_ids[i];
    info->num_edges = kept;
}
}  // namespace

// Tells how an edge stands to the trims: 1 when they bound it, -1 or -2 when its start or its end
// alone lies on one, -3 when it lies wholly on one of two, and 0 when they decide nothing or the
// curve cannot be evaluated.
int classify_edge_trims_gco(int curve, int n, const int *trims, double t, gco_data *entries)
{
    const double params[3] = {0, 0.5, 1};
    double P[9];
    if (eval_gco_curve(entries, curve, 3, params, 1, P) != 0)
        return 0;
    const double *S = P, *M = P + 3, *E = P + 6;
    int r = 0, near = 0;
    // A result of 1 is final and ends the loop; a negative one may still be completed by the next
    // trim.
    for (int k = 0; k < n && r <= 0; ++k) {
        if (trims[k] < 1)
            continue;
        double d0 = 0, d1 = 0;
        // A point with no foot on the trim is away from it.
        if (!surface_distance(S, entries, trims[k], &d0))
            d0 = std::numeric_limits<double>::infinity();
        if (!surface_distance(E, entries, trims[k], &d1))
            d1 = std::numeric_limits<double>::infinity();
        if (d0 >= t && d1 >= t) {
            // For a trim the edge does not reach, near records the end that is closer to it, in
            // the same -1 and -2 as r.
            near = d0 < d1 ? -1 : -2;
        } else if (d0 < t && d1 < t) {
            double dm = 0;
            // Both ends on the trim but the middle away from it: the edge leaves the trim and
            // returns, so it is bounded at both ends.
            if (!surface_distance(M, entries, trims[k], &dm) || dm > t)
                r = 1;
            else if (n == 2)
                r = -3;
        } else if (d0 < t) {
            // The start lies on this trim. If an earlier trim already held the end, both ends are
            // bounded and the result is 1.
            r = r == -2 || r == -3 ? 1 : -1;
        } else {
            r = r == -1 || r == -3 ? 1 : -2;
        }
    }
    // The end that touches one trim is also the closer one to the other, so the edge leads away
    // from the stretch between them. Starting on the first with distances 3 and 8 to the second
    // gives -1 and -1, hence 0; with 10 and 5 near is -2 and -1 stands.
    if (r < 0 && r == near)
        r = 0;
    // With a single trim there is no second one to wait for, so touching it is enough.
    if (r < 0 && n == 1)
        r = 1;
    return r;
}

// Tests the end of a, at parameter 1, against both ends of b. The order of the arguments therefore
// matters, and callers swap them to test the other direction.
int curves_meet_tangent_gco(int a, int b, double t, gco_data *entries)
{
    const double one = 1, ends[2] = {0, 1};
    double A[3], B[6];
    if (eval_gco_curve(entries, a, 1, &one, 1, A) != 0 || eval_gco_curve(entries, b, 2, ends, 1, B) != 0)
        return 0;
    int at = -1;
    if (distance(A, B) <= t)
        at = 0;
    else if (distance(A, B + 3) <= t)
        at = 1;
    else
        return 0;
    if (debug21())
        progress_debug("<FEAT> : Curves meet ");
    const char *limit_text = getenv("QX_CHECK_CURVES_ARE_TANGENTIAL");
    // Without the variable it is enough that the curves meet; tangency is not looked at.
    if (!limit_text) {
        if (debug21())
            progress_continue("\n");
        return 1;
    }
    char *end = nullptr;
    double limit = strtod(limit_text, &end);
    // Text that does not start with a number gives the limit 0.1.
    if (end == limit_text)
        limit = 0.1;
    double da[6], db[6];
    // The derivative of b is taken at the end where the curves met.
    const double pb = at == 0 ? 0 : 1;
    if (eval_gco_curve_deriv(entries, a, 1, &one, 1, da) != 0 || eval_gco_curve_deriv(entries, b, 1, &pb, 1, db) != 0)
        return 0;
    const double la = std::sqrt(da[3] * da[3] + da[4] * da[4] + da[5] * da[5]);
    const double lb = std::sqrt(db[3] * db[3] + db[4] * db[4] + db[5] * db[5]);
    // The cosine of the angle between the tangents, from the derivative in elements 3-5. A tangent
    // of length 0 gives 0, hence an offset of 1.
    const double d = la > 0 && lb > 0 ? (da[3] * db[3] + da[4] * db[4] + da[5] * db[5]) / (la * lb) : 0;
    // The inner absolute value ignores direction, since b may run either way. At 10 degrees the
    // offset is about 0.015 and passes a limit of 0.1; at 30 degrees it is about 0.134 and fails.
    const double off = std::fabs(1 - std::fabs(d));
    if (off < limit) {
        if (debug21())
            progress_continue("and are tangential %g < %g\n", off, limit);
        return 1;
    }
    if (debug21())
        progress_continue("but are not tangential %g > %g\n", off, limit);
    return 0;
}

int *find_box_candidate_faces(int model, int nlocal, const int *local, const double box[6], int e1, int e2, int *count,
                              int *status)
{
    // No store or scratch area is set, because choosing by box needs nothing but the extents of
    // the local faces.
    search s;
    s.model = model;
    s.local.assign(local, local + (local && nlocal > 0 ? nlocal : 0));
    (void)status;
    return heap_copy(candidates(s, box, e1, e2), count);
}

int *match_picked_edges_cat(int model, int kind, const pick_rec *pick, cat_id_map *ids, gco_block *store, int *count,
                            int *status, scratch_faces *area, const int *local, int nlocal)
{
    *count = 0;
    scratch_faces own = {nullptr, 0};
    search s;
    s.model = model;
    s.kind = kind;
    s.store = store;
    s.t = tolerance();
    // Without an area from the caller one is opened here and released before the return. An area
    // handed in stays open, so that several picks can share the faces read into it.
    if (!area) {
        if (open_scratch_faces_cat(store, ids, &own) != 0) {
            *status = -1;
            return nullptr;
        }
        area = &own;
    }
    s.area = area;
    // A list from the caller replaces the faces of the step's local solid and must hold nlocal
    // elements.
    if (local)
        s.local.assign(local, local + nlocal);
    else
        s.local = step_faces(kind);
    const std::vector<int> found = pick ? match_pick(s, *pick, status) : std::vector<int>();
    if (area == &own)
        release_scratch_faces_cat(store, &own);
    // The curve elements remain usable after the release, as they do not refer to scratch entries.
    return heap_copy(found, count);
}

int *fill_edge_gaps_cat(int model, int kind, const pick_rec *pick, int feature, cat_id_map *ids, gco_block *store,
                        int *count, int *status, scratch_faces *area)
{
    *count = 0;
    scratch_faces own = {nullptr, 0};
    search s;
    s.model = model;
    s.kind = kind;
    s.store = store;
    s.t = tolerance();
    if (!area) {
        // Without a scratch area there is nothing to search; the result is null with *count 0.
        if (open_scratch_faces_cat(store, ids, &own) != 0)
            return nullptr;
        area = &own;
    }
    s.area = area;
    s.local = step_faces(kind);
    const std::vector<int> found =
        pick ? fill_gaps(s, *pick, feature_edges_info(store, feature), status) : std::vector<int>();
    // An area of the caller's is left open.
    if (area == &own)
        release_scratch_faces_cat(store, &own);
    return heap_copy(found, count);
}

void rd_feature_edges_catia(int model, int kind, int primitive, const fillet_stack *stack, cat_id_map *ids,
                            gco_block *store, int feature, int *status)
{
    *status = 0;
    if (!feature_edges_info(store, feature)) {
        progress_error("ERROR  : gco id %d is no fillet or chamfer - no edges read\n", feature);
        *status = -1;
        return;
    }
    // Functional edges of variant 6 are admitted when the stack holds one edge whose value is 8.
    const bool admit6 = stack && stack->nedge == 1 && stack->edge && stack->edge[0] == 8;
    int n = 0;
    pick_rec **picks = read_edge_picks_cat(primitive, admit6 ? 1 : 0, &n, status);
    if (admit6 && n >= 3 && picks[0] && picks[1] && picks[2]) {
        // The third record gives the face that the first two lack: its side 2 becomes side 1 of
        // both. It stands for no edge of its own, so it is freed and its slot cleared, and the
        // loops below skip null slots.
        copy_side(&picks[0]->side1, picks[2]->side2);
        copy_side(&picks[1]->side1, picks[2]->side2);
        free_pick_rec(picks[2]);
        picks[2] = nullptr;
    }
    // A failed reading of the picks gives the feature no edges, even if some records were made.
    if (n <= 0 || *status != 0) {
        free_edge_picks(picks, n);
        return;
    }
    // Every pick of the step is resolved in one scratch area (each face read
    // once); the curves are read into the store after its release, since
    // they go to the count where the scratch entries lie.
    search s;
    s.model = model;
    s.kind = kind;
    s.store = store;
    s.t = tolerance();
    scratch_faces area = {nullptr, 0};
    if (open_scratch_faces_cat(store, ids, &area) != 0) {
        progress_error("ERROR  : no memory to search the edges of %d\n", primitive);
        free_edge_picks(picks, n);
        *status = -1;
        return;
    }
    s.area = &area;
    s.local = step_faces(kind);
    // Indexed like picks, so that a result can be matched to its record once the scratch area is
    // gone.
    std::vector<std::vector<int>> found(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        if (picks[i])
            found[size_t(i)] = match_pick(s, *picks[i], status);
    release_scratch_faces_cat(store, &area);

    std::vector<int> types;
    std::vector<bool> failed(static_cast<size_t>(n), false);
    bool any_failed = false;
    for (int i = 0; i < n; ++i) {
        if (!picks[i])
            continue;
        if (found[size_t(i)].empty()) {
            // The record is kept, since the gap filling below needs its side faces.
            failed[size_t(i)] = any_failed = true;
            continue;
        }
        add_curves(model, found[size_t(i)], store, feature, picks[i]->pick_type, types, status);
        // Freed as soon as its edges are in the list; the cleared slot keeps the final
        // free_edge_picks from freeing it again.
        free_pick_rec(picks[i]);
        picks[i] = nullptr;
    }
    feature_info *info = feature_edges_info(store, feature);
    if (any_failed) {
        // Gap filling joins on to edges already in the list, so with none there is nothing to
        // start from.
        if (info->num_edges == 0) {
            *status = -10;
        } else {
            progress_warning("Warning: Failed to read full curve list on first attempt to fill gaps\n");
            for (int i = 0; i < n; ++i) {
                // Primary picks without an edge are not filled and remain failed.
                if (!picks[i] || !failed[size_t(i)] || picks[i]->pick_type != PICK_TYPE_AUTOMATIC)
                    continue;
                // Each pick gets a scratch area of its own, because add_curves writes to the store
                // between two picks and the area has to be released before that.
                scratch_faces gaps = {nullptr, 0};
                if (open_scratch_faces_cat(store, ids, &gaps) != 0)
                    break;
                s.area = &gaps;
                // Drops the extents kept from the matching, so that they are read again for this
                // pick.
                s.extents.clear();
                const std::vector<int> more = fill_gaps(s, *picks[i], info, status);
                release_scratch_faces_cat(store, &gaps);
                if (more.empty())
                    continue;
                add_curves(model, more, store, feature, picks[i]->pick_type, types, status);
                // The list has grown, so the next pick can also join on to the edges just added.
                info = feature_edges_info(store, feature);
                failed[size_t(i)] = false;
            }
        }
        any_failed = false;
        for (int i = 0; i < n; ++i) {
            // Worked out again after the filling, so that the message appears for picks still
            // without an edge.
            any_failed = any_failed || (picks[i] && failed[size_t(i)]);
            free_pick_rec(picks[i]);
            picks[i] = nullptr;
        }
        if (any_failed)
            progress_error("ERROR  : Failed to read full curve list\n");
    }
    info = feature_edges_info(store, feature);
    // Edges that no pick accounts for count as primary, which keeps drop_single_auto_picks from
    // removing them.
    types.resize(size_t(info->num_edges), PICK_TYPE_PRIMARY);
    if (info->num_edges > 0)
        drop_single_auto_picks(store, info, types, s.t, status);
    // Tested again because the removal may have emptied the list. Chaining comes last, so that it
    // works on the final edges.
    if (info->num_edges > 0)
        chain_feature_edges_gco(store, feature, status);
    // n counts the picks, including a third record used up above, and one pick may give several
    // edges, so a difference is reported and not treated as a failure.
    if (info->num_edges != n)
        progress_warning("Warning: Different number of edge curves obtained to expected\n");
    // The records are gone by now and their slots null, so this releases the array.
    free_edge_picks(picks, n);
}
