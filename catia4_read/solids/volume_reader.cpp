// RD_volume_CATIA: one CATIA V4 volume element read into a store solid.
#include "catia4_read/solids/volume_reader.h"

#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/solids/face_entity.h"
#include "catia4_read/solids/face_read_services.h"
#include "catia4_read/solids/face_reader.h"
#include "catia4_read/solids/face_sewing.h"
#include "catia4_read/solids/surface_check_points.h"
#include "brep/facets/solid_topology_check.h"
#include "catia4_read/solids/volume_shells.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_identity.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/read_pass.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psurface.h"
#include "gco/records/rec_topology.h"
#include "gco/records/record_vectors.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/curve_eval.h"
#include "geometry/entity_ops/psurface_repair.h"
#include "geometry/entity_ops/surface_eval.h"
#include "geometry/entity_ops/surface_projection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {
// Bounds the reference walk, so a chain that leads back to itself still ends. A walk that reaches
// the bound returns 0 with the first 50000 references.
enum { MAX_VOLUME_REFS = 50000 };

bool debug_at(int level)
{
    return translator_options.debug_level == level;
}

// High byte first, so the bytes 01 02 give 258. The caller checks that at + 1 lies inside the
// data.
int half_word(const unsigned char *b, size_t at)
{
    return (b[at] << 8) | b[at + 1];
}

// Each of the upper bytes is widened to unsigned before its shift; a plain byte promotes to int,
// and 128 or more shifted by 24 would not fit a signed 32-bit int.
uint32_t word32(const unsigned char *b, size_t at)
{
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

// Entry 0 is never taken as a record, so an id of 0 or -1 can be passed straight in. A true answer
// covers range, type and a non-null entity, which is what lets callers cast the entity without
// more tests.
bool live(const gco_data *entries, int ngco, int id, int type)
{
    return id > 0 && id < ngco && entries[id].header && entries[id].header->entity_type == type && entries[id].entity;
}

// The reference list of the volume: its face elements in order. 0, or
// the element error.
int volume_references(int jvol, std::vector<int> &refs)
{
    int previous = 0;
    for (int step = 0; step < MAX_VOLUME_REFS; ++step) {
        int next = 0, end = 0, ier = 0;
        // A previous reference of 0 asks for the first one; after that each answer is the key for
        // the next call.
        get_cat_next_ref(0, jvol, previous, &next, &end, &ier);
        if (ier != 0)
            return ier;
        if (end)
            return 0;
        refs.push_back(next);
        previous = next;
    }
    return 0;
}

// Drops the shells without faces, with their warning.
void drop_empty_shells(int jvol, volume_shell_table *t)
{
    // Compacts in place: kept never runs ahead of s, so no count is overwritten before it is read.
    // Counts 3, 0, 2 become 3, 2. Faces and senses need no move, because an empty shell owns no
    // positions in them.
    int kept = 0;
    for (int s = 0; s < t->nshells; ++s) {
        if (t->counts[s] == 0) {
            progress_warning("Warn: volume %d shell %d has 0 faces removing shell\n", jvol, s + 1);
            continue;
        }
        t->counts[kept++] = t->counts[s];
    }
    t->nshells = kept;
}

// The shell (index into counts) that holds face position p.
int shell_of(const volume_shell_table *t, int p)
{
    // end is the first position after shell s. With counts 3 and 2, position 3 is not below 3 but
    // is below 5, so it falls in shell 1. An empty shell leaves end unchanged and is never chosen.
    for (int s = 0, end = 0; s < t->nshells; ++s) {
        end += t->counts[s];
        if (p < end)
            return s;
    }
    return -1;
}

// The end of curve entry c nearest to X and the unit tangent there,
// pointing away from that end into the curve. 0 or -1.
int tangent_away(gco_data *entries, int c, const double X[3], double t[3])
{
    // Both parameter ends are evaluated with one derivative, six numbers per end: D[0..2] is the
    // point at 0 and D[3..5] its derivative, D[6..8] and D[9..11] the same at 1.
    const double ends[2] = {0.0, 1.0};
    double D[12];
    if (eval_gco_curve_deriv(entries, c, 2, ends, 1, D) != 0)
        return -1;
    double d0 = 0, d1 = 0;
    for (int k = 0; k < 3; ++k) {
        d0 += (D[k] - X[k]) * (D[k] - X[k]);
        d1 += (D[6 + k] - X[k]) * (D[6 + k] - X[k]);
    }
    // The derivative at parameter 1 points out of the curve, so it is negated there. For a line
    // from (0,0,0) to (2,0,0) and X at (2,0,0), d0 is 4 and d1 is 0, which gives (-1,0,0). On a
    // tie, as on a closed curve, the start is used.
    const double *at = d0 <= d1 ? D : D + 6;
    const double sign = d0 <= d1 ? 1.0 : -1.0;
    for (int k = 0; k < 3; ++k)
        t[k] = sign * at[3 + k];
    return util_normalise_vector(t) == 0 ? 0 : -1;
}

// Answers 0 for an entry that is no edge, so callers need only one test, an id not above 0, for
// both a bad edge and an edge without a curve.
int edge_curve(const gco_data *entries, int ngco, int e)
{
    if (!live(entries, ngco, e, EDGE))
        return 0;
    return static_cast<const edge *>(entries[e].entity)->curvid;
}

// Vertex at the start or end of entry k as the loop runs through it. A direction of 1 runs from
// vertid[0] to vertid[1], anything below 1 the other way, so the start of a reversed edge is
// vertid[1]. The -1 for a bad edge is turned away by live() in the callers.
int vertex_at(const gco_data *entries, int ngco, const face *f, int k, bool start)
{
    const int e = f->edgeptr[k];
    if (!live(entries, ngco, e, EDGE))
        return -1;
    const edge *ed = static_cast<const edge *>(entries[e].entity);
    return ((f->direction[k] < 1) == start) ? ed->vertid[1] : ed->vertid[0];
}

void set_item_type(gco_data *entries, int slot, int type)
{
    if (entries[slot].header)
        entries[slot].header->entity_type = type;
}

// Takes back everything the volume has put in the store from first on. The ids are forgotten while
// the entries are still in place, then the entries are freed, and only then does num_ents drop;
// after that no id map entry should be used for this item.
void give_up_item(gco_block *store, int first, cat_id_map *gco_ids)
{
    forget_item_ids(store->gco_data, first, store->num_ents, gco_ids);
    free_item_entries(store->gco_data, first, store->num_ents);
    store->num_ents = first;
    item_start = first;
}
}  // namespace

