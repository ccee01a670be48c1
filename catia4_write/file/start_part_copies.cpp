// What a new model takes from its start part: the DATA records of its
// initial elements, then the start part's further model-level elements, its
// drafts and views, the elements of its master workspace, its symbols and
// its subtype-45 chain. Set members and standards follow in
// start_part_standards.cpp.
#include "catia4_write/file/start_part_copies.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_write/file/colour_table.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"
#include "catia4_write/file/initial_records.h"
#include "frame/log/run_log.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
int32_t word_of(const unsigned char *b)
{
    return get_cat_word(b);
}

// Chain walks end at the head, at a zero link, or after as many steps as
// the INDEX section has entries.
int64_t walk_bound(const cat_start_part *sp)
{
    // Pointers begin at byte 40 of an entry, so no entry is shorter than that and the quotient is
    // an upper limit on their number. A 4000-byte section allows 101 steps.
    return sp->index_block_length / 40 + 1;
}

// Pointers to the start part's master workspace go to the new one.
int32_t master_rule(const void *context, int32_t target, int32_t, int32_t)
{
    const cat_write_state *ws = static_cast<const cat_write_state *>(context);
    // The target arrives with its tag byte cut off, so the head is masked to 24 bits before they
    // are compared. For other targets the 0 leaves the pointer as the start part had it.
    return target == (ws->start_part->heads[2] & 0xFFFFFF) ? ws->heads[CAT_HEAD_MASTER] : 0;
}

int add_draft_name(cat_write_state *ws, const char *name)
{
    char **grown = static_cast<char **>(realloc(ws->draft_names, size_t(ws->draft_name_count + 1) * sizeof(char *)));
    if (!grown)
        return 1;
    // The grown array is stored before the string is duplicated, because realloc has already
    // released the old block. The count rises only after strdup succeeds, so it does not cover a
    // null name.
    ws->draft_names = grown;
    ws->draft_names[ws->draft_name_count] = strdup(name);
    if (!ws->draft_names[ws->draft_name_count])
        return 1;
    ws->draft_name_count += 1;
    return 0;
}

// The identifier of a DATA record (its kind-1 sub-record) as ASCII text,
// trailing blanks and zero bytes cut.
std::string record_identifier(const unsigned char *rec, int size, bool ebcdic)
{
    int at = find_cat_sub_record(rec, size, 1);
    if (at < 0)
        return "";
    // The word at byte 4 counts double words and includes the 8-byte sub-record header: a count of
    // 3 means 16 bytes of text. A count of 1 or less, or text running past the record, gives an
    // empty name.
    int length = (get_cat_word(rec + at + 4) - 1) * 8;
    if (length <= 0 || at + 8 + length > size)
        return "";
    std::string id(reinterpret_cast<const char *>(rec + at + 8), size_t(length));
    // Conversion comes before trimming, since the loop below looks for the ASCII blank.
    if (ebcdic)
        util_ebcdic_ascii(&id[0], length, EBCDIC_TO_ASCII);
    while (!id.empty() && (id.back() == ' ' || id.back() == '\0'))
        id.pop_back();
    return id;
}

