// The edge picks of fillets and chamfers read into pick records: picks
// through two relimited edges, and functional or trimmed edges, each side
// resolved to the faces it designates.
#include "catia4_read/csg/edge_picks.h"

#include "catia4_read/csg/relimited_edges.h"
#include "catia4_read/file/element_access.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cstdint>
#include <cstdlib>

namespace {
// Two sub-record layouts are fixed here: sub-record 190 of a relimited edge carries face groups of
// 16 bytes, and sub-record 224 of a fillet or chamfer carries face references of 6 bytes from byte
// 24 on, two to a pick.
enum {
    READER_PRIMITIVE = -1,
    READER_CSG_PRIMITIVE = 200,
    READER_EDGE = 36,
    SUBTYPE_FILLET = 26,
    SUBTYPE_CHAMFER = 30,
    SUB_EDGE = 190,
    SUB_PICKS = 224,
    MARK_FUNCTIONAL = 250,
    MARK_TRIMMED = 7,
    MARK_NONE = 251,
    AT_REFERENCES = 24,
    REFERENCE_BYTES = 6,
    GROUP_BYTES = 16,
    GROW_PICKS = 10,
};

// A sub-record body as read (owned) with its big-endian fields.
struct sub_body {
    unsigned char *bytes;
    int length;
    // half and word read without a bounds check, so the range has to be confirmed with has before
    // they are called.
    bool has(int at, int n) const { return at >= 0 && at + n <= length; }
    // The cast through int16_t keeps the sign: bytes FF FE give -2, not 65534.
    int half(int at) const { return int16_t(uint16_t(bytes[at] << 8 | bytes[at + 1])); }
    int word(int at) const
    {
        // Bytes are widened to unsigned before the shift, since a top byte of 128 or more would
        // not fit a signed int.
        return int32_t(uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
                       uint32_t(bytes[at + 3]));
    }
};

// False can still leave a body in bytes, so callers free it on both outcomes. An element of 0 or
// less is not looked up and gives null bytes with length 0.
bool read_sub(int element, int number, sub_body *b)
{
    int status = 0;
    b->length = 0;
    b->bytes = element > 0 ? read_cat_sub_record(cat_record_of(element), number, 1, &b->length, &status) : nullptr;
    // With length 0 a failed or odd read makes has refuse each field.
    if (b->bytes && b->length < 0)
        b->length = 0;
    return b->bytes != nullptr && status == 0;
}

bool debug22(void)
{
    return translator_options.debug_level == 22;
}

// The faces of the side's designation, with the shared status.
void resolve_side(pick_side *s, int *status)
{
    // Cleared before the early return, so an empty side ends with no faces and leaves *status as
    // the previous side set it.
    s->faces = nullptr;
    s->nface = 0;
    if (s->prim <= 0 && s->type == 0 && s->pos == 0)
        return;
    get_cat_relimited_edge_faces(s->type, s->pos, s->prim, &s->faces, &s->nface, status);
}

void trace_side(const pick_side &s)
{
    progress_debug("type %3d pos %3d prim %6d nface %3d\n", s.type, s.pos, s.prim, s.nface);
    progress_debug("Debug: Faces ");
    for (int k = 0; k < s.nface; ++k)
        progress_continue("%6d ", s.faces[k]);
    progress_continue("\n");
}

// The zeroed record has two empty sides and no trims, so free_pick_rec can take it at whatever
// stage the filling stops. Null means no memory.
pick_rec *new_pick(int type)
{
    pick_rec *p = static_cast<pick_rec *>(calloc(1, sizeof(pick_rec)));
    if (p)
        p->pick_type = type;
    return p;
}

// The side of face group g (16 bytes each from first) naming the
// primitive at the edge's pointer.
pick_side side_of(const sub_body &b, int first, int g, int edge, int pointer)
{
    pick_side s = {0, 0, 0, 0, nullptr};
    // With first = 8 and g = 1 the group starts at byte 24: the type is read from bytes 28-31 and
    // the position from 36-39. The primitive comes from the edge's INDEX pointers, not from the
    // body.
    const int at = first + GROUP_BYTES * g;
    // A group that runs past the body leaves the side empty, which resolve_side then skips.
    if (!b.has(at, GROUP_BYTES))
        return s;
    s.type = b.word(at + 4);
    s.pos = b.word(at + 12);
    s.prim = get_cat_index_ptr_n(edge, pointer);
    return s;
}

bool same_designation(const pick_side &a, const pick_side &b)
{
    // The resolved faces are left out of the comparison because they follow from these three
    // values, and the sides compared in read_edge_picks_cat are not resolved yet.
    return a.type == b.type && a.pos == b.pos && a.prim == b.prim;
}

// One of the first n records has the two sides, in either order.
bool repeats(pick_rec *const *recs, int n, const pick_side &a, const pick_side &b)
{
    for (int i = 0; i < n; ++i) {
        const pick_rec &r = *recs[i];
        if ((same_designation(r.side1, a) && same_designation(r.side2, b)) ||
            (same_designation(r.side1, b) && same_designation(r.side2, a)))
            return true;
    }
    return false;
}

// The relimited edge of face reference k of the table: its designation.
bool reference_side(const sub_body &b, int entry, int k, pick_side *s, int *status)
{
    // Reference k = 3 starts at byte 24 + 18 = 42, and bytes 46-47 hold the number of the entry's
    // pointer that leads to the relimited edge. The caller has checked that the reference lies in
    // the body.
    const int at = AT_REFERENCES + REFERENCE_BYTES * k;
    *s = pick_side{0, 0, 0, 0, nullptr};
    const int edge = get_cat_index_ptr_n(entry, b.half(at + 4));
    get_cat_relimited_edge(edge, &s->type, &s->pos, &s->prim, status);
    return *status == 0;
}
}  // namespace