// Leaves the table zeroed, so a second call on it does nothing. RD_volume_CATIA relies on this
// when it clears a table that was never filled.
void free_volume_shell_table(volume_shell_table *t)
{
    free(t->counts);
    free(t->faces);
    free(t->senses);
    *t = volume_shell_table{0, 0, nullptr, nullptr, nullptr};
}

int decode_volume_shell_table(const unsigned char *b, size_t length, volume_shell_table *t)
{
    *t = volume_shell_table{0, 0, nullptr, nullptr, nullptr};
    if (length < 2)
        return -1;
    const int a = half_word(b, 0);
    // The counts must lie inside the data before they are summed; the sense bytes are checked
    // separately once the total is known.
    if (size_t(2 + 2 * a) > length)
        return -1;
    int total = 0;
    for (int s = 0; s < a; ++s)
        total += half_word(b, size_t(2 + 2 * s));
    // The sense bytes start on an 8-byte boundary after the counts. Three shells with counts 2, 1,
    // 4 use bytes 0 to 7, from is (4 / 4) * 8 + 8 = 16, and the seven senses need a length of at
    // least 23.
    const size_t from = size_t((a + 1) / 4) * 8 + 8;
    if (from + size_t(total) > length)
        return -1;
    // One spare element in each array, because calloc of zero elements may return null and an
    // empty table would then look like a memory failure.
    t->counts = static_cast<int32_t *>(calloc(size_t(a) + 1, sizeof(int32_t)));
    t->faces = static_cast<int32_t *>(calloc(size_t(total) + 1, sizeof(int32_t)));
    t->senses = static_cast<int32_t *>(calloc(size_t(total) + 1, sizeof(int32_t)));
    if (!t->counts || !t->faces || !t->senses) {
        free_volume_shell_table(t);
        return -1;
    }
    t->nshells = a;
    t->nfaces = total;
    for (int s = 0; s < a; ++s)
        t->counts[s] = half_word(b, size_t(2 + 2 * s));
    // The stored byte is turned into the two sense codes here, so the rest of the reader compares
    // with 1 and never sees the raw value.
    for (int f = 0; f < total; ++f)
        t->senses[f] = b[from + size_t(f)] != 0 ? 1 : 2;
    return 0;
}

void get_volume_shell_table(int, int jvol, volume_shell_table *t, int *ier)
{
    *t = volume_shell_table{0, 0, nullptr, nullptr, nullptr};
    int length = 0, status = 0;
    // Sub-record 2 is tried only when 59 is absent. A sub-record 59 that does not decode gives
    // error 2, with no second attempt.
    unsigned char *data = read_cat_sub_record(cat_record_of(jvol), 59, 1, &length, &status);
    if (!data)
        data = read_cat_sub_record(cat_record_of(jvol), 2, 1, &length, &status);
    if (!data) {
        *ier = 1;
        return;
    }
    const int rc = decode_volume_shell_table(data, size_t(length), t);
    free(data);
    if (rc != 0) {
        *ier = 2;
        return;
    }
    std::vector<int> refs;
    // The table carries no element numbers, so position f in it is matched with reference f. A
    // longer reference list is accepted and its extra references are left out; a shorter one would
    // leave faces without an element.
    if (volume_references(jvol, refs) != 0 || int(refs.size()) < t->nfaces) {
        free_volume_shell_table(t);
        *ier = 3;
        return;
    }
    for (int f = 0; f < t->nfaces; ++f)
        t->faces[f] = refs[size_t(f)];
    *ier = 0;
}

