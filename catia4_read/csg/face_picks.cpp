// Face picks of drafts, shells, thicknesses and until limits: the pick
// table read, the picked faces matched among the faces of the solid the
// feature applies to, read into the store and added to the feature's faces.
#include "catia4_read/csg/face_picks.h"

#include "catia4_read/csg/csg_trace.h"
#include "catia4_read/csg/edge_picks.h"
#include "catia4_read/csg/face_services.h"
#include "catia4_read/csg/relimited_edges.h"
#include "catia4_read/csg/scratch_faces.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_relations.h"
#include "catia4_read/solids/face_reader.h"
#include "catia4_read/wire/element_iteration.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_psol.h"
#include "gco/records/rec_topology.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>
#include "catia4_read/file/element_id_map.h"

// The extents of every face a step asked for, read once.
struct face_extents_cache {
    // Keyed by the face's data address. The flag tells whether the six extents could be read, so a
    // failed read is remembered too and is not tried again for the next pick.
    std::unordered_map<int, std::pair<bool, std::array<double, 6>>> boxes;
};

namespace {
// The AT_ values are byte offsets into a sub record body. REFERENCE_BYTES covers the three 16-bit
// values of a pick reference: type, number and pointer. SUB_VALUES is the sub record read for a
// shell, SUB_PICKS the one read for the other features.
enum {
    READER_PRIMITIVE = -1,
    READER_CSG_PRIMITIVE = 200,
    SUB_VALUES = 14,
    SUB_PICKS = 224,
    AT_REFERENCES = 24,
    REFERENCE_BYTES = 6,
    AT_SHELL_COUNT = 42,
    AT_SHELL_POINTERS = 48,
    GROW_PICKS = 10,
    PICK_TYPE_UNTIL = 4,
    PICK_TYPE_FACE = 10,
    SIDE_FACE = 10,
    GROW_STORE = 2500,
    STORE_MARGIN = 500,
};

// Counts the faces read_counted had to read because the id map had no entry for them;
// take_face_picks_reads hands the count out and resets it.
int g_reads = 0;

bool debug22(void)
{
    return translator_options.debug_level == 22;
}

// In model units: with an effective units factor of 25.4 the 0.01 becomes about 0.00039.
double tolerance(void)
{
    const double units = effective_units_factor(translator_options.units_factor);
    return 0.01 / units;
}

// A view of a sub record body with big-endian values. It has no destructor, so whoever calls
// read_sub frees bytes. half and word do no range check: has must be asked first.
struct sub_body {
    unsigned char *bytes = nullptr;
    int length = 0;
    bool has(int at, int n) const { return at >= 0 && at + n <= length; }
    // The cast through int16_t keeps the sign: the bytes FF FE give -2, not 65534. Pick pointers
    // depend on this, since their sign chooses how the face is named.
    int half(int at) const { return int16_t(uint16_t(bytes[at] << 8 | bytes[at + 1])); }
    int word(int at) const
    {
        return int32_t(uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
                       uint32_t(bytes[at + 3]));
    }
};

// May return false with bytes already set, when the reader reports a status, so the caller has to
// free bytes on failure as well.
bool read_sub(int element, int number, sub_body *b)
{
    int status = 0;
    b->bytes = element > 0 ? read_cat_sub_record(cat_record_of(element), number, 1, &b->length, &status) : nullptr;
    // With a length of 0, has refuses each read of one byte or more.
    if (b->bytes && b->length < 0)
        b->length = 0;
    return b->bytes != nullptr && status == 0;
}

// Table entries whose type is not listed for the feature are skipped without a message or a
// status.
bool accepted(int subtype, int pick_type)
{
    switch (subtype) {
    case FEATURE_DRAFT:
    case FEATURE_SHELL:
        return pick_type == PICK_TYPE_PRIMARY || pick_type == PICK_TYPE_AUTOMATIC;
    case FEATURE_UNTIL:
        return pick_type == PICK_TYPE_UNTIL;
    case FEATURE_THICKNESS:
        return pick_type == PICK_TYPE_PRIMARY || pick_type == PICK_TYPE_AUTOMATIC || pick_type == PICK_TYPE_FACE;
    default:
        return false;
    }
}

// One entry of the pick table: type, number, pointer.
struct entry_ref {
    // A pointer above 0 leads through the INDEX to an edge; 0 or below names the face itself
    // through the INDEX. The number is checked against the highest pick number of the table.
    int type, number, pointer;
};

void trace_record(int j, int reached, const pick_side &s)
{
    // Data addresses are printed as address / 8 + 1, so address 16 shows as 3.
    progress_debug("Debug: xtra %6d %6d ", j, reached);
    progress_continue("type %3d pos %3d prim %6d nface %3d", s.type, s.pos, s.prim / 8 + 1, s.nface);
    for (int k = 0; k < s.nface; ++k) {
        // Lists of more than two faces are broken before the faces 0, 10, 20 and so on; one or two
        // faces stay on the line of the pick.
        if (s.nface > 2 && k % 10 == 0) {
            progress_continue("\n");
            progress_debug("Debug: Faces ");
        }
        progress_continue("%6d ", s.faces[k]);
    }
    progress_continue("\n");
}

// On success the list owns r. On failure the list and its count are unchanged and r still belongs
// to the caller, who has to free it.
bool append_pick(pick_rec ***picks, int *count, int *capacity, pick_rec *r)
{
    if (*count == *capacity) {
        // The result goes to a variable of its own because a failed realloc leaves the old block
        // valid, and the picks in it must still be freed.
        pick_rec **grown =
            static_cast<pick_rec **>(realloc(*picks, sizeof(pick_rec *) * size_t(*capacity + GROW_PICKS)));
        if (!grown)
            return false;
        *picks = grown;
        *capacity += GROW_PICKS;
    }
    (*picks)[(*count)++] = r;
    return true;
}

// The feature_info of the PRIMSOL entry's primitive record, or null.
feature_info **info_slot(gco_block *store, int id)
{
    // Valid ids here run from 1 to num_ents - 1; 0 and negative ids, which the readers use for
    // failure, give null.
    if (!store || id <= 0 || id >= store->num_ents)
        return nullptr;
    gco_data &e = store->gco_data[id];
    if (!e.header || e.header->entity_type != PRIMSOL || !e.entity)
        return nullptr;
    psol *p = static_cast<psol *>(e.entity);
    if (!p->prim)
        return nullptr;
    // Every primitive record opens with its feature_info.
    return static_cast<feature_info **>(p->prim);
}

// Gives 0 when the surface lookup fails.
int surface_element(int element)
{
    int surface = 0, type = 0, st = 0;
    get_cat_face_surface(0, element, &surface, &type, &st);
    return st == 0 ? surface : 0;
}

// Strict on each axis: boxes that merely touch, such as 0..10 and 10..20, do not overlap, and
// neither do two identical intervals. match_pick therefore widens the picked box first: a flat
// face at z = 5 has the interval 5..5, and with t = 0.01 the test 4.99 < 5 < 5.01 holds.
bool overlaps(const double c[6], const double b[6])
{
    for (int a = 0; a < 3; ++a) {
        const double b0 = b[2 * a], b1 = b[2 * a + 1], c0 = c[2 * a], c1 = c[2 * a + 1];
        // The three cases are: low end of c inside b, high end of c inside b, c enclosing b.
        if (!((b0 < c0 && c0 < b1) || (b0 < c1 && c1 < b1) || (c0 < b0 && b1 < c1)))
            return false;
    }
    return true;
}

// Returns whether the extents are usable; out is filled in either case and must not be used after
// false.
bool box_of(face_extents_cache *cache, int element, double out[6])
{
    // Without a cache this local map serves the one call, so the extents are read afresh each
    // time.
    face_extents_cache own;
    face_extents_cache &c = cache ? *cache : own;
    auto it = c.boxes.find(element);
    if (it == c.boxes.end()) {
        std::array<double, 6> x;
        // Starting from NaN makes a value the reader leaves unset fail the isfinite test below,
        // even if the status is 0.
        x.fill(std::numeric_limits<double>::quiet_NaN());
        int st = 0;
        get_face_extents_cat(element, x.data(), &st);
        bool ok = st == 0;
        for (double v : x)
            ok = ok && std::isfinite(v);
        it = c.boxes.emplace(element, std::make_pair(ok, x)).first;
    }
    // Copied out before the return, as the entry may lie in the local map.
    memcpy(out, it->second.second.data(), sizeof(double) * 6);
    return it->second.first;
}

face *read_counted(int model, int element, gco_block *store, scratch_faces *area, int *surface, int *status)
{
    const cat_id_map *ids = area->ids;
    // The map is asked before the read, so that the answer tells whether the face was known
    // beforehand. The bound check has to come before cat_id_of.
    if (!(ids && element > 0 && element < cat_id_bound(ids) && cat_id_of(ids, element) > 0))
        ++g_reads;
    return read_scratch_face_cat(model, element, store, area->ids, &area->position, surface, status);
}

// Every edge of every domain of the face lies on the surface entry.
bool face_on_surface(const face *f, int surface, double t, gco_data *entries)
{
    // edgeptr holds the edges of the domains one after the other, and at is where the current
    // domain starts: with nedges 4 and 3, the second domain takes edgeptr[4] to edgeptr[6].
    int at = 0;
    for (int d = 0; d < f->ndom; ++d) {
        for (int k = 0; k < f->nedges[d]; ++k) {
            // Pointers of 0 or below are passed over, so a face without a positive edge pointer
            // counts as lying on the surface.
            const int E = f->edgeptr[at + k];
            if (E > 0 && !edge_lies_on_surface_gco(E, surface, t, entries))
                return false;
        }
        at += f->nedges[d];
    }
    return true;
}

// Finds the local faces that lie on the surfaces of the pick's first side. The cheap tests come
// first: extents, then the surface element, and last the reading of the face and the test of its
// edges. The result holds data addresses; a local face that matches two picked faces appears
// twice.
std::vector<int> match_pick(int model, const pick_rec &pick, gco_block *store, scratch_faces *area,
                            const std::vector<int> &local, face_extents_cache *cache, int *status)
{
    std::vector<int> result;
    const pick_side &s = pick.side1;
    if (debug21()) {
        progress_error("<DEBUG>: Face 1 type %3d pos %3d prim %6d nface %3d", s.type, s.pos, s.prim / 8 + 1, s.nface);
        for (int k = 0; k < s.nface; ++k)
            progress_continue("%6d ", s.faces[k]);
        progress_continue("\n");
    }
    if (local.empty()) {
        progress_error("<Error>: Failed to get faces for local solid\n");
        return result;
    }
    const double t = tolerance();
    for (int i = 0; i < s.nface; ++i) {
        const int f = s.faces[i];
        int S = 0, st = 0;
        // F can be null while S is set, when the picked element gives a surface but no face; the
        // search goes on with the surface alone.
        const face *F = read_counted(model, f, store, area, &S, &st);
        // A picked element whose extents cannot be read (a plane) bounds
        // no search; one that cannot be read gives no surface to lie on.
        double B[6];
        if (S <= 0 || !box_of(cache, f, B))
            continue;
        // Needed because overlaps is strict: without the margin a flat face, or a local face with
        // the same extents as the picked one, would be missed.
        for (int a = 0; a < 3; ++a) {
            B[2 * a] -= t;
            B[2 * a + 1] += t;
        }
        std::vector<int> cands;
        for (int a : local) {
            double C[6];
            // A local face without readable extents stays a candidate, since nothing rules it out
            // yet; the edge test below decides.
            if (!box_of(cache, a, C) || overlaps(C, B))
                cands.push_back(a);
        }
        if (cands.empty())
            continue;
        // The surface element to look for: that of the picked face, or the picked element itself
        // when no face was read from it.
        const int P = F ? surface_element(f) : f;
        std::vector<int> kept;
        for (int a : cands)
            if (surface_element(a) == P)
                kept.push_back(a);
        // When no candidate shares the surface element, all of them go on to the edge test, so a
        // face on an equal surface held as another element can still be found.
        if (kept.empty())
            kept = cands;
        if (debug21()) {
            progress_debug("<DEBUG>: local solide \n");
            for (size_t k = 0; k < kept.size(); ++k) {
                size_t place = 0;
                while (place < local.size() && local[place] != kept[k])
                    ++place;
                // The number after *FAC is the place of the face among the local faces, counted
                // from 1.
                progress_debug("<DEBUG>: %d *FAC%d\n", int(k), int(place) + 1);
            }
        }
        for (int a : kept) {
            int sa = 0, sta = 0;
            const face *A = read_counted(model, a, store, area, &sa, &sta);
            // Decides by geometry even for candidates with the same surface element: each edge has
            // to lie on S within t.
            if (A && sta == 0 && face_on_surface(A, S, t, store->gco_data))
                result.push_back(a);
        }
    }
    *status = 0;
    return result;
}

// The caller frees the result. Null with a count of 0 stands for an empty list and for a failed
// malloc alike.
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

// Takes over the heap list of the step's local faces and frees it; a null list gives an empty
// vector.
std::vector<int> step_faces(int kind)
{
    int n = 0;
    int *faces = get_step_local_solid_faces(kind, &n);
    std::vector<int> out;
    if (faces)
        out.assign(faces, faces + n);
    free(faces);
    return out;
}

// face_ids must be null or a heap block, as it is grown by realloc. On failure the old list and
// its count stay valid.
bool append_face_id(feature_info *info, int id)
{
    int32_t *grown = static_cast<int32_t *>(realloc(info->face_ids, sizeof(int32_t) * size_t(info->num_faces + 1)));
    if (!grown)
        return false;
    info->face_ids = grown;
    info->face_ids[info->num_faces++] = id;
    return true;
}

// Reads one found face (or surface) into the store: its GCO id, or the
// failing code (< 0 from the readers, > 0 or < 0 from the information and
// the store growth) in *status with -1 returned.
int read_found_face(int model, int f, cat_id_map *ids, gco_block *store, double accum[5], bool *stop, int *status)
{
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, cola = 0;
    const int rc = entity_info(model, f, &ptype, &stype, &lmat, &lay, &sho, &col, &cola);
    if (rc < 0) {
        progress_error("ERROR  : whilst reading info for face %d \n", f);
        *status = rc;
        *stop = true;
        return -1;
    }
    // Keeps at least 500 entries free before a reader runs. With a capacity of 5000, 4500 entries
    // still pass and 4501 cause a growth.
    if (store->num_ents + STORE_MARGIN > store->capacity) {
        const int g = expand_gco_block(store, GROW_STORE);
        if (g != 0) {
            progress_error("ERROR  : unable to extend storage - no memory\n");
            *status = g;
            *stop = true;
            return -1;
        }
    }
    // The readers append to the store, so the entries from here on are those of this read; the
    // search for the FACE entry below starts here.
    const int first = store->num_ents;
    if (ptype == 6) {
        const int r = RD_face_CATIA(model, f, lmat, lay, 0, ids, store, accum);
        if (r < 0) {
            // stop stays false, unlike after a failure of the information or the storage: the
            // caller gives up this pick but goes on with the next.
            progress_error("ERROR  : whilst reading face %d\n", f);
            *status = r;
            return -1;
        }
        for (int k = first; k < store->num_ents; ++k)
            if (store->gco_data[k].header && store->gco_data[k].header->entity_type == FACE)
                return k;
        // A face read without a FACE entry (already read, or made free-
        // standing) is named by its map entry when it has one.
        return ids && f < cat_id_bound(ids) && cat_id_of(ids, f) > 0 ? cat_id_of(ids, f) : -1;
    }
    // A copy, because util_face_srf takes the address, while f is still needed for the message.
    int surface = f;
    const int r = util_face_srf(model, &surface, lay, ids, store);
    if (r != 0) {
        progress_error("ERROR  : whilst reading surface %d\n", f);
        *status = r;
        return -1;
    }
    // The surface is taken to be the last entry of the store after the read.
    return store->num_ents - 1;
}
}  // namespace

