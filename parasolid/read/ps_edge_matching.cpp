// Kernel edges of a new face matched to store edges.
#include "parasolid/read/ps_edge_matching.h"

#include "frame/log/progress_buffer.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/records/rec_topology.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "parasolid/attributes/ps_attributes.h"
#include "parasolid/read/ps_edge_reader.h"
#include "parasolid/read/ps_read_store.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Finds, for the edges of a kernel face, the matching edges of a store face and attaches
// attributes to them. match_ps_face_edges reads the kernel edges into a scratch block, compares
// start, middle and end points of their curves with those of the store face, and falls back to the
// vertices with a wider tolerance. Scratch ids and store ids are separate numberings, so each id
// is valid just with its own entry array. Attributes are attached after all edges have been
// compared, the face's first.
bool qxl_debug()
{
    return std::getenv("QXL_DEBUG") != nullptr;
}

double gap(const double *a, const double *b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

int entry_type(const gco_data *entries, int id)
{
    // An entry without a header gives 0, so that callers can compare types without testing for it.
    return entries[id].header != nullptr ? entries[id].header->entity_type : 0;
}

// The failure line of a curve's evaluation (with `what` naming the edge).
void say_curve_failed(const gco_data *entries, int curve, int code, const char *what)
{
    progress_error("Error '%d' from eval_gco_curve for %s%d (type %d)", code, what, curve, entry_type(entries, curve));
    // The form is read just for a pcurve entry, because the record's layout depends on the entity
    // type.
    if (entry_type(entries, curve) == PCURVE) {
        const pcurve *p = static_cast<const pcurve *>(entries[curve].entity);
        progress_continue(" pcurve type %d", p != nullptr ? p->form : 0);
    }
    progress_continue("\n");
    if (entry_type(entries, curve) == PCURVE)
        print_pcurve(static_cast<const pcurve *>(entries[curve].entity));
}

// The curve's points at the normalised parameters given; the failure line
// (with `what` naming the edge) on failure.
int curve_points(gco_data *entries, int curve, int n, const double *u, double *out, const char *what)
{
    // The parameters are normalised, 0 for the start and 1 for the end, so curves of different
    // kinds can be compared at the same places.
    int code = eval_gco_curve(entries, curve, n, u, 1, out);
    if (code == 0)
        return 0;
    say_curve_failed(entries, curve, code, what);
    return -1;
}

// The points of the curve of use j (edge e) of a face, its failure line
// naming the use; the name is put together only when the evaluation fails,
// as nearly none does.
int use_curve_points(gco_data *entries, int e, int j, int curve, int n, const double *u, double *out)
{
    int code = eval_gco_curve(entries, curve, n, u, 1, out);
    if (code == 0)
        return 0;
    char what[64];
    std::snprintf(what, sizeof what, "edge %d, %d curve ", e, j);
    say_curve_failed(entries, curve, code, what);
    return -1;
}

// The record of a curve entry, printed by its kind.
void print_scratch_curve(const gco_data *entries, int id)
{
    const void *r = entries[id].entity;
    switch (entry_type(entries, id)) {
    case CONIC:
        print_conic(static_cast<const conic *>(r));
        break;
    case STRING:
        print_string(static_cast<const string *>(r));
        break;
    case PCURVE:
        print_pcurve(static_cast<const pcurve *>(r));
        break;
    default:
        break;
    }
}

// The edge ids of the face's uses, in domain order.
std::vector<int> face_edge_uses(gco_data *entries, int face_id)
{
    std::vector<int> uses;
    const face *f = static_cast<const face *>(entries[face_id].entity);
    // A face entry without a record yields no uses, and so no match.
    if (f == nullptr)
        return uses;
    // Ids are taken over unchecked, so that a position in this list stays the position of the use;
    // the callers skip those that are no edges.
    int n = face_entry_count(f);
    for (int j = 0; j < n; j++)
        uses.push_back(f->edgeptr[j]);
    return uses;
}

// The points of a face's edge curves at the start, middle and end: every
// kernel edge of the face is compared with every use, and the store does not
// change while they are matched. A failed evaluation is not kept, so that
// its error line comes for each comparison as before.
struct use_points {
    // False until the curve has been evaluated successfully once.
    bool known;
    // Three points in a row: start at 0, middle at 3, end at 6.
    double s[9];
};

int match_edge_by_curve_points_kept(gco_data *entries, int face_id, gco_data *scratch, int curve_id,
                                    std::vector<use_points> *kept, bool debug, int *edge_id);

}  // namespace