// ---- the initial elements taken from the start part ------------------------
void read_display_defaults(cat_write_state *ws, const unsigned char *rec, int size)
{
    cat_display_defaults &d = ws->display;
    // Sub-records 46 and 47 are taken independently. If one is missing or too short, its fields in
    // ws->display keep the values they had.
    int at = find_cat_sub_record(rec, size, 46);
    if (at >= 0 && at + 8 + 16 <= size) {
        const unsigned char *b = rec + at + 8;
        // Type numbers are stored counting from 1 and kept counting from 0, hence the - 1 here and
        // below. Thicknesses and the nu and nv counts are taken as they are.
        d.point_type = b[0] - 1;
        d.curve_type = b[1] - 1;
        d.plane_boundary_type = b[2] - 1;
        d.thickness = b[3];
        d.line_type = b[5] - 1;
        d.face_boundary_pick = b[6] & 1;
        d.face_isoparm_pick = (b[6] >> 1) & 1;
        // Byte 7 packs eight switches, lowest bit first: a value of 5 turns on point_ids and
        // plane_boundary and turns the other six off.
        d.point_ids = b[7] & 1;
        d.plane_ids = (b[7] >> 1) & 1;
        d.plane_boundary = (b[7] >> 2) & 1;
        d.face_ids = (b[7] >> 3) & 1;
        d.surface_boundary = (b[7] >> 4) & 1;
        d.surface_boundary_pick = (b[7] >> 5) & 1;
        d.surface_isoparm_pick = (b[7] >> 6) & 1;
        d.face_boundary = (b[7] >> 7) & 1;
        d.surface_boundary_type = b[8] - 1;
        d.surface_isoparm_type = b[9] - 1;
        d.surface_iso_nu = b[10];
        d.surface_iso_nv = b[11];
        d.face_boundary_type = b[12] - 1;
        d.face_isoparm_type = b[13] - 1;
        d.face_iso_nu = b[14];
        d.face_iso_nv = b[15];
    }
    at = find_cat_sub_record(rec, size, 47);
    if (at >= 0 && at + 8 + 5 <= size) {
        const unsigned char *b = rec + at + 8;
        d.draw_thickness = b[1];
        d.draw_curve_type = b[2] - 1;
        d.draw_point_type = b[3] - 1;
        d.draw_line_type = b[4] - 1;
    }
}

void patch_standards_texts(cat_write_state *ws, unsigned char *rec, int size)
{
    int at = find_cat_sub_record(rec, size, 117);
    // The 24 bytes checked are 8 of logon name, 2 left as they were and 14 of date.
    if (at >= 0 && at + 8 + 24 <= size) {
        put_cat_text(rec + at + 8, ws->logon_name, 8, ws->opts.mvs_model);
        memcpy(rec + at + 8 + 10, ws->date_copy, 14);
    }
    // The display defaults are read even when sub-record 117 is absent. This is the one place in
    // this file where they are loaded, so they are set only once the data of head 0 has been
    // copied.
    read_display_defaults(ws, rec, size);
}

// The master workspace record grows by one view entry (10 dw); with drafts
// its list of views gains a copy of its first entry in front and the views
// behind it are numbered one higher.
int extend_master_views(cat_write_state *ws, unsigned char **rec, int *size)
{
    // If realloc fails, *rec still points to the old block and the caller still owns it. The 80
    // extra bytes are allocated and zeroed in any case, but *size takes them in only when an entry
    // is really inserted, so the early returns below leave the record at its old length.
    unsigned char *grown = static_cast<unsigned char *>(realloc(*rec, size_t(*size) + 80));
    if (!grown)
        return 1;
    *rec = grown;
    memset(grown + *size, 0, 80);
    int at = find_cat_sub_record(grown, *size, 9);
    if (at < 0 || !ws->opts.draft)
        return 0;
    int sub_dw = get_cat_word(grown + at + 4);
    int data = at + 8;
    if (sub_dw < 1 || at + sub_dw * 8 > *size)
        return 0;
    // Everything from the first view entry to the end of the record moves back by 80 bytes,
    // including any sub-records behind the list. The ranges overlap, so memmove is needed.
    memmove(grown + data + 80, grown + data, size_t(*size - data));
    int list_end = at + sub_dw * 8 + 80;
    // The loop covers just the shifted entries. With sub_dw 21 the list holds 160 bytes, so two
    // entries are visited, at data + 80 and data + 160, and views 1 and 2 become 2 and 3. Numbers
    // of zero or below stay.
    for (int e = data + 80; e + 2 <= list_end; e += 80) {
        int number = static_cast<int16_t>(get_cat_half(grown + e));
        if (number > 0)
            put_cat_half(grown + e, number + 1);
    }
    // Two lengths in double words must both grow by 10: the sub-record's own and the one in the
    // second word of the whole record. If either were left behind, a search through the
    // sub-records would lose its place.
    put_cat_word(grown + at + 4, sub_dw + 10);
    put_cat_word(grown + 4, get_cat_word(grown + 4) + 10);
    *size += 80;
    // The front entry becomes the default view 1.
    put_cat_half(grown + data, 1);
    put_cat_half(grown + data + 2, 0);
    put_cat_word(grown + data + 4, 0);
    // Nine doubles follow the 8 bytes set above, so the full 80 bytes of the front entry are
    // overwritten and nothing of the old first entry remains in it.
    const double view[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0};
    for (int k = 0; k < 9; ++k)
        put_cat_double(grown + data + 8 + 8 * k, view[k], ws->opts.mvs_model);
    return 0;
}

