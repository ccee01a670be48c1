// Reading the contour curves of a CSG primitive: composite expansion, the
// segment walk of polynomial curves, and the entries made for each piece.
#include "catia4_read/csg/contour_curves.h"

#include "catia4_read/csg/contour_segments.h"
#include "catia4_read/draft_decode/contour_pcurve.h"
#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/file/reader_services.h"
#include "catia4_read/wire/bspline_decode.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_iteration.h"
#include "catia4_read/wire/store_growth.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_pcurve.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstdlib>
#include <cstring>
#include <vector>
#include "catia4_read/file/element_id_map.h"

namespace {

enum { DESC_FIRST_SIZE = 500 };

bool is_composite(int ptype)
{
    return ptype == 24 || ptype == 212;
}

bool is_segmented(int ptype)
{
    return ptype == 3 || ptype == 203;
}

int64_t total_of(int ncontours, const int *counts)
{
    int64_t n = 0;
    for (int c = 0; c < ncontours; ++c)
        n += counts[c];
    return n;
}

void free_pieces(pcurve **pieces, int n)
{
    for (int i = 0; i < n; ++i)
        if (pieces[i])
            free_pcurve(&pieces[i]);
}

void list_ids(const char *title, const int32_t *ids, int n)
{
    progress_debug("%s", title);
    for (int i = 0; i < n; ++i)
        progress_continue(" %d", ids[i]);
    progress_continue(" \n");
}

}  // namespace

int util_chk_ccv(int model, int ncontours, int *counts, int32_t **ids, int32_t **orig, int *changed, int *status)
{
    *changed = 0;
    const int64_t n = total_of(ncontours, counts);
    int64_t members = 0;
    std::vector<int> sizes(size_t(n), 0);
    for (int64_t i = 0; i < n; ++i) {
        int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adj = 0;
        const int ier = entity_info(model, (*ids)[i], &ptype, &stype, &lmat, &lay, &sho, &col, &adj);
        if (ier != 0) {
            progress_error("Contour curve processing read error %d\n", ier);
            *status = ier;
            return -1;
        }
        if (!is_composite(ptype))
            continue;
        int count = 0, st = 0;
        count_ccv_members_catia(0, (*ids)[i], &count, &st);
        if (st != 0 || count < 1) {
            progress_error("util_chk_ccv: Contour curve processing error %d\n", st);
            *status = st != 0 ? st : -1;
            return -1;
        }
        sizes[size_t(i)] = count;
        members += count;
    }
    if (members < 1)
        return 0;
    const size_t room = size_t(members + n);
    int32_t *new_ids = static_cast<int32_t *>(malloc(room * sizeof(int32_t)));
    int32_t *new_orig = static_cast<int32_t *>(malloc(room * sizeof(int32_t)));
    std::vector<int> new_counts(counts, counts + ncontours);
    std::vector<int> list;
    int64_t from = 0, to = 0;
    bool ok = new_ids && new_orig;
    for (int c = 0; ok && c < ncontours; ++c) {
        const int64_t start = to;
        for (int j = 0; ok && j < counts[c]; ++j, ++from) {
            const int want = sizes[size_t(from)];
            if (want == 0) {
                new_ids[to] = (*ids)[from];
                new_orig[to++] = (*orig)[from];
                continue;
            }
            // The member count came from the file: only the members the
            // composite really chains are taken, each of them must exist.
            list.assign(size_t(want), -1);
            int got = 0, st = 0;
            get_ccv_members_catia(0, (*ids)[from], &got, list.data(), want, &st);
            if (st != 0 || got < 1 || got > want)
                ok = false;
            for (int k = 0; ok && k < got; ++k) {
                if (list[size_t(k)] <= 0) {
                    ok = false;
                    break;
                }
                new_ids[to] = list[size_t(k)];
                new_orig[to++] = (*orig)[from];
            }
        }
        new_counts[size_t(c)] = int(to - start);
    }
    if (!ok) {
        progress_error("Contour curve processing error\n");
        free(new_ids);
        free(new_orig);
        *status = -1;
        return -1;
    }
    free(*ids);
    free(*orig);
    *ids = new_ids;
    *orig = new_orig;
    memcpy(counts, new_counts.data(), size_t(ncontours) * sizeof(int));
    *changed = 1;
    return 0;
}