// Single comparison without kept points: the store curves are evaluated afresh on each call.
int match_edge_by_curve_points(gco_data *entries, int face_id, gco_data *scratch, int curve_id, int *edge_id)
{
    return match_edge_by_curve_points_kept(entries, face_id, scratch, curve_id, nullptr, qxl_debug(), edge_id);
}

namespace {

// Compares one scratch curve with all uses of the face and returns the best match in edge_id.
// Agreement of ends and middle outranks agreement of the ends alone. With kept given, the store
// curves' points are evaluated once and reused for the face's further kernel edges; it must belong
// to the same face throughout.
int match_edge_by_curve_points_kept(gco_data *entries, int face_id, gco_data *scratch, int curve_id,
                                    std::vector<use_points> *kept, bool debug, int *edge_id)
{
    *edge_id = -1;
    double u[3] = {0, 0.5, 1}, S[9];
    if (curve_points(scratch, curve_id, 3, u, S, "Curve ") != 0)
        return -1;
    const double *M = S + 3, *E = S + 6;
    if (debug) {
        progress_info("<DIAGS> - curve %d to match, (type %d)\n", curve_id, entry_type(scratch, curve_id));
        progress_info("<DIAGS> - start/End pt %f %f %f  %f %f %f\n", S[0], S[1], S[2], E[0], E[1], E[2]);
        progress_info("<DIAGS> - Middle pt %f %f %f\n", M[0], M[1], M[2]);
    }
    // The tolerance is in model units and a tenth of the one used for vertices: a units factor of
    // 0.001 gives 2.54 here and 25.4 there.
    double tol = 0.00254 / translator_options.units_factor;
    std::vector<int> uses = face_edge_uses(entries, face_id);
    // The first call for a face finds the list empty and sizes it, one slot a use, with nothing
    // known yet.
    if (kept != nullptr && kept->size() != uses.size())
        kept->assign(uses.size(), use_points{false, {}});
    for (size_t j = 0; j < uses.size(); j++) {
        int e = uses[j];
        // A skipped use keeps its slot in kept, since both lists are indexed by j.
        if (e <= 0 || entries[e].entity == nullptr || entry_type(entries, e) != EDGE)
            continue;
        int curve = static_cast<const edge *>(entries[e].entity)->curvid;
        double here[9];
        // Points go straight into the kept slot when there is one, otherwise into the local array.
        double *s = kept != nullptr ? (*kept)[j].s : here;
        if (kept == nullptr || !(*kept)[j].known) {
            // A use whose curve fails is passed over and the others can still match.
            if (use_curve_points(entries, e, static_cast<int>(j), curve, 3, u, s) != 0)
                continue;
            if (kept != nullptr)
                (*kept)[j].known = true;
        }
        const double *m = s + 3, *en = s + 6;
        // The middle needs no second test for a reversed curve, as parameter 0.5 is the same from
        // either end. It tells apart edges with common ends, such as the two halves of a circle.
        bool middle = gap(M, m) < tol;
        // The store edge may run against the kernel edge, so the ends are tried both ways round.
        bool ends = (gap(S, s) < tol && gap(E, en) < tol) || (gap(S, en) < tol && gap(E, s) < tol);
        if (debug) {
            progress_info("<DIAGS> - checking edge %d, id %d, curve %d (type %d)\n", static_cast<int>(j), e, curve,
                          entry_type(entries, curve));
            progress_info("<DIAGS> - distm = %f\n", gap(M, m));
            if (!ends)
                progress_info("<DIAGS> - dists = %f, diste = %f, distsv = %f, distev = %f\n", gap(S, s), gap(E, en),
                              gap(S, en), gap(E, s));
        }
        // The search goes on after a full match, so a later full match replaces it. A match by
        // ends alone is taken just while nothing is found: if use 0 fits by ends and use 2 by ends
        // and middle, use 2 is returned.
        if (ends && middle) {
            *edge_id = e;
            if (debug)
                progress_info(" Matching edge (ends + mid) %d, gco id %d, he_id = %d\n", static_cast<int>(j), e,
                              entries[e].he_id);
        } else if (ends && *edge_id == -1) {
            *edge_id = e;
            if (debug)
                progress_info(" Matching edge (ends only) %d, gco id %d, he_id = %d\n", static_cast<int>(j), e,
                              entries[e].he_id);
        }
    }
    return *edge_id >= 0 ? 0 : -1;
}

}  // namespace