void free_pick_rec(pick_rec *pick)
{
    if (!pick)
        return;
    free(pick->side1.faces);
    free(pick->side2.faces);
    // Each trim owns its own face array, so these go before the array that holds the trims.
    for (int k = 0; k < pick->ntrim; ++k)
        free(pick->trims[k].faces);
    free(pick->trims);
    free(pick);
}

void free_edge_picks(pick_rec **picks, int count)
{
    if (!picks)
        return;
    // Null slots are allowed: rd_feature_edges_catia clears a slot once it has freed that record
    // itself.
    for (int i = 0; i < count; ++i)
        free_pick_rec(picks[i]);
    free(picks);
}

pick_rec *read_trimming_edge_cat(int admit_variant6, int edge, int *status)
{
    *status = 0;
    const int type = get_cat_ent_type_at(edge), subtype = get_cat_ent_subtype_at(edge);
    if (type != READER_EDGE || subtype != 0) {
        *status = TRIM_NOT_AN_EDGE;
        progress_error("Error: Failed to get trimming edge from entity %6d type %6d %6d\n", edge / 8 + 1, type,
                       subtype);
        return nullptr;
    }
    sub_body b;
    if (!read_sub(cat_element_of_entry(edge), SUB_EDGE, &b) || !b.has(0, 8)) {
        free(b.bytes);
        *status = TRIM_NO_SUB;
        progress_error("Error: Failed to get subrecord for trimming relimited edge %6d\n", edge / 8 + 1);
        return nullptr;
    }
    // The marker in byte 7 chooses the form of the edge; the variant in bytes 2-3 matters for
    // functional edges alone.
    const int variant = b.half(2), marker = b.bytes[7];
    // The run of 8-byte groups that open with 1, then the face groups.
    int first = 8;
    // first ends at the byte where the face groups begin. With two opening groups at 8 and 16 it
    // becomes 24, so face group 1 lies at 40 and group 2 at 56.
    for (; b.has(first, 8) && b.half(first) == 1; first += 8)
        if (debug22())
            progress_debug("Info: %6d %6d %6d %6d\n", b.half(first), b.half(first + 2), b.half(first + 4),
                           b.half(first + 6));
    if (debug22())
        for (int at = first; b.has(at, GROUP_BYTES); at += GROUP_BYTES)
            progress_debug("Info: %6d %6d %6d %6d %6d %6d %6d %6d\n", b.half(at), b.half(at + 2), b.half(at + 4),
                           b.half(at + 6), b.half(at + 8), b.half(at + 10), b.half(at + 12), b.half(at + 14));
    pick_rec *p = nullptr;
    if (marker == MARK_NONE) {
        *status = TRIM_NO_EDGE;
    } else if (marker == MARK_FUNCTIONAL) {
        const bool pair = variant >= 7 && variant <= 11, single = variant == 6 && admit_variant6;
        // A variant not taken leaves p null with status 0, so the pointer loop of
        // read_edge_picks_cat goes on to the next pointer instead of ending there.
        if (!pair && !single) {
            progress_debug("<HERE>: FOUND EDGE %d\n", edge / 8 + 1);
        } else if ((p = new_pick(PICK_TYPE_PRIMARY)) != nullptr) {
            progress_debug("<HERE>: FOUND FUNCTIONAL EDGE %d\n", edge / 8 + 1);
            if (pair) {
                p->side1 = side_of(b, first, 1, edge, 2);
                p->side2 = side_of(b, first, 2, edge, 3);
            } else {
                // The one face of variant 6 goes to side 2 and side 1 stays empty;
                // rd_feature_edges_catia later fills side 1 of the first two records from the
                // third.
                p->side2 = side_of(b, first, 1, edge, 2);
            }
            resolve_side(&p->side1, status);
            resolve_side(&p->side2, status);
        }
    } else if (marker == MARK_TRIMMED) {
        if ((p = new_pick(PICK_TYPE_PRIMARY)) != nullptr) {
            // Group 0 is passed over, and group g pairs with pointer g + 1 here as well as in the
            // trims below.
            p->side1 = side_of(b, first, 1, edge, 2);
            p->side2 = side_of(b, first, 2, edge, 3);
            resolve_side(&p->side1, status);
            resolve_side(&p->side2, status);
            // Groups from 3 on are trims, until the body ends or the upper half of the type word
            // is not zero, which marks a group of another sort.
            for (int g = 3; b.has(first + GROUP_BYTES * g, GROUP_BYTES); ++g) {
                if ((uint32_t(b.word(first + GROUP_BYTES * g + 4)) >> 16) != 0)
                    break;
                // The result goes to a separate pointer so that p->trims still owns the old array
                // when realloc fails; the trims read so far are then kept.
                pick_side *grown =
                    static_cast<pick_side *>(realloc(p->trims, sizeof(pick_side) * size_t(p->ntrim + 1)));
                if (!grown)
                    break;
                p->trims = grown;
                p->trims[p->ntrim] = side_of(b, first, g, edge, g + 1);
                resolve_side(&p->trims[p->ntrim], status);
                // Counted after the slot is filled, so that ntrim covers initialised trims alone
                // when the record is freed.
                ++p->ntrim;
            }
        }
    } else {
        *status = TRIM_UNKNOWN_MARK;
        progress_error("Error: Unrecognised subrecord for trimming relimited edge %6d\n", edge / 8 + 1);
    }
    free(b.bytes);
    if (p && debug22()) {
        trace_side(p->side1);
        trace_side(p->side2);
        for (int k = 0; k < p->ntrim; ++k)
            trace_side(p->trims[k]);
    }
    return p;
}