int make_segment_pcurves(const void *desc, int lmat, const cat_segments &s, int limited, int first, int last, double q,
                         double r, pcurve **out, int *made)
{
    int lo = 0, hi = s.count - 1;
    if (limited) {
        lo = first + 1 < 0 ? 0 : first + 1;
        hi = last - 1 < s.count - 1 ? last - 1 : s.count - 1;
    }
    for (int i = lo; i <= hi; ++i) {
        const double u0 = limited && i == first + 1 ? q : 0.0;
        const double u1 = limited && i == last - 1 ? r : 1.0;
        if (!(u0 < u1))
            continue;  // nothing of this segment is used
        const int at = s.at[size_t(i)];
        pcurve *pc = nullptr;
        if (build_contour_segment_pcurve_catia(desc, 4 * int64_t(lmat), 4 * at, at + 1, u0, u1, &pc) != 0)
            return -1;
        out[(*made)++] = pc;
    }
    return 0;
}

int read_curve_segments_catia(const void *desc, int lmat, int *count, pcurve ***pieces)
{
    *count = 0;
    *pieces = nullptr;
    cat_segments s;
    if (walk_cat_segments(desc, lmat, CAT_SEG_CURVE, &s) != 0)
        return -1;
    int first = 0, last = 0;
    double q = 0.0, r = 1.0;
    const int limited = get_cat_curve_trim(desc, lmat, s, CAT_SEG_CURVE, &first, &last, &q, &r);
    // The limits come from the file: they must name segments of this curve
    // (a last segment past the count wraps round once, no further).
    if (limited && (first < -1 || first >= s.count || last > 2 * s.count || q < 0.0 || q > 1.0 || r < 0.0 || r > 1.0)) {
        progress_error("Error: curve limits %d to %d outside its %d segments\n", first + 2, last, s.count);
        return -1;
    }
    if (limited && last < first)
        return 0;
    pcurve **out = static_cast<pcurve **>(calloc(size_t(2 * s.count), sizeof(pcurve *)));
    if (!out)
        return -1;
    int made = 0;
    int st = 0;
    if (limited && last > s.count) {
        // Round a closed curve: to its end, then again from its start.
        st = make_segment_pcurves(desc, lmat, s, 1, first, s.count + 1, q, 1.0, out, &made);
        if (st == 0)
            st = make_segment_pcurves(desc, lmat, s, 1, -1, last - s.count, 0.0, r, out, &made);
    } else {
        st = make_segment_pcurves(desc, lmat, s, limited, first, last, q, r, out, &made);
    }
    if (st == 0 && made > 1)
        st = merge_tangent_segments(out, &made);
    if (st != 0) {
        free_pieces(out, made);
        free(out);
        return -1;
    }
    if (made == 0) {
        free(out);
        out = nullptr;
    }
    *count = made;
    *pieces = out;
    return 0;
}