void patch_view_fit(cat_write_state *ws, unsigned char *rec, int size)
{
    int at = find_cat_sub_record(rec, size, 107);
    if (at < 0 || at + 80 > size)
        return;
    // The values are put in only where these three half-words match; a record with any other
    // layout is left as it came. The last float ends at at + 80, the limit checked above.
    if (get_cat_half(rec + at + 16) != 257 || get_cat_half(rec + at + 18) != 265 || get_cat_half(rec + at + 20) != 2561)
        return;
    int mvs = ws->opts.mvs_model;
    put_cat_float(rec + at + 28, ws->view_scale, mvs);
    for (int k = 0; k < 3; ++k)
        put_cat_float(rec + at + 68 + 4 * k, ws->view_centre[k], mvs);
}
}  // namespace

int32_t sp_address_map::find(int32_t old) const
{
    // The search is linear and the first pair wins if an address was added twice. A result of 0
    // cannot be mistaken for an entry, because INDEX addresses start at 1.
    for (const auto &p : pairs)
        if (p.first == old)
            return p.second;
    return 0;
}

std::vector<int32_t> sp_chain_members(cat_start_part *sp, int32_t head, bool backwards)
{
    // The whole ring is gathered before anything is copied, so callers loop over a fixed list. A
    // damaged ring that circles without meeting its head stops at the step limit, and addresses
    // may then occur more than once.
    std::vector<int32_t> out;
    int32_t at = head;
    for (int64_t steps = walk_bound(sp); steps > 0; --steps) {
        unsigned char *e = read_start_part_index_entry(sp, at);
        int32_t next = backwards ? start_part_entry_previous(e) : start_part_entry_next(e);
        free(e);
        if (next <= 0 || next == head)
            break;
        out.push_back(next);
        at = next;
    }
    return out;
}

std::vector<int32_t> sp_all_entries(cat_start_part *sp)
{
    std::vector<int32_t> out;
    int32_t at = 1;
    for (int64_t steps = walk_bound(sp); steps > 0; --steps) {
        unsigned char *e = read_start_part_index_entry(sp, at);
        int length = e ? get_cat_half(e) : 0;
        free(e);
        // Both the length in the first half-word and INDEX addresses count double words, so adding
        // them gives the next entry: one of 48 bytes at address 1 is followed by address 7. A zero
        // length would keep the walk on the same spot, so it ends there.
        if (length <= 0)
            break;
        out.push_back(at);
        at += length;
    }
    return out;
}

void sp_entry_kind(cat_start_part *sp, int32_t address, int *type, int *subtype, int *view, int *pointers)
{
    unsigned char *e = read_start_part_index_entry(sp, address);
    start_part_entry_type(e, type, subtype);
    // The view number is signed, so it is widened through int16_t. An entry that cannot be read
    // gives 0 for the view and the pointer count.
    if (view)
        *view = e ? static_cast<int16_t>(get_cat_half(e + 6)) : 0;
    if (pointers)
        *pointers = e ? get_cat_half(e + 32) : 0;
    free(e);
}

int32_t sp_entry_pointer(cat_start_part *sp, int32_t address, int k)
{
    unsigned char *e = read_start_part_index_entry(sp, address);
    int32_t p = 0;
    // An index is accepted only if it lies within both the entry's pointer count and its real
    // size, since the count alone could lead past the buffer. The tag byte is still in the result,
    // so callers must mask it before using it as an address.
    if (e && k >= 0 && k < get_cat_half(e + 32) && 40 + 4 * (k + 1) <= start_part_entry_size(e))
        p = word_of(e + 40 + 4 * k);
    free(e);
    return p;
}