void get_volume_face_colours(int model, int jvol, int *ngroups, int *count, double values[6], int **colours,
                             int *ncolours, int *ier)
{
    *ngroups = *count = *ncolours = 0;
    *colours = nullptr;
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adj = 0;
    if (entity_info(model, jvol, &ptype, &stype, &lmat, &lay, &sho, &col, &adj) != 0 || ptype != -2 || stype != 0) {
        *ier = -1;
        return;
    }
    int length = 0, status = 0;
    unsigned char *b = read_cat_sub_record(cat_record_of(jvol), 2, 1, &length, &status);
    if (!b) {
        *ier = -2;
        return;
    }
    // The fixed part is 40 bytes: two words at 0 and 4, and six 4-byte values from 16 to 39. The
    // groups start at 40.
    if (length < 40) {
        free(b);
        *ier = -3;
        return;
    }
    *ngroups = int(word32(b, 0));
    *count = int(word32(b, 4));
    for (int k = 0; k < 6; ++k) {
        const size_t at = size_t(16 + 4 * k);
        // With mvs set the values are IBM hexadecimal floats and need converting. Otherwise the
        // word already holds the bits of an IEEE single, and memcpy moves them over without a
        // numeric conversion.
        if (translator_options.mvs) {
            values[k] = util_ibm_float_to_ieee(b + at);
        } else {
            const uint32_t w = word32(b, at);
            float f = 0;
            memcpy(&f, &w, 4);
            values[k] = f;
        }
    }
    // The groups: their face total sizes the array, then each gives its
    // colour to its face positions.
    std::vector<std::pair<size_t, int>> groups;  // (byte offset, face count)
    size_t total = 0;
    // A group has a 16-byte head with its face count at offset 2, then one 4-byte position per
    // face. The walk stops at the first group that does not fit and keeps those before it, even
    // when fewer than *ngroups were found.
    for (size_t at = 40; int(groups.size()) < *ngroups && at + 16 <= size_t(length);) {
        const int n = half_word(b, at + 2);
        if (at + 16 + 4 * size_t(n) > size_t(length))
            break;
        groups.push_back({at, n});
        total += size_t(n);
        // Positions are padded to a multiple of 8 bytes: 3 faces use 12 bytes but advance by 16 +
        // 16 = 32. The fit test above counts the 12 only, so the last group may come without its
        // padding.
        at += 16 + 8 * size_t((n + 1) / 2);
    }
    std::vector<int> out(total, 0);
    for (const auto &g : groups) {
        // Colour c is stored as c + 1 so that 0 stays free for "no colour": the bytes 128, 5 give
        // 6.
        const int colour = b[g.first + 4] == 128 ? b[g.first + 5] + 1 : 0;
        for (int i = 0; i < g.second; ++i) {
            // Positions count from 1. One outside the array is ignored, and when two groups name
            // the same position the later group wins.
            const uint32_t position = word32(b, g.first + 16 + 4 * size_t(i));
            if (position >= 1 && position <= total)
                out[position - 1] = colour;
        }
    }
    free(b);
    *colours = static_cast<int *>(malloc((out.size() + 1) * sizeof(int)));
    if (!*colours) {
        *ier = -3;
        return;
    }
    std::copy(out.begin(), out.end(), *colours);
    *ncolours = int(out.size());
    *ier = 0;
}