feature_info *feature_face_info(gco_block *store, int entry)
{
    feature_info **slot = info_slot(store, entry);
    return slot ? *slot : nullptr;
}

int feature_face_count(const gco_block *store, int entry)
{
    // The cast is needed because info_slot takes a store it may change; nothing is written here.
    feature_info **slot = info_slot(const_cast<gco_block *>(store), entry);
    return slot && *slot ? (*slot)->num_faces : 0;
}

// Gives the reads since the previous call, so two calls in a row return the count and then 0.
int take_face_picks_reads(void)
{
    const int n = g_reads;
    g_reads = 0;
    return n;
}

// Gives the picks as a heap list that the caller frees with free_edge_picks. After a failure
// part-way, the picks made so far are still returned and counted, along with the status.
pick_rec **read_face_picks_cat(int feature, int *count, int *status)
{
    *count = 0;
    *status = 0;
    const int entry = feature > 0 ? cat_entry_of_element(feature) : -1;
    const int type = get_cat_ent_type_at(entry), subtype = get_cat_ent_subtype_at(entry);
    // A primitive has the type -1, or 200 plus its own subtype: subtype 12 would have to come with
    // type 212.
    const bool primitive = type == READER_PRIMITIVE || type == READER_CSG_PRIMITIVE + subtype;
    if (!primitive || (subtype != FEATURE_DRAFT && subtype != FEATURE_SHELL && subtype != FEATURE_UNTIL &&
                       subtype != FEATURE_THICKNESS)) {
        *status = FACE_PICKS_NOT_A_FEATURE;
        progress_error("ERROR  : Failed to get primitive faces for entity %6d type %6d %6d\n", feature, type, subtype);
        return nullptr;
    }
    sub_body b;
    std::vector<entry_ref> refs;
    int highest = 0;
    const bool shell = subtype == FEATURE_SHELL;
    // The smallest body that holds the counts: 44 bytes for a shell, whose count is at 42, and 8
    // for the others, whose two counts are at 4 and 6.
    if (!read_sub(feature, shell ? SUB_VALUES : SUB_PICKS, &b) || !b.has(0, shell ? AT_SHELL_COUNT + 2 : 8)) {
        free(b.bytes);
        *status = FACE_PICKS_NO_TABLE;
        progress_error("ERROR  : Failed to get subrecord for primitive %6d\n", feature);
        return nullptr;
    }
    if (shell) {
        highest = b.half(AT_SHELL_COUNT);
        // A count beyond the body ends the picks at the last whole one.
        for (int j = 0; j < highest && b.has(AT_SHELL_POINTERS + 4 * j, 4); ++j)
            refs.push_back({PICK_TYPE_PRIMARY, j, b.word(AT_SHELL_POINTERS + 4 * j)});
    } else {
        // The highest valid pick number, which is separate from n, the number of references that
        // follow.
        highest = b.half(4);
        const int n = b.half(6);
        // References start at byte 24 and take 6 bytes each: a body of 40 bytes holds those at 24
        // and 30, while the one at 36 would end at 42 and is left out.
        for (int j = 0; j < n && b.has(AT_REFERENCES + REFERENCE_BYTES * j, REFERENCE_BYTES); ++j) {
            const int at = AT_REFERENCES + REFERENCE_BYTES * j;
            refs.push_back({b.half(at), b.half(at + 2), b.half(at + 4)});
        }
    }
    free(b.bytes);
    const int pointers = get_cat_index_nptr(entry);
    // Only a first size, as append_pick grows the list by ten when it is full. At least 1, so that
    // calloc is not asked for 0 bytes, which may give null.
    int capacity = pointers > 0 ? pointers : 1;
    pick_rec **picks = static_cast<pick_rec **>(calloc(size_t(capacity), sizeof(pick_rec *)));
    if (!picks) {
        *status = FACE_PICKS_NO_TABLE;
        progress_error("ERROR  : Failed to malloc memory for primitive %6d\n", feature);
        return nullptr;
    }
    int made = 0;
    for (size_t j = 0; j < refs.size(); ++j) {
        const entry_ref &r = refs[j];
        // Cannot happen for a shell, where the numbers are made above as 0 to highest - 1.
        if (r.number > highest) {
            if (translator_options.debug_level > 21)
                progress_warning("WARNING: Exceeded pick num\n");
            continue;
        }
        if (!accepted(subtype, r.type))
            continue;
        pick_rec *p = static_cast<pick_rec *>(calloc(1, sizeof(pick_rec)));
        if (!p) {
            *status = FACE_PICKS_NO_TABLE;
            progress_error("ERROR  : Failed to malloc memory for primitive %6d\n", feature);
            break;
        }
        p->pick_type = r.type;
        // Marks the second side as empty: a face pick has one side, and match_pick looks at side1
        // alone.
        p->side2 = pick_side{-1, -1, -1, 0, nullptr};
        int reached = 0;
        if (r.pointer > 0) {
            const int edge = get_cat_index_ptr_n(entry, r.pointer);
            reached = edge / 8 + 1;
            get_cat_relimited_edge(edge, &p->side1.type, &p->side1.pos, &p->side1.prim, status);
            if (*status != 0) {
                // A plain free is enough, since side1.faces is still null from the calloc at this
                // point.
                free(p);
                break;
            }
            if (translator_options.debug_level > 21 && r.type != PICK_TYPE_PRIMARY && r.type != PICK_TYPE_AUTOMATIC)
                progress_warning("WARNING: Unknown pick type\n");
            get_cat_relimited_edge_faces(p->side1.type, p->side1.pos, p->side1.prim, &p->side1.faces, &p->side1.nface,
                                         status);
        } else {
            // The face is named directly by the INDEX pointer -2 l.
            const int q = -2 * r.pointer;
            reached = r.pointer / 8 + 1;
            p->side1.type = SIDE_FACE;
            p->side1.pos = q;
            p->side1.prim = get_cat_index_ptr_n(entry, q);
            // A list of one on the heap, so that a directly named face has the same form as the
            // faces of an edge and is released in the same way. If malloc fails, the pick stays in
            // the list with no faces.
            p->side1.faces = static_cast<int *>(malloc(sizeof(int)));
            if (p->side1.faces) {
                p->side1.faces[0] = cat_element_of_entry(p->side1.prim);
                p->side1.nface = 1;
            }
        }
        if (debug22())
            trace_record(int(j), reached, p->side1);
        if (!append_pick(&picks, &made, &capacity, p)) {
            free_pick_rec(p);
            *status = FACE_PICKS_NO_TABLE;
            progress_error("ERROR  : Failed to malloc memory for primitive %6d\n", feature);
            break;
        }
    }
    *count = made;
    return picks;
}