// The entry and its record are read into private buffers, patched there and then appended
// together, so the start part itself stays unchanged. The new addresses are those next in line
// when the call begins, so nothing else may be appended between taking them and
// append_cat_element.
int copy_sp_element(cat_write_state *ws, int32_t old_address, const sp_copy &how, int32_t *new_address)
{
    cat_start_part *sp = ws->start_part;
    unsigned char *entry = read_start_part_index_entry(sp, old_address);
    if (!entry)
        return 1;
    int entry_size = start_part_entry_size(entry);
    int32_t data = start_part_entry_data_address(entry);
    int rec_size = 0;
    // A data address of zero is a valid case: the element has no DATA record, and its copy gets a
    // zero data address as well. A positive address whose record cannot be read is an error.
    unsigned char *rec = data > 0 ? ses_read_ptr_entry(sp, data, &rec_size) : nullptr;
    if (data > 0 && !rec) {
        free(entry);
        return 1;
    }
    int32_t own = ws->next_index_addr;
    put_cat_half(entry, entry_size / 8);
    put_cat_word(entry + 20, rec ? ws->next_data_addr : 0);
    put_cat_word(entry + 36, own);
    if (how.subtype >= 0)
        entry[5] = static_cast<unsigned char>(how.subtype);
    if (how.view_increment)
        put_cat_half(entry + 6, get_cat_half(entry + 6) + how.view_increment);
    int count = get_cat_half(entry + 32);
    for (int k = 0; k < count && 40 + 4 * (k + 1) <= entry_size; ++k) {
        unsigned char *p = entry + 40 + 4 * k;
        int32_t word = word_of(p);
        int32_t target = word & 0xFFFFFF;
        // A pointer to the element itself goes to the new address without asking the rule. With no
        // rule, other pointers keep their start part address. For old address 50 and new address
        // 120, the word 0x03000032 becomes 0x03000078: the tag stays and the low 24 bits change.
        int32_t now = target == old_address ? own : how.rule ? how.rule(how.context, target, old_address, own) : 0;
        // The rule can still refuse here without leaving a trace in the new model: nothing has
        // been appended, and no stamp has been taken from the counter.
        if (now < 0) {
            free(entry);
            free(rec);
            return -2;
        }
        if (now > 0)
            put_cat_word(p, int32_t((uint32_t(word) & 0xFF000000u) | (uint32_t(now) & 0xFFFFFFu)));
    }
    if (rec) {
        // Word 0 of the record points back to its INDEX entry, so it must hold the same address as
        // byte 36 of the entry. Without how.stamp the record keeps the start part's stamp and the
        // counter does not move.
        put_cat_word(rec, own);
        if (how.stamp)
            put_cat_word(rec + 12, ws->rec_serial++);
    }
    // The chain row is extended first, as an argument of the append, and a negative address marks
    // the start of a run. Unlike the early exits, this path does not free rec or entry after the
    // call.
    int r = append_cat_element(ws, add_cat_chain_ptr(ws, how.row, how.new_run ? -own : own), rec, entry);
    if (r == 0 && new_address)
        *new_address = own;
    return r;
}

int copy_sp_initial_data(cat_write_state *ws, int head, int stamp, unsigned char **rec, int *size)
{
    *rec = ses_get_model_ptrs(ws->start_part, head, size);
    // The record is addressed to the next INDEX entry, so it has to be fetched right before its
    // element is appended. Heads 0, 2 and 8 get further changes, which may enlarge the buffer; the
    // other heads get just these two words.
    if (!*rec)
        return 1;
    put_cat_word(*rec, ws->next_index_addr);
    put_cat_word(*rec + 12, stamp);
    if (head == 0)
        patch_standards_texts(ws, *rec, *size);
    else if (head == 2)
        return extend_master_views(ws, rec, size);
    else if (head == 8)
        patch_view_fit(ws, *rec, *size);
    return 0;
}