// The second, looser comparison: the scratch edge's vertices against the ends of the store curves,
// with no look at the middle. The first use that fits is returned, so where several edges share
// both ends their order in the face decides.
int match_edge_by_vertices(gco_data *entries, int face_id, gco_data *scratch, int scratch_edge, int *edge_id)
{
    *edge_id = -1;
    const bool debug = qxl_debug();
    const edge *se = static_cast<const edge *>(scratch[scratch_edge].entity);
    // A negative vertex id means that the edge has no such vertex to compare, and it would be no
    // valid index below.
    if (se == nullptr || se->vertid[0] < 0 || se->vertid[1] < 0)
        return -1;
    // Vertex positions are used here instead of curve ends, which helps where the curve read does
    // not reach the vertices closely.
    const double *V1 = static_cast<const vertex *>(scratch[se->vertid[0]].entity)->org;
    const double *V2 = static_cast<const vertex *>(scratch[se->vertid[1]].entity)->org;
    if (debug) {
        progress_info("<DIAGS> - curve %d to match, (type %d)\n", se->curvid, entry_type(scratch, se->curvid));
        progress_info("<DIAGS> - start/End pt %f %f %f  %f %f %f\n", V1[0], V1[1], V1[2], V2[0], V2[1], V2[2]);
    }
    double tol = 0.0254 / translator_options.units_factor, u[2] = {0, 1};
    std::vector<int> uses = face_edge_uses(entries, face_id);
    for (size_t j = 0; j < uses.size(); j++) {
        int e = uses[j];
        if (e <= 0 || entries[e].entity == nullptr || entry_type(entries, e) != EDGE)
            continue;
        int curve = static_cast<const edge *>(entries[e].entity)->curvid;
        double s[6];
        if (use_curve_points(entries, e, static_cast<int>(j), curve, 2, u, s) != 0)
            continue;
        if ((gap(V1, s) < tol && gap(V2, s + 3) < tol) || (gap(V1, s + 3) < tol && gap(V2, s) < tol)) {
            *edge_id = e;
            if (debug)
                progress_info(" Matching edge %d, gco id %d, he_id = %d\n", static_cast<int>(j), e, entries[e].he_id);
            return 0;
        }
        if (debug)
            progress_info("<DIAGS> - dists = %f, diste = %f, distsv = %f, distev = %f\n", gap(V1, s), gap(V2, s + 3),
                          gap(V1, s + 3), gap(V2, s));
    }
    return -1;
}