// With no area given, one is opened and released within the call; with local null, the faces of
// the step are looked up. Sharing the area, local faces and extents between the picks of a step
// saves reading them again. A null pick finds nothing.
int *match_picked_faces_cat(int model, int kind, const pick_rec *pick, cat_id_map *ids, gco_block *store, int *count,
                            int *status, scratch_faces *area, const int *local, int nlocal, face_extents_cache *extents)
{
    *count = 0;
    *status = 0;
    scratch_faces own = {nullptr, 0};
    if (!area) {
        if (open_scratch_faces_cat(store, ids, &own) != 0) {
            *status = -1;
            return nullptr;
        }
        area = &own;
    }
    const std::vector<int> faces = local ? std::vector<int>(local, local + nlocal) : step_faces(kind);
    const std::vector<int> found =
        pick ? match_pick(model, *pick, store, area, faces, extents, status) : std::vector<int>();
    // An area passed in stays open, since the caller needs it for further picks.
    if (area == &own)
        release_scratch_faces_cat(store, &own);
    // The found faces are data addresses, not scratch entries, so they remain valid after the
    // release.
    return heap_copy(found, count);
}

void rd_feature_faces_catia(int model, int kind, int feature, int feature_entry, cat_id_map *ids, gco_block *store,
                            int *status)
{
    *status = 0;
    if (!info_slot(store, feature_entry) || !*info_slot(store, feature_entry)) {
        progress_error("ERROR  : gco id %d is no feature - no faces read\n", feature_entry);
        *status = -1;
        return;
    }
    int n = 0;
    pick_rec **picks = read_face_picks_cat(feature, &n, status);
    // A table with no accepted pick ends here with status 0 and leaves the feature's face list as
    // it was.
    if (n <= 0 || *status != 0) {
        free_edge_picks(picks, n);
        return;
    }
    // Every pick of the step is matched in one scratch area with the
    // step's local faces and their extents read once; the faces found are
    // read into the store after its release, since they go to the count
    // where the scratch entries lie.
    std::vector<std::vector<int>> found(static_cast<size_t>(n));
    if (kind == FEATURE_UNTIL) {
        for (int i = 0; i < n; ++i)
            if (picks[i]->side1.nface > 0)
                found[size_t(i)].push_back(picks[i]->side1.faces[0]);
    } else {
        scratch_faces area = {nullptr, 0};
        if (open_scratch_faces_cat(store, ids, &area) != 0) {
            progress_error("ERROR  : no memory to search the faces of %d\n", feature);
            free_edge_picks(picks, n);
            *status = -1;
            return;
        }
        const std::vector<int> local = step_faces(kind);
        face_extents_cache cache;
        for (int i = 0; i < n; ++i) {
            int st = 0, c = 0;
            // st is not passed on: a pick that cannot be matched shows as an empty list, which is
            // reported as FACE_PICKS_NONE_FOUND below.
            int *f = match_picked_faces_cat(model, kind, picks[i], ids, store, &c, &st, &area, local.data(),
                                            int(local.size()), &cache);
            if (f)
                found[size_t(i)].assign(f, f + c);
            free(f);
        }
        release_scratch_faces_cat(store, &area);
    }
    // Shared by the reads of the whole feature, not reset between picks.
    double accum[5] = {0, 0, 0, 0, 0};
    bool stop = false;
    for (int i = 0; i < n && !stop; ++i) {
        const std::vector<int> &faces = found[size_t(i)];
        if (kind != FEATURE_UNTIL && debug21()) {
            progress_info("<FEAT> : Found %d faces ", int(faces.size()));
            for (size_t k = 0; k < faces.size(); ++k) {
                progress_continue("%d ", faces[k]);
                if (k % 8 == 7) {
                    progress_continue("\n");
                    progress_info("%s", "");
                }
            }
            progress_info("\n");
            progress_info("\n");
        }
        if (faces.empty()) {
            *status = FACE_PICKS_NONE_FOUND;
            // The other picks are still read. Their success does not clear the status, so the
            // caller learns that a pick came out empty even if faces were added.
            continue;
        }
        for (int f : faces) {
            const int id = read_found_face(model, f, ids, store, accum, &stop, status);
            // A failed face ends the faces of its pick; stop ends the picks as well. Ids appended
            // before that stay in the feature.
            if (stop || id < 0)
                break;
            // Looked up again after each read instead of being kept, because read_found_face may
            // grow the store in between.
            feature_info *info = *info_slot(store, feature_entry);
            if (!append_face_id(info, id)) {
                progress_error("ERROR  : unable to extend storage - no memory\n");
                *status = -1;
                stop = true;
                break;
            }
        }
    }
    free_edge_picks(picks, n);
}

// Silent when status is 0. It changes nothing: the faces found so far stay with the feature.
void warn_feature_faces(const char *kind, int feature, int solid, int status, int count)
{
    if (status != 0)
        progress_warning("Warning: picks of %s %d found %d faces (status %d) - solid %d - kept with the faces found\n",
                         kind, feature, count, status, solid);
}