int copy_start_part_dim_std(cat_write_state *ws, unsigned char **rec, int *size)
{
    cat_start_part *sp = ws->start_part;
    int32_t head = sp->heads[0] & 0xFFFFFF;
    // Walking backwards means that, of several 202/2 elements, the one nearest the end of the
    // chain is taken.
    for (int32_t at : sp_chain_members(sp, head, true)) {
        int type = 0, subtype = 0;
        sp_entry_kind(sp, at, &type, &subtype);
        if (type != 202 || subtype != 2)
            continue;
        unsigned char *e = read_start_part_index_entry(sp, at);
        *rec = ses_read_ptr_entry(sp, start_part_entry_data_address(e), size);
        free(e);
        if (!*rec)
            return 1;
        put_cat_word(*rec, ws->next_index_addr);
        put_cat_word(*rec + 12, 1);
        return 0;
    }
    progress_warning("Warn: Failed to locate DIM STD record\n");
    return -1;
}

// ---- the copies after the nine ---------------------------------------------
int copy_sp_model_elements(cat_write_state *ws, sp_address_map &)
{
    cat_start_part *sp = ws->start_part;
    static const int k_kinds[][2] = {{251, 0},  {251, 128}, {201, 1}, {201, 129}, {201, 2}, {201, 130},
                                     {201, 65}, {202, 1},   {202, 3}, {202, 4},   {202, 5}, {202, 2}};
    sp_copy how{2, false, true, 0, -1, nullptr, nullptr};
    for (int32_t at : sp_chain_members(sp, sp->heads[0] & 0xFFFFFF)) {
        int type = 0, subtype = 0;
        sp_entry_kind(sp, at, &type, &subtype);
        bool wanted = false;
        // Both type and subtype must match a listed pair; elements of other kinds on the chain are
        // passed over without error. With drafts the 202/2 element, the kind
        // copy_start_part_dim_std looks for, is skipped too.
        for (const auto &k : k_kinds)
            wanted = wanted || (k[0] == type && k[1] == subtype);
        if (!wanted || (type == 202 && subtype == 2 && ws->opts.draft))
            continue;
        int r = copy_sp_element(ws, at, how, nullptr);
        if (r != 0)
            return r;
    }
    return 0;
}

namespace {
int copy_sp_draft(cat_write_state *ws, int32_t draft, sp_address_map &views)
{
    cat_start_part *sp = ws->start_part;
    int type = 0, subtype = 0;
    sp_entry_kind(sp, draft, &type, &subtype);
    // Anything but a draft (type 0 with subtype 33 or 161) is ignored and counts as success.
    if (type != 0 || (subtype != 33 && subtype != 161))
        return 0;
    unsigned char *e = read_start_part_index_entry(sp, draft);
    int size = 0;
    unsigned char *rec = e ? ses_read_ptr_entry(sp, start_part_entry_data_address(e), &size) : nullptr;
    std::string name = rec ? record_identifier(rec, size, ws->opts.mvs_model != 0) : "";
    free(e);
    free(rec);
    // The name is noted before the decision on copying, so the drafts whose own element is not
    // copied below are listed too.
    if (!name.empty() && add_draft_name(ws, name.c_str()) != 0)
        return 1;
    bool head = draft == (sp->heads[3] & 0xFFFFFF);
    // The head draft and drafts of subtype 161 contribute only their views. Any other draft starts
    // a new run in row 3, and its views are appended behind it in the same row, so the draft must
    // go first.
    if (subtype == 33 && !head) {
        sp_copy how{3, true, true, 0, -1, master_rule, ws};
        int r = copy_sp_element(ws, draft, how, nullptr);
        if (r != 0)
            return r;
    }
    int32_t head_view = sp->heads[4] & 0xFFFFFF;
    for (int32_t at : sp_chain_members(sp, draft)) {
        int vt = 0, vs = 0;
        sp_entry_kind(sp, at, &vt, &vs);
        // Views of subtype 0 are taken in every case. Those of subtype 128 are taken too, except
        // that the head view is left out when the model has no drafts.
        if (vt != 30 || !(vs == 0 || (vs == 128 && (at != head_view || ws->opts.draft))))
            continue;
        // With drafts each view number rises by one, in step with the renumbering in
        // extend_master_views: view 1 becomes 2. In a draft of subtype 161 the records are stamped
        // and views of subtype 128 turn into subtype 0.
        sp_copy how{3,           false, subtype == 161, ws->opts.draft ? 1 : 0, subtype == 161 && vs == 128 ? 0 : -1,
                    master_rule, ws};
        int32_t now = 0;
        int r = copy_sp_element(ws, at, how, &now);
        if (r != 0)
            return r;
        views.pairs.push_back({at, now});
        // This reads the start part's entry again, which still has its old view number, so the
        // increment has to be added here as well.
        unsigned char *copy = read_start_part_index_entry(sp, at);
        int number = copy ? static_cast<int16_t>(get_cat_half(copy + 6)) + (ws->opts.draft ? 1 : 0) : 0;
        free(copy);
        unsigned char word[4];
        // Fetches the data address just stored at byte 20 of the new entry. INDEX addresses count
        // 8-byte units and word addresses 4-byte units, both from 1: for now = 10 the entry starts
        // at byte 72, and word 24 lies at byte 92. The view table pairs that address with the new
        // view number.
        if (cat_read_word(&ws->work[CAT_T5], nullptr, 2 * int64_t(now) + 4, word) != 0 ||
            append_cat_pair(&ws->view_table, &ws->view_count, &ws->view_capacity, get_cat_word(word), number) != 0)
            return 1;
    }
    return 0;
}
}  // namespace