pick_rec **read_edge_picks_cat(int primitive, int admit_variant6, int *count, int *status)
{
    *count = 0;
    *status = 0;
    // An element without a valid address becomes entry -1, and the type test below decides on what
    // the access layer reports for it.
    const int entry = primitive > 0 ? cat_entry_of_element(primitive) : -1;
    const int type = get_cat_ent_type_at(entry), subtype = get_cat_ent_subtype_at(entry);
    // A history element: reader type -1, or the 200 + subtype that the
    // access layer gives a CSG primitive (raw type 232) outside the CSG read.
    const bool primitive_element = type == READER_PRIMITIVE || type == READER_CSG_PRIMITIVE + subtype;
    if (!primitive_element || (subtype != SUBTYPE_FILLET && subtype != SUBTYPE_CHAMFER)) {
        *status = PICKS_NOT_A_FEATURE;
        progress_error("ERROR  : Failed to get primitive edges for entity %6d type %6d %6d\n", primitive, type,
                       subtype);
        return nullptr;
    }
    const int pointers = get_cat_index_nptr(entry);
    // One slot per pointer is enough for the functional edges, as a pointer yields at most one
    // record. The minimum of 1 keeps the request from being empty.
    int capacity = pointers > 0 ? pointers : 1;
    pick_rec **picks = static_cast<pick_rec **>(calloc(size_t(capacity), sizeof(pick_rec *)));
    if (!picks) {
        *status = PICKS_NO_TABLE;
        progress_error("ERROR  : Failed to malloc memory for primitive %6d\n", primitive);
        return nullptr;
    }
    sub_body b;
    if (!read_sub(primitive, SUB_PICKS, &b) || !b.has(0, 8)) {
        free(b.bytes);
        *status = PICKS_NO_TABLE;
        progress_error("ERROR  : Failed to get subrecord for primitive %6d\n", primitive);
        // The empty table is returned with *count 0, so the caller still has an array to free.
        return picks;
    }
    // The functional and trimmed edges among the pointers, up to the
    // first pointer that is none.
    progress_debug("\n");
    int functional = 0;
    for (int n = 1; n <= pointers; ++n) {
        const int p = get_cat_index_ptr_n(entry, n);
        if (debug22())
            progress_debug("Debug: xtra %6d %6d \n", n - 1, p / 8 + 1);
        // A local status, because a pointer that is no such edge is the normal end of this run and
        // not a failure of the read.
        int st = 0;
        pick_rec *r = read_trimming_edge_cat(admit_variant6, p, &st);
        // Tested before st: a record whose faces could not be resolved is kept, and the loop stops
        // after it.
        if (r)
            picks[functional++] = r;
        if (st != 0)
            break;
    }
    // Beside functional or trimmed edges the table's primary picks are recorded as automatic,
    // which opens them to the gap filling and to the removal of single edges in
    // rd_feature_edges_catia.
    const int primary_type = functional > 0 ? PICK_TYPE_AUTOMATIC : PICK_TYPE_PRIMARY;
    *status = 0;

    // The count is of face references, two to a pick: a value of 6 means three picks, at bytes 24,
    // 36 and 48.
    const int highest = b.half(4), references = b.half(6);
    if (references % 2 != 0)
        progress_warning("WARNING: Check sr 224 %6d type %6d %6d\n", primitive, type, subtype);
    int made = functional, previous = 0;
    bool gap = false;
    for (int i = 0; i < references / 2; ++i) {
        const int at = AT_REFERENCES + REFERENCE_BYTES * 2 * i;
        // A table shorter than its count ends the picks rather than being
        // read past its end.
        if (!b.has(at, 2 * REFERENCE_BYTES))
            break;
        const int t = b.half(at), k = b.half(at + 2);
        // Pick numbers 1, 2, 4 set the gap at the third pick, since 2 + 1 < 4. It stays set, and
        // from then on repeated primary picks are kept. The first two picks are not tested.
        if (i >= 2 && !gap && previous + 1 < k)
            gap = true;
        // Updated before the picks are filtered, so a skipped pick does not look like a hole in
        // the numbering.
        previous = k;
        if (k > highest) {
            if (translator_options.debug_level >= 22)
                progress_warning("WARNING: Exceeded pick num\n");
            continue;
        }
        if (t != PICK_TYPE_PRIMARY && t != PICK_TYPE_AUTOMATIC)
            continue;
        pick_side a, c;
        // A reference that cannot be read ends the picks with its status; the records made before
        // it are still returned.
        if (!reference_side(b, entry, 2 * i, &a, status))
            break;
        if (translator_options.debug_level >= 22) {
            if (b.half(at + REFERENCE_BYTES) != t)
                progress_warning("WARNING: Non matching pick type\n");
            if (b.half(at + REFERENCE_BYTES + 2) != k)
                progress_warning("WARNING: Non matching pick num\n");
        }
        if (!reference_side(b, entry, 2 * i + 1, &c, status))
            break;
        // The comparison covers the functional records alone, so two picks of the table with the
        // same sides both stay. Automatic picks stay even when they repeat.
        if (repeats(picks, functional, a, c) && t == PICK_TYPE_PRIMARY && !gap)
            continue;
        if (made == capacity) {
            pick_rec **grown =
                static_cast<pick_rec **>(realloc(picks, sizeof(pick_rec *) * size_t(capacity + GROW_PICKS)));
            // picks still holds the old table here, so the records made so far reach the caller.
            if (!grown) {
                *status = PICKS_NO_TABLE;
                progress_error("ERROR  : Failed to malloc memory for primitive %6d\n", primitive);
                break;
            }
            picks = grown;
            capacity += GROW_PICKS;
        }
        pick_rec *r = new_pick(t == PICK_TYPE_PRIMARY ? primary_type : t);
        if (!r) {
            *status = PICKS_NO_TABLE;
            progress_error("ERROR  : Failed to malloc memory for primitive %6d\n", primitive);
            break;
        }
        // The sides are resolved after the copy, so the face arrays belong to the record from the
        // start.
        r->side1 = a;
        r->side2 = c;
        resolve_side(&r->side1, status);
        resolve_side(&r->side2, status);
        picks[made++] = r;
        if (debug22()) {
            progress_debug("Debug: xtra %6d %6d \n", i, get_cat_index_ptr_n(entry, b.half(at + 4)) / 8 + 1);
            trace_side(r->side1);
            trace_side(r->side2);
        }
    }
    free(b.bytes);
    *count = made;
    // The table comes back with its count even when *status is not 0, and the caller has to free
    // it in that case too.
    return picks;
}