int align_shared_closed_surfaces(int nfaces, const int32_t *faces, gco_data *entries, int ngco)
{
    // Both closing tolerances below are divided by this factor, so they follow the units the model
    // is read in.
    const double units = effective_units_factor(translator_options.units_factor);
    auto surface_of = [&](int fid) -> int {
        if (!live(entries, ngco, fid, FACE))
            return -1;
        const int s = static_cast<const face *>(entries[fid].entity)->surfid;
        return live(entries, ngco, s, PSURFACE) ? s : -1;
    };
    for (int i = 0; i < nfaces; ++i) {
        const int si = surface_of(faces[i]);
        if (si < 0)
            continue;
        for (int j = i + 1; j < nfaces; ++j) {
            const int sj = surface_of(faces[j]);
            // Equal he_id values mean that both surfaces were read from the same element, so they
            // are two copies of one shape and must be closed alike.
            if (sj < 0 || entries[si].he_id != entries[sj].he_id)
                continue;
            psurface *a = static_cast<psurface *>(entries[si].entity);
            int uc = 0, vc = 0;
            double box[4];
            bool closed = false;
            // Closed within the tight tolerance is accepted at once. A surface closed only within
            // the one a hundred times wider needs further proof, since a narrow gap may be real.
            check_psurface_closed_tol(a, 0.001 / units, &uc, &vc, box);
            if (uc || vc) {
                closed = true;
            } else {
                check_psurface_closed_tol(a, 0.1 / units, &uc, &vc, box);
                if (uc || vc) {
                    // Only when the faces meet along at least two edges.
                    const face *fi = static_cast<const face *>(entries[faces[i]].entity);
                    int shared = 0;
                    // Only the first loop is searched; its edges are the first nedges[0] entries
                    // of edgeptr. Two faces that together go round a closed surface meet along two
                    // edges, so two shared edges count as proof.
                    for (int k = 0; fi->ndom > 0 && k < fi->nedges[0]; ++k) {
                        const int e = fi->edgeptr[k];
                        if (!live(entries, ngco, e, EDGE))
                            continue;
                        const edge *ed = static_cast<const edge *>(entries[e].entity);
                        shared += ed->nface == 2 && (ed->faceid[0] == faces[j] || ed->faceid[1] == faces[j]);
                    }
                    closed = shared >= 2;
                }
            }
            if (!closed)
                continue;
            close_psurface_poles(a, uc, vc);
            psurface *b = static_cast<psurface *>(entries[sj].entity);
            int ub = 0, vb = 0;
            // The second copy is measured on its own, directly with the wide tolerance, because
            // the first one has already settled that the shape is closed.
            check_psurface_closed_tol(b, 0.1 / units, &ub, &vb, box);
            if (ub || vb)
                close_psurface_poles(b, ub, vb);
        }
    }
    return 0;
}

// Needs shells that each hold at least one face, since the first face of each is read without a
// test; drop_empty_shells sees to that. The sense array must follow the order of the solid's
// faceid list.
int check_volume_domains(gco_data *entries, int solid_id, const volume_shell_table *t)
{
    const brep *b = static_cast<const brep *>(entries[solid_id].entity);
    if (b->nshells != t->nshells)
        return -1;
    for (int s = 0; s < t->nshells; ++s)
        if (b->nfaces[s] != t->counts[s])
            return -2;
    // The step adds the count of the current shell before s moves on, so at is the position of the
    // shell's first face. Swapping the two would add the wrong count.
    for (int s = 0, at = 0; s < t->nshells; at += t->counts[s], ++s) {
        auto sense = [&](int p) { return t->senses[p] == 1 ? 1 : -1; };
        auto dirn = [&](int p) { return static_cast<face *>(entries[b->faceid[p]].entity)->dirn; };
        // The product is 1 when a face's direction agrees with its sense and -1 when not. Senses
        // 1, 2 with dirn -1, 1 give -1, -1: the faces agree among themselves, so the whole shell
        // is turned to 1, -1.
        const int first = sense(at) * dirn(at);
        // Leaves at the first face that breaks the shell's pattern. Shells before this one may
        // already have been turned; this one and those after it stay as they were.
        for (int p = at + 1; p < at + t->counts[s]; ++p)
            if (sense(p) * dirn(p) != first)
                return b->faceid[p];
        if (first < 1)
            for (int p = at; p < at + t->counts[s]; ++p)
                static_cast<face *>(entries[b->faceid[p]].entity)->dirn *= -1;
    }
    return 0;
}