// Works in two rounds: first a store id is found for the kernel edges, then the attributes are
// attached. A failure to list the edges still attaches the face's own attributes before returning.
void match_ps_face_edges(gco_data *entries, int face_id, int face_tag)
{
    // The debug switch is read once a face, not at every edge and use.
    const bool debug = qxl_debug();
    int list = 0, count = 0, ifail = 0, klass = KI_class_edge, ignored = 0;
    IDCOEN(&face_tag, &klass, &list, &count, &ifail);
    if (ifail != 0) {
        progress_error("ERROR : %d in idcoen call for edges\n", ifail);
        flush_progress_file();
        attach_ps_attributes(entries, face_id, face_tag);
        return;
    }
    std::vector<int> tags(static_cast<size_t>(count));
    int start = 1;
    if (count > 0)
        GTTGLI(&list, &start, &count, tags.data(), &ifail);
    // The tags have been copied, so the list can go now, before the code of the read is tested.
    DELENT(&list, &ignored);
    if (ifail != 0) {
        progress_error("ERROR : %d from GTTGLI\n", ifail);
        attach_ps_attributes(entries, face_id, face_tag);
        return;
    }
    if (debug)
        progress_info("INFO : %d edges found for face %d\n", count, face_tag);
    // The kernel edges are read into a block of their own, which leaves the store unchanged while
    // its edges are being compared; the kept points depend on that.
    gco_block scratch;
    init_gco_block(&scratch, -1);
    reserve_gco_entries(&scratch, 6 * count);
    // One index serves all edges of the face and is freed along with the block at the end.
    ps_read_index *index = create_ps_read_index();
    // Runs parallel to tags. Starting from -1 means that an edge whose read fails or that is not
    // matched is skipped in the second round.
    std::vector<int> gco_edge_ids(static_cast<size_t>(count), -1);
    // Shared by all kernel edges of the face: with 4 kernel edges and 4 uses, 4 store curves are
    // evaluated instead of 16.
    std::vector<use_points> kept;
    for (int k = 0; k < count; k++) {
        int scratch_edge = -1;
        if (rd_edge_ps(tags[k], &scratch, index, &scratch_edge) != 0 || scratch_edge < 0) {
            progress_error("ERROR :%d determining edge curve %d\n", -1, tags[k]);
            // One unreadable edge does not stop the rest; its id stays -1.
            continue;
        }
        const edge *se = static_cast<const edge *>(scratch.gco_data[scratch_edge].entity);
        if (debug) {
            progress_info("INFO : edge curve (vgco id %d) created, num_ents created = %d\n", scratch_edge,
                          scratch.num_ents);
            progress_info("INFO :     PS edge tag = %d\n", tags[k]);
            progress_info("INFO :     edge %d, vgco id %d, curve vgco id = %d\n", k, scratch_edge, se->curvid);
            progress_info("INFO :     vert1 = %d, vert2 = %d\n", se->vertid[0], se->vertid[1]);
        }
        // Without matching no store edge is known: the scratch ids are no
        // store ids, so the edge gets no attributes.
        if (translator_options.no_match)
            continue;
        int found = -1;
        // This comparison comes first because its tolerance is narrower and it looks at the
        // middle; the vertices are tried when it finds nothing.
        if (match_edge_by_curve_points_kept(entries, face_id, scratch.gco_data, se->curvid, &kept, debug, &found) !=
            0) {
            if (debug) {
                progress_info("INFO : unable to match edge %d, tag %d\n", k, tags[k]);
                print_scratch_curve(scratch.gco_data, se->curvid);
            }
            if (match_edge_by_vertices(entries, face_id, scratch.gco_data, scratch_edge, &found) != 0 && debug)
                progress_info("INFO : unable to match edge ends %d, tag %d\n", k, tags[k]);
        }
        // Still -1 when both comparisons failed, as each of them resets the id on entry.
        gco_edge_ids[k] = found;
    }
    // The face gets its attributes whether or not any of its edges was matched.
    attach_ps_attributes(entries, face_id, face_tag);
    for (int k = 0; k < count; k++) {
        int id = gco_edge_ids[k];
        if (id < 0)
            continue;
        if (debug) {
            progress_info("INFO : gco_edge_ids[%d] = %d he_id %d\n", k, id, entries[id].he_id);
            flush_progress_file();
        }
        // An entry with a negative he_id or without a header gets no attributes; it is reported
        // and the loop goes on.
        if (entries[id].he_id < 0 || entries[id].header == nullptr) {
            progress_info("INFO : No attributes added - edge_id %d he_id %d \n", k, id);
            flush_progress_file();
            continue;
        }
        if (entry_type(entries, id) != EDGE)
            progress_info("INFO : Gco id %d is not an edge type (type = %d)\n", id, entry_type(entries, id));
        // The store id and the kernel tag come from the same position k, which ties the attributes
        // to the edge they were matched with.
        attach_ps_attributes(entries, id, tags[k]);
    }
    // The scratch edges and their curves end here; what remains of them is the store ids found.
    free_ps_read_index(&index);
    free_gco_block(&scratch);
}