int read_contour_curves_catia(int model, int ncontours, int *counts, int32_t **ids, int32_t **orig, cat_id_map *id_map,
                              gco_block *store, int *status)
{
    const int64_t n = total_of(ncontours, counts);
    const int map_bound = id_map ? cat_id_bound(id_map) : 0;
    const bool debug = translator_options.debug_level == 21;
    if (debug) {
        list_ids("<FEAT> : Contour curves ", *ids, int(n));
        list_ids("<FEAT> : Original ids   ", *orig, int(n));
    }
    std::vector<int32_t> made_ids;
    made_ids.reserve(size_t(n));
    std::vector<int> new_counts(size_t(ncontours), 0);
    int size = DESC_FIRST_SIZE;
    double *buffer = static_cast<double *>(calloc(size_t(size), sizeof(double)));
    int fail = buffer ? 0 : -1;
    int64_t at = 0;
    for (int c = 0; fail == 0 && c < ncontours; ++c) {
        for (int j = 0; fail == 0 && j < counts[c]; ++j, ++at) {
            const int element = (*ids)[at], original = (*orig)[at];
            int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adj = 0;
            int ier = entity_info(model, element, &ptype, &stype, &lmat, &lay, &sho, &col, &adj);
            if (ier != 0) {
                progress_error("ERROR  : in contour curve processing %d", ier);
                progress_continue("  curve %d\n", element);
                *status = ier;
                fail = -1;
                break;
            }
            ier = get_cat_ent_desc_buf(model, element, lmat, &buffer, &size);
            if (ier != 0) {
                progress_error("ERROR  : in contour curve access %d", ier);
                progress_continue("  curve %d\n", element);
                *status = ier;
                fail = -1;
                break;
            }
            int first_made = store->num_ents, pieces_made = 0;
            if (is_segmented(ptype)) {
                int np = 0;
                pcurve **pieces = nullptr;
                bool ok = read_curve_segments_catia(buffer, lmat, &np, &pieces) == 0;
                for (int k = 0; ok && k < np; ++k) {
                    if (append_cat_record(store, PCURVE, lay, 'y', 'g', pieces[k], original) < 0)
                        ok = false;
                    else
                        pieces[k] = nullptr, ++pieces_made;
                }
                if (pieces)
                    free_pieces(pieces, np);
                free(pieces);
                if (!ok)
                    fail = -1;
            } else {
                const int id = reserve_cat_entry(store);
                gco_data *e = id >= 0 ? &store->gco_data[id] : nullptr;
                if (e)
                    *e = gco_data{GCO_ID_FREE, 0, nullptr, nullptr, nullptr, nullptr};
                if (!e || dr_cat_ent(model, element, buffer, lmat, ptype, stype, lay, 'g', e) != 0 || !e->header) {
                    if (e)
                        e->he_id = GCO_ID_FREE;
                    fail = -1;
                } else {
                    e->he_id = original;
                    e->tg_id = 0;
                    store->num_ents = id + 1;
                    pieces_made = 1;
                }
            }
            if (fail != 0) {
                progress_error("ERROR  : in contour curve read - catia id %d type %d\n", element, ptype);
                *status = -1;
                break;
            }
            for (int k = 0; k < pieces_made; ++k) {
                const int gco = first_made + k;
                made_ids.push_back(gco);
                if (original > 0 && original <= map_bound)
                    set_cat_id(id_map, original, gco);
                if (debug)
                    progress_debug("<FEAT> : contour curve catia id %d type %d - gco id %d\n", element, ptype, gco);
            }
            new_counts[size_t(c)] += pieces_made;
        }
    }
    free(buffer);
    if (fail != 0)
        return -1;
    int32_t *out = static_cast<int32_t *>(malloc((made_ids.size() + 1) * sizeof(int32_t)));
    if (!out) {
        *status = -1;
        return -1;
    }
    if (!made_ids.empty())
        memcpy(out, made_ids.data(), made_ids.size() * sizeof(int32_t));
    free(*ids);
    *ids = out;
    memcpy(counts, new_counts.data(), size_t(ncontours) * sizeof(int));
    return 0;
}

int expand_contour_composites(int model, int ncontours, int *counts, int32_t **ids, int32_t **orig, int *status)
{
    int changed = 1;
    for (int round = 0; round < CONTOUR_CCV_ROUNDS && changed; ++round)
        if (util_chk_ccv(model, ncontours, counts, ids, orig, &changed, status) != 0)
            return -1;
    if (!changed)
        return 0;
    // The last round still found composites: look for one left over.
    const int64_t n = total_of(ncontours, counts);
    for (int64_t i = 0; i < n; ++i) {
        int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, adj = 0;
        if (entity_info(model, (*ids)[i], &ptype, &stype, &lmat, &lay, &sho, &col, &adj) == 0 && is_composite(ptype)) {
            progress_error("Error: composite curve catia id %d nested deeper than %d composites - not read\n",
                           (*orig)[i], CONTOUR_CCV_ROUNDS);
            *status = -1;
            return -1;
        }
    }
    return 0;
}

int read_profile_curves_catia(int model, int ncontours, int *counts, int32_t **ids, cat_id_map *id_map,
                              gco_block *store, int *status)
{
    const int64_t n = total_of(ncontours, counts);
    int32_t *orig = static_cast<int32_t *>(malloc(size_t(n + 1) * sizeof(int32_t)));
    if (!orig) {
        *status = -1;
        return -1;
    }
    if (n > 0)
        memcpy(orig, *ids, size_t(n) * sizeof(int32_t));
    if (expand_contour_composites(model, ncontours, counts, ids, &orig, status) != 0) {
        free(orig);
        return -1;
    }
    const int st = read_contour_curves_catia(model, ncontours, counts, ids, &orig, id_map, store, status);
    free(orig);
    return st;
}