int orient_volume_by_extreme_vertex(gco_data *entries, int ngco, int solid_id)
{
    const brep *b = static_cast<const brep *>(entries[solid_id].entity);
    if (b->nshells < 1)
        return 0;
    const int nf = b->nfaces[0];
    // The vertex of largest x where an edge starts in loop direction.
    int best = -1;
    double xmax = -100000.0;
    for (int i = 0; i < nf; ++i) {
        const face *f = static_cast<const face *>(entries[b->faceid[i]].entity);
        // d counts the loops and j the edges in a loop, while k runs on through all loops, because
        // edgeptr holds them one after the other.
        for (int d = 0, k = 0; d < f->ndom; ++d)
            for (int j = 0; j < f->nedges[d]; ++j, ++k) {
                const int v = vertex_at(entries, ngco, f, k, true);
                if (!live(entries, ngco, v, VERTEX))
                    continue;
                const double x = static_cast<const vertex *>(entries[v].entity)->org[0];
                // A strict comparison, so among vertices with equal x the first one met is kept.
                if (x > xmax) {
                    xmax = x;
                    best = v;
                }
            }
    }
    if (best < 0)
        return 0;
    const double *X = static_cast<const vertex *>(entries[best].entity)->org;
    // Each face with an edge starting there: the tangents of that edge and
    // of the loop's edge before it, pointing away from the vertex. The face
    // whose two tangents run least towards -x lies nearest the plane of
    // largest x and decides.
    int chosen = -1;
    double chosen_score = -10.0, chosen_t[2][3] = {{0}};
    for (int i = 0; i < nf; ++i) {
        const face *f = static_cast<const face *>(entries[b->faceid[i]].entity);
        for (int d = 0, first = 0; d < f->ndom; first += f->nedges[d], ++d)
            for (int j = 0; j < f->nedges[d]; ++j) {
                const int k = first + j;
                if (vertex_at(entries, ngco, f, k, true) != best)
                    continue;
                int p = j;
                int pc = 0;
                // The edge before j, wrapping from the first to the last edge of the same loop. An
                // edge without a curve has no tangent, so one such edge is stepped over: for j = 0
                // in a loop of four, edge 3 is tried and then edge 2.
                for (int step = 0; step < 2 && pc == 0; ++step) {
                    p = p == 0 ? f->nedges[d] - 1 : p - 1;
                    pc = edge_curve(entries, ngco, f->edgeptr[first + p]);
                }
                const int c = edge_curve(entries, ngco, f->edgeptr[k]);
                double t[2][3];
                // Ends before a direction has been changed, so a failure here leaves the shell as
                // it was.
                if (c <= 0 || pc <= 0 || tangent_away(entries, c, X, t[0]) != 0 ||
                    tangent_away(entries, pc, X, t[1]) != 0) {
                    progress_error("Error: in evaluating edge curve for volume check\n");
                    progress_error("gco id of curve is %d\n", c > 0 ? c : pc);
                    return -1;
                }
                // The sum of two unit x components lies between -2 and 2, so the starting score of
                // -10 loses to any face. Tangents (0,1,0) and (0,0,1) score 0 and win over a pair
                // such as (-1,0,0) and (0,1,0), which scores -1.
                const double score = t[0][0] + t[1][0];
                if (score > chosen_score) {
                    chosen_score = score;
                    chosen = b->faceid[i];
                    memcpy(chosen_t, t, sizeof t);
                }
            }
    }
    if (chosen < 0)
        return 0;
    const face *f = static_cast<const face *>(entries[chosen].entity);
    double out9[9], uv[2], n[3];
    double indicator = 0;
    // The normal is taken at the uv that the projection fills in, so the order of the two calls
    // matters; when either fails the edge tangents are used instead.
    if (project_point_to_gco_surface(X, entries, f->surfid, 0.01, 0, 1, out9, uv) == 0 &&
        eval_gco_surface_unit_normal(entries, f->surfid, uv, n) == 0) {
        // At the vertex of largest x the outside lies towards +x. A surface normal with x 0.9 on a
        // face with dirn -1 gives -0.9, so the face points inward and the shell is turned.
        indicator = n[0] * f->dirn;
    } else {
        double c[3];
        // The normal from the loop itself: the edge leaving the vertex crossed with the previous
        // edge seen backwards. For a counterclockwise square in the xy plane, (1,0,0) x (0,1,0)
        // gives +z. Parallel tangents give no normal, and the check fails.
        if (util_unit_cross_product(chosen_t[0], chosen_t[1], c, 1e-6) != 0) {
            progress_error("Error: in evaluating face normal for volume check\n");
            progress_error("gco id of surface is %d\n", f->surfid);
            return -1;
        }
        indicator = c[0] * f->dirn;
    }
    // All faces of the shell turn together, which keeps the agreement across edges that the
    // earlier steps set up. An indicator of exactly 0 changes nothing.
    if (indicator < 0)
        for (int i = 0; i < nf; ++i)
            static_cast<face *>(entries[b->faceid[i]].entity)->dirn *= -1;
    return 0;
}