int copy_sp_drafts(cat_write_state *ws, sp_address_map &views)
{
    cat_start_part *sp = ws->start_part;
    int32_t head = sp->heads[3] & 0xFFFFFF;
    // The head draft goes first whatever its place in the INDEX section; the others follow in
    // INDEX order. The scan takes subtype 33 only, so a draft of subtype 161 is copied only as the
    // head, and the test on head keeps it from being copied twice.
    int r = copy_sp_draft(ws, head, views);
    for (int32_t at : sp_all_entries(sp)) {
        if (r != 0)
            break;
        int type = 0, subtype = 0;
        sp_entry_kind(sp, at, &type, &subtype);
        if (type == 0 && subtype == 33 && at != head)
            r = copy_sp_draft(ws, at, views);
    }
    return r;
}

int copy_sp_master_elements(cat_write_state *ws)
{
    cat_start_part *sp = ws->start_part;
    int32_t misc2 = sp->heads[7] & 0xFFFFFF;
    sp_copy how{0, false, true, ws->opts.draft ? 1 : 0, -1, nullptr, nullptr};
    for (int32_t at : sp_chain_members(sp, sp->heads[2] & 0xFFFFFF)) {
        int type = 0, subtype = 0;
        sp_entry_kind(sp, at, &type, &subtype);
        // The 83/129 element that heads[7] points to is copied only with drafts; others of that
        // kind, and the 143/0 elements, are copied either way.
        bool axis2d = type == 83 && subtype == 129 && (at != misc2 || ws->opts.draft);
        if (!axis2d && !(type == 143 && subtype == 0))
            continue;
        int r = copy_sp_element(ws, at, how, nullptr);
        if (r != 0)
            return r;
    }
    return 0;
}

namespace {
// The first element of type 0 and the subtype, then its chain, into a row.
int copy_sp_chain_of(cat_write_state *ws, int subtype, int row, bool stamp, bool record)
{
    cat_start_part *sp = ws->start_part;
    for (int32_t at : sp_all_entries(sp)) {
        int t = 0, s = 0;
        sp_entry_kind(sp, at, &t, &s);
        if (t != 0 || s != subtype)
            continue;
        std::vector<int32_t> members = sp_chain_members(sp, at);
        // sp_chain_members leaves out the element it starts from, so the leader is put back in
        // front.
        members.insert(members.begin(), at);
        sp_copy how{row, false, stamp, 0, -1, nullptr, nullptr};
        for (int32_t m : members) {
            int32_t now = 0;
            int r = copy_sp_element(ws, m, how, &now);
            // The old and new addresses go into symbol_map, so that a symbol can later be looked
            // up by its start part address.
            if (r == 0 && record)
                r = append_cat_pair(&ws->symbol_map, &ws->symbol_map_count, &ws->symbol_map_capacity, m, now);
            if (r != 0)
                return r;
        }
        // Only the first matching chain is copied. A start part without one is no error and adds
        // nothing.
        return 0;
    }
    return 0;
}
}  // namespace