namespace {
// original leaves the shell table unread. check and original both sew the volume as one list and
// work out the shells from its edges. eval adds a topology check at the end. The two allow flags
// choose what is given up after a failure.
struct volume_env {
    bool allow_solid_failure, allow_face_failure, original, check, eval;
};

// A flag is on when its variable exists, whatever its value: setting it to 0 still turns it on.
volume_env read_volume_env()
{
    return {getenv("QX_ALLOW_CATIA_SOLIDE_FAILURE") != nullptr, getenv("QX_ALLOW_CATIA_FACE_FAILURE") != nullptr,
            getenv("QX_ORIGINAL_SOLID") != nullptr, getenv("QX_CHECK_CATIA_SOLID") != nullptr,
            getenv("QX_EVAL_CATIA_SOLID") != nullptr};
}

// get_cat_colour works through a pointer, so it is given a copy and the caller's colour number
// stays as it was.
int colour_index(int model, int colour)
{
    int c = colour;
    get_cat_colour(&model, &c);
    return c;
}

// The face lists per shell sewn, then each shell's directions made to
// agree across its edges from its first face. 0, or the failure status.
int sew_volume(const volume_env &env, bool skipped, volume_shell_table &t, std::vector<int32_t> &faces,
               gco_data *entries, int ngco, cat_id_map *gco_ids)
{
    const int n = int(faces.size());
    // This path takes the faces as one list and finds the shells from the merged edges.
    // split_volume_shells also sets the face directions, so RD_volume_CATIA does not propagate
    // them again afterwards. It is not used once a face was skipped.
    if ((env.check || env.original) && !skipped) {
        if (merge_volume_edges(n, faces.data(), entries, ngco, gco_ids) != 0)
            return 1;
        int nshells = 0;
        int32_t *counts = nullptr;
        if (split_volume_shells(n, faces.data(), entries, ngco, &nshells, &counts) != 0)
            return 2;
        // The shells found replace the table's.
        free(t.counts);
        t.counts = counts;
        t.nshells = nshells;
        return 0;
    }
    if (env.original)
        return util_skin_sort(n, faces.data(), entries, ngco) == 0 ? 0 : 2;
    // Each shell is sorted by itself, so this step looks for shared edges only among the faces of
    // one shell.
    for (int s = 0, at = 0; s < t.nshells; at += t.counts[s], ++s) {
        if (t.counts[s] == 0)
            continue;
        if (util_skin_sort(t.counts[s], faces.data() + at, entries, ngco) != 0)
            return 2;
    }
    return 0;
}
}  // namespace

// Works in a fixed order: colours and shell table, a placeholder entry for the solid, the faces,
// sewing and directions, the solid record, the checks against table and geometry, and last the
// attributes. Both heap tables, t and table_colours, must be released on every way out.
int RD_volume_CATIA(int model, int jvol, cat_id_map *gco_ids, int colour, gco_block *store)
{
    const volume_env env = read_volume_env();
    if (debug_at(4))
        progress_debug("Debug: in RD_volume_CATIA()\n");
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adj = 0;
    if (entity_info(model, jvol, &ptype, &stype, &lmat, &lay, &sho, &col, &adj) != 0) {
        progress_error("Error: whilst processing volume %d, error %d\n", jvol, -1);
        return -1;
    }
    char ident[CAT_IDENT_SIZE] = "";
    int ident_length = 0, ident_ier = 0;
    get_ident(&model, &jvol, &ident_length, ident, &ident_ier);
    int flag = 1, tier = 0;
    get_cat_translucency(model, jvol, &flag, &tier);
    // flag starts at 1, so a failed call leaves the volume opaque; only a successful call that
    // returns 0 makes it translucent.
    const bool translucent = tier == 0 && flag == 0;

    // The volume colour: the caller's when the element has none.
    const bool face_colours = translator_options.face_colours != 0;
    int volume_colour = col;
    int *table_colours = nullptr, ncolours = 0;
    if (face_colours) {
        if (volume_colour == 0 || translator_options.cvm == 2)
            volume_colour = colour;
        // The error code is not looked at: after a failure table_colours is still null, and the
        // face loop then uses the volume's colour.
        if (ptype == -2) {
            int ngroups = 0, count = 0, cier = 0;
            double values[6];
            get_volume_face_colours(model, jvol, &ngroups, &count, values, &table_colours, &ncolours, &cier);
        }
    }

    std::vector<int> refs;
    const int rier = volume_references(jvol, refs);
    if (rier != 0) {
        progress_error("Error: whilst processing volume %d, error %d\n", jvol, rier);
        free(table_colours);
        return -1;
    }
    volume_shell_table t{0, 0, nullptr, nullptr, nullptr};
    bool have_table = false;
    // A table that cannot be read is no error for the volume; it falls through to the single shell
    // built from the reference list.
    if (!env.original) {
        int tab_ier = 0;
        get_volume_shell_table(model, jvol, &t, &tab_ier);
        have_table = tab_ier == 0;
        if (have_table)
            drop_empty_shells(jvol, &t);
    }
    if (!have_table) {
        // One shell of the reference list, every face in its own direction.
        free_volume_shell_table(&t);
        t.nshells = 1;
        t.nfaces = int(refs.size());
        t.counts = static_cast<int32_t *>(calloc(1, sizeof(int32_t)));
        t.faces = static_cast<int32_t *>(calloc(refs.size() + 1, sizeof(int32_t)));
        t.senses = static_cast<int32_t *>(calloc(refs.size() + 1, sizeof(int32_t)));
        if (!t.counts || !t.faces || !t.senses) {
            free_volume_shell_table(&t);
            free(table_colours);
            return -1;
        }
        t.counts[0] = t.nfaces;
        for (size_t i = 0; i < refs.size(); ++i) {
            t.faces[i] = refs[i];
            t.senses[i] = 1;
        }
    }

    const int first = reserve_cat_entry(store);
    if (first < 0) {
        free_volume_shell_table(&t);
        free(table_colours);
        return -1;
    }
    // The solid takes its entry before the faces, so its id is known to RD_face_CATIA and
    // everything belonging to the item lies from first on. The entry stays empty until the faces
    // are sewn; give_up_item(first) can then undo the whole volume.
    store->gco_data[first] = gco_data{GCO_ID_FREE, 0, nullptr, nullptr, nullptr, nullptr};
    store->num_ents = first + 1;
    item_start = first;

    std::vector<int32_t> faces;
    std::vector<int32_t> kept_senses;
    bool skipped = false;
    int result = 0;
    const int positions = t.nfaces;
    for (int p = 0; p < positions && result == 0; ++p) {
        const int jface = (env.check || env.original) && p < int(refs.size()) ? refs[size_t(p)] : t.faces[p];
        int fptype = 0, fstype = 0, flmat = 0, flay = 0, fsho = 0, fcol = 0, fadj = 0;
        if (entity_info(model, jface, &fptype, &fstype, &flmat, &flay, &fsho, &fcol, &fadj) != 0) {
            progress_error("Error: Volume %d face %d processing failed \n", jvol, jface);
            result = -19;
            break;
        }
        if (fptype != 6) {
            progress_error("Error: volume %d face %d is not face\n", jvol, jface);
            result = -20;
            break;
        }
        // Marks where this face's entries begin, so a skipped face can be removed without touching
        // the faces before it.
        const int before = store->num_ents;
        double accum[5] = {0, -1, 0, 0, 0};
        const int rc = RD_face_CATIA(model, jface, flmat, flay, first, gco_ids, store, accum);
        if (rc != 0) {
            progress_error("Error: whilst reading face %d for volume %d\n", jface, jvol);
            if (!env.allow_face_failure) {
                // Shifted by 100 to keep face failures apart from the volume's own codes: a face
                // code of -3 comes back as -103.
                result = rc - 100;
                break;
            }
            skipped = true;
            forget_item_ids(store->gco_data, before, store->num_ents, gco_ids);
            free_item_entries(store->gco_data, before, store->num_ents);
            store->num_ents = before;
            if (gco_ids && jface < cat_id_bound(gco_ids))
                set_cat_id(gco_ids, jface, -1);
            const int s = shell_of(&t, p);
            if (s >= 0)
                --t.counts[s];
            continue;
        }
        // Fetched again after each face, because the read adds entries to the store and the array
        // may have moved.
        gco_data *entries = store->gco_data;
        const int face_id = cat_id_of(gco_ids, jface);
        // The face's colour.
        int c = 0;
        if (face_colours && table_colours) {
            // A volume colour of 127 hands over to the caller's colour. Otherwise the face's own
            // table entry counts, and 0 or a missing entry falls back to the volume: with table 6,
            // 0, 4, face 2 gets 4 and face 1 the volume colour.
            c = volume_colour == 127                    ? colour
                : p < ncolours && table_colours[p] != 0 ? table_colours[p]
                                                        : volume_colour;
        } else {
            // Without a colour table a volume colour of 1 or more wins over the face's. With
            // face_colours off own is 0, so the face element's colour is used.
            const int own = face_colours ? volume_colour : 0;
            c = own >= 1 ? own : fcol;
        }
        const int index = colour_index(model, c);
        if (debug_at(4))
            progress_debug("DEBUG: Face %d has colour %d  %d\n", jface, c, index);
        face *f = static_cast<face *>(entries[face_id].entity);
        // A starting value. On the normal path only the first face of each shell keeps it, and
        // propagate_face_directions works out the others from there.
        f->dirn = t.senses[p] == 1 ? 1 : -1;
        set_colour_attribute(entries, face_id, 100, index);
        if (face_colours && f->surfid > 0)
            set_colour_attribute(entries, f->surfid, 100, index);
        // Both lists grow together, so index i names the same face in each. After a skipped face,
        // i and the table position p no longer match.
        faces.push_back(face_id);
        kept_senses.push_back(t.senses[p]);
    }
    free(table_colours);
    if (result != 0) {
        give_up_item(store, first, gco_ids);
        free_volume_shell_table(&t);
        return result;
    }
    if (debug_at(4))
        progress_debug("Debug: in RD_volume_CATIA() after loop thro faces\n");
    // The table as read now holds the faces kept.
    drop_empty_shells(jvol, &t);
    // Sizes and senses now follow the faces vector. There are never more kept faces than table
    // positions, so the old array is large enough. t.faces still has the original positions and
    // must not be used from here on.
    t.nfaces = int(faces.size());
    for (int i = 0; i < t.nfaces; ++i)
        t.senses[i] = kept_senses[size_t(i)];

    gco_data *entries = store->gco_data;
    int ngco = store->num_ents;
    int status = sew_volume(env, skipped, t, faces, entries, ngco, gco_ids);
    // Directions from the shells' edges, each shell from its first face;
    // the table's senses are compared with them below.
    if (status == 0 && !skipped && !env.check && !env.original)
        for (int s = 0, at = 0; s < t.nshells && status == 0; at += t.counts[s], ++s)
            if (propagate_face_directions(t.counts[s], faces[size_t(at)], entries, ngco) != 0)
                status = 2;
    // Despite its name, this flag drops the whole volume when sewing fails; without it the faces
    // are kept as an OPENSOL.
    if (status != 0 && env.allow_solid_failure) {
        progress_debug("DEBUG: QX_ALLOW_CATIA_SOLIDE_FAILURE set\n");
        give_up_item(store, first, gco_ids);
        free_volume_shell_table(&t);
        return -1;
    }
    if (status == 0 && !skipped && align_shared_closed_surfaces(int(faces.size()), faces.data(), entries, ngco) != 0)
        progress_error("Error: in closed face checks - data may be incorrect\n");

    // The solid record: one shell of all faces after a failed merge.
    std::vector<int32_t> counts(t.counts, t.counts + t.nshells);
    // After a failed merge the table's shells no longer count, and with every face skipped there
    // are none left; one shell of all kept faces covers both cases, so counts always adds up to
    // the length of faces.
    if (status == 1 || counts.empty())
        counts.assign(1, int32_t(faces.size()));
    entries[first].entity = create_bsolid(2400, 0, int(counts.size()), counts.data(), faces.data());
    entries[first].header =
        create_entity_header(HEADER_FIELDS, status == 0 && !skipped ? BREPSOL : OPENSOL, lay, 'm', 'y', 'y', 'n');
    entries[first].he_id = jvol;
    // The id is recorded only once the solid record exists, so the map never points at the empty
    // placeholder.
    if (gco_ids && jvol < cat_id_bound(gco_ids))
        set_cat_id(gco_ids, jvol, first);
    // Skipped faces replace any sewing status, and the checks below are left out, since a shell
    // with missing faces has no reliable outside.
    if (skipped)
        status = -2;
    if (status == 0) {
        // The table's senses against the shells' directions; every volume's
        // first shell is then turned outward.
        const int domains = check_volume_domains(entries, first, &t);
        // Comes before the orientation because it may turn whole shells to match the table; the
        // geometry then has the last word on the first shell. A mismatch is only logged and leaves
        // status at 0.
        if (domains == -2)
            progress_warning("Warning: VOLUME domain face count\n");
        else if (domains == -1)
            progress_warning("Warning: VOLUME domain count\n");
        else if (domains > 0)
            progress_warning("Warning: VOLUME face normal direction gco id %d\n", domains);
        // The solid stays in the store as an OPENSOL, with 3 or 4 telling whether its shells came
        // from the table or from the reference list.
        if (orient_volume_by_extreme_vertex(entries, ngco, first) != 0) {
            status = have_table ? 3 : 4;
            set_item_type(entries, first, OPENSOL);
            if (env.allow_solid_failure) {
                give_up_item(store, first, gco_ids);
                free_volume_shell_table(&t);
                return -1;
            }
        }
    }
    free_volume_shell_table(&t);

    char tag[81];
    if (get_cat_tag_text(model, jvol, tag) > 0 &&
        (translator_options.node_point_mode == 51095 || translator_options.node_point_mode == 61095))
        add_tag_attribute(entries, first, tag);
    const int index = colour_index(model, volume_colour);
    add_colour_attribute(entries, first, 100, index);
    for (int32_t fid : faces) {
        // A non-zero answer means the face has no colour attribute yet; only such faces take the
        // volume's, so colours set in the face loop are kept.
        int32_t c1 = 0, c2 = 0;
        if (get_colour_attribute(entries, fid, &c1, &c2) != 0)
            add_colour_attribute(entries, fid, 100, index);
        if (translucent)
            add_face_material_attribute(entries, fid, 100, 100, FACE_MATERIAL_OPACITY);
        if (translator_options.surf_check)
            check_face_surface_facets(model, entries, fid);
    }
    // A diagnostic only: its answer does not reach status.
    if (env.eval)
        check_solid_topology(entries, first);
    if (debug_at(4))
        progress_debug("Debug: in RD_volume_CATIA() after util_vol_io() \n");
    // The next item starts after this one; from here on the volume is no longer undone by
    // give_up_item.
    item_start = store->num_ents;
    return status;
}