int copy_sp_symbols(cat_write_state *ws)
{
    return copy_sp_chain_of(ws, 38, 5, true, true);
}

int copy_sp_group45(cat_write_state *ws)
{
    // Unlike the symbols, these records keep the stamps they had in the start part, and no address
    // pairs are noted.
    return copy_sp_chain_of(ws, 45, 7, false, false);
}

void load_start_part_colours(cat_write_state *ws)
{
    cat_colour_table &t = ws->colours;
    bool debug = ws->opts.debug_level == 20;
    // State 0 is set first, so every early return below leaves the model without a start part
    // table.
    t.state = 0;
    const unsigned char *r16 = get_start_part_record(ws->start_part, 16);
    if (!r16) {
        if (debug)
            cat_progress_direct("DEBUG Model record 16 not found in start part\n");
        return;
    }
    if (r16[12] != 1 || r16[13] != 1) {
        if (debug)
            cat_progress_direct("DEBUG Colour table not stored in start part\n");
        return;
    }
    int size = 0;
    unsigned char *misc1 = ses_get_model_ptrs(ws->start_part, 1, &size);
    if (!misc1) {
        if (debug)
            cat_progress_direct("DEBUG misc1 record not found in start part\n");
        return;
    }
    int at = find_cat_sub_record(misc1, size, 17);
    if (at < 0) {
        if (debug)
            cat_progress_direct("DEBUG Colour table not found in start part\n");
        free(misc1);
        return;
    }
    // The table is 128 slots of two half-words; a shorter body (or one
    // that its record does not hold) is not taken.
    int64_t body = (int64_t(get_cat_word(misc1 + at + 4)) - 1) * 8;
    // With 128 slots the body must hold 512 bytes, which is a length word of at least 65, as (65 -
    // 1) x 8 = 512. The second test makes sure the record really contains them.
    if (body < 4 * CAT_COLOUR_SLOTS || at + 8 + 4 * CAT_COLOUR_SLOTS > size) {
        progress_warning(
            "Warning: the colour table of the start part holds %lld bytes, not %d: the default "
            "colour table is used\n",
            static_cast<long long>(body < 0 ? 0 : body), 4 * CAT_COLOUR_SLOTS);
        free(misc1);
        return;
    }
    const unsigned char *slots = misc1 + at + 8;
    static const double k_fixed[6][3] = {{1, 1, 1}, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}};
    // The first six colours are constants; the slots that would hold them are not read.
    for (int i = 0; i < 6; ++i)
        for (int c = 0; c < 3; ++c)
            t.rgb[i][c] = k_fixed[i][c];
    for (int i = 6; i < CAT_COLOURS; ++i) {
        // Colour i lies in slot i + 2, so colour 6 is read from byte 32 of the table. The slot's
        // first half-word is kept unchanged beside the colour.
        const unsigned char *s = slots + 4 * (i + 2);
        t.kept[i + 2] = uint16_t(get_cat_half(s));
        int word = get_cat_half(s + 2);
        // The second half-word holds blue above green above red, four bits apart, with 15 as full
        // strength: 0x0F80 gives blue 1.0, green 8/15 and red 0.
        t.rgb[i][2] = ((word >> 8) & 0xFF) / 15.0;
        t.rgb[i][1] = ((word >> 4) & 0xF) / 15.0;
        t.rgb[i][0] = (word & 0xF) / 15.0;
    }
    mark_cat_colour_table_changed(&t);
    t.state = 1;
    free(misc1);
}
