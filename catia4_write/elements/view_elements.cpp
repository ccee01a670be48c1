// Draft, view and view axis elements, the current view and the plane table.
#include "catia4_write/elements/view_elements.h"

#include "catia4_write/elements/element_idents.h"
#include "catia4_write/elements/element_status.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"
#include "catia4_write/file/work_file_io.h"
#include "frame/log/run_log.h"
#include "platform/os/math_constants.h"
#include "platform/os/vec3.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {
const int k_draft_name_max = 16;
// A renamed draft keeps at most this many characters before "_nn".
const int k_draft_suffix_at = 13;

// The tag fills the top byte and the address the low 24 bits: tag 0x50 with address 11 gives
// 0x5000000B.
int32_t view_tagged(int tag, int32_t address)
{
    return int32_t((uint32_t(tag) << 24) | (uint32_t(address) & 0xFFFFFFu));
}

// Word w of the DATA record of element e, and of the INDEX entry at a.
int64_t data_word(int32_t e, int w)
{
    // Addresses count double words from 1, and a double word is two words: element 3 starts at
    // word 5, and its word 5 is word 10 of the file.
    return 2 * int64_t(e) - 1 + w;
}
int64_t entry_word(int32_t a, int w)
{
    return 2 * int64_t(a) - 1 + w;
}

// The kind-6 body of a view as built: flags, the view matrix, no
// translation, scale 1 and the default clip box of the model.
cat_view_body new_view_body(const cat_write_state *ws, int flags, const double m[6])
{
    // The two middle matrix values change places here: f[1] to f[4] hold m[0], m[2], m[1], m[3].
    // f[5] and f[6] are the translation, f[7] the scale and f[9] to f[12] the clip box;
    // modify_cat_view overwrites these by position, so the order must stay the same in both.
    const double d = ws->model_dim;
    cat_view_body b{flags, {0, m[0], m[2], m[1], m[3], 0, 0, 1, 0, -10 * d, 10 * d, -10 * d, 10 * d}};
    return b;
}

// The view's record and entry built, then both written. 0, or -1.
int write_view(cat_write_state *ws, const cat_view_body &body, int *plane, int *view)
{
    char ident[97];
    int length = 0;
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    int r = make_cat_view_ident(ws, &length, ident);
    // The identifier is made before the record because build_cat_view_rec advances view_counter,
    // from which the number of an unnamed view is taken.
    if (r == 0)
        r = build_cat_view_rec(ws, length, ident, &body, &rec, &size);
    // A draft serial that could not be written leaves the view sound.
    if (r == 0 && build_cat_view_index(ws, &entry, size, plane, view) == -1)
        r = -1;
    if (r == 0 && (write_cat_data_rec(ws, rec) != 0 || write_cat_index_rec(ws, entry) != 0))
        r = -1;
    free(rec);
    free(entry);
    return r;
}

int register_view(cat_write_state *ws, int32_t view, int plane, int32_t index)
{
    // The pair is appended first, so when the table cannot grow the current view stays as it was.
    if (append_cat_pair(&ws->view_table, &ws->view_count, &ws->view_capacity, view, plane) != 0)
        return -1;
    ws->cur_view_id = view;
    ws->cur_view_number = plane;
    ws->cur_view_index = index;
    return 0;
}

void normalised(const double a[3], double out[3])
{
    const double n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    // A vector of length 0 is copied as it is, which avoids a division by zero.
    for (int k = 0; k < 3; ++k)
        out[k] = n > 0 ? a[k] / n : a[k];
}

}  // namespace

int build_cat_draft_rec(cat_write_state *ws, int name_length, const char *name, unsigned char **record, int *size)
{
    char given[k_draft_name_max + 1], used[k_draft_name_max + 4];
    int n = name_length < 0 ? 0 : name_length > k_draft_name_max ? k_draft_name_max : name_length;
    memcpy(given, name, size_t(n));
    given[n] = '\0';
    memcpy(used, given, size_t(n) + 1);
    // The suffix takes three characters, so cutting at 13 keeps a renamed draft within 16. A
    // shorter name keeps all its characters: "SHEET" becomes "SHEET_00".
    const int s = n < k_draft_suffix_at ? n : k_draft_suffix_at;
    // Two digits hold 100 renames; a start part with more drafts of one
    // stem keeps the last.
    for (int count = 0, i = 0; i < ws->draft_name_count && count < 100;) {
        // Only the first n characters are compared, so a name that merely begins a stored one
        // counts as used: "PLAN" is renamed when "PLANT" exists. After a rename the search
        // restarts at the first name, since the new name may match one already passed: with
        // "SHEET" and "SHEET_00" stored, "SHEET" ends as "SHEET_01".
        if (strncmp(ws->draft_names[i], used, size_t(n)) == 0) {
            used[s] = '_';
            used[s + 1] = char('0' + count / 10);
            used[s + 2] = char('0' + count % 10);
            used[s + 3] = '\0';
            count += 1;
            n = s + 3;
            i = 0;
        } else {
            ++i;
        }
    }
    if (strcmp(used, given) != 0)
        progress_warning("Warning: Draft \"%s\" has been used renamed to \"%s\"\n", given, used);
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, ws->rec_serial);
    cat_rec_sub(&r, 1);
    cat_rec_text(&r, used, (n + 7) / 8 * 8);
    cat_rec_sub(&r, 108);
    cat_rec_word(&r, 0);
    cat_rec_word(&r, 0);
    // Both counters advance before cat_rec_end, so a record that fails there has still used its
    // serial.
    ws->draft_counter += 1;
    ws->rec_serial += 1;
    return cat_rec_end(&r, record, size) == 0 ? 0 : -1;
}

int build_cat_draft_index(cat_write_state *ws, unsigned char **entry, int data_size, int *draft)
{
    // 161 is 33 with the 0x80 bit added, the bit that marks the current view in view entries. A
    // draft added to a start part goes without it, and create_cat_draft then leaves
    // cur_draft_index alone.
    cat_index_fields f = cat_model_entry_fields(ws, 0, ws->start_part ? 33 : 161, data_size);
    f.layer = ws->cur_layer;
    f.flags = 0x67;
    f.thickness_class = 2;
    int dw = 0;
    *entry = build_cat_index_frame(&f, &dw);
    if (!*entry)
        return -1;
    // The minus sign tells a draft from a view in row 3. build_cat_view_index looks for it to find
    // the draft of a view, so the draft must be chained before its views.
    if (add_cat_chain_ptr(ws, 3, -f.own_addr) != 0) {
        free(*entry);
        *entry = nullptr;
        return -1;
    }
    *draft = f.data_addr;
    return 0;
}

int make_cat_view_ident(cat_write_state *ws, int *length, char *ident)
{
    // At most 70 characters are taken, which pad to 72 and fit the 97 bytes of ident. An empty
    // given name yields length 0.
    const size_t named = strnlen(ws->pending_view_name, 70);
    // A view given a name takes it, an empty one too: only a view without
    // any (the sheet view of a draft) is numbered.
    if (ws->pending_view_named || ws->pending_view_name[0]) {
        int n = int((named + 7) / 8 * 8);
        memset(ident, ' ', size_t(n));
        memcpy(ident, ws->pending_view_name, named);
        ident[n] = '\0';
        *length = n;
        return 0;
    }
    *length = ws->view_counter < 10000 ? 8 : 16;
    return make_cat_ident(ws, "*VU ", ws->view_counter + 1, ident, *length);
}

int build_cat_view_rec(cat_write_state *ws, int ident_length, const char *ident, const cat_view_body *body,
                       unsigned char **record, int *size)
{
    cat_rec r;
    // The record begins with the address its INDEX entry will get, so that entry must be the next
    // one built. switch_cat_cur_view later reads this address from word 0 to get from a view to
    // its entry.
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, ws->rec_serial);
    cat_rec_sub(&r, 1);
    cat_rec_text(&r, ident, ident_length);
    cat_rec_sub(&r, 6);
    cat_rec_half(&r, body->flags);
    cat_rec_half(&r, 0);
    for (double v : body->f)
        cat_rec_float(&r, v);
    cat_rec_sub(&r, 21);
    for (int i = 0; i < 8; ++i)
        cat_rec_word(&r, -1);
    ws->rec_serial += 1;
    // Named views are counted too: an unnamed view that follows one named view gets number 2.
    ws->view_counter += 1;
    return cat_rec_end(&r, record, size) == 0 ? 0 : -1;
}

int build_cat_view_index(cat_write_state *ws, unsigned char **entry, int data_size, int *plane, int *view)
{
    bool registered = true;
    // The new plane is one above the largest in the table, so planes 1 and 4 give 5 and a gap is
    // not filled. The view is not registered here: create_cat_view does that after moving the
    // current mark, for which it still needs the old cur_view_id.
    if (*plane == 0) {
        int largest = 0;
        for (int i = 0; i < ws->view_count; ++i)
            if (ws->view_table[2 * i + 1] > largest)
                largest = ws->view_table[2 * i + 1];
        *plane = largest + 1;
        registered = false;
    } else if (*plane < 0) {
        *plane = ws->view_count > 0 ? ws->view_table[1] : 1;
    }
    // Only a view that becomes current at once carries the 0x80 mark from the start; for others
    // switch_cat_cur_view sets it.
    cat_index_fields f = cat_model_entry_fields(ws, 30, registered ? 0x80 : 0, data_size);
    f.view_number = *plane;
    f.layer = 1;
    f.flags = 0x45;
    f.colour_byte = 0;
    f.thickness_class = 0x82;
    f.line_byte = 0x20;
    const int32_t pointer = view_tagged(0x50, 11);
    f.pointer_count = 1;
    f.pointers = &pointer;
    if (build_cat_chained_entry(ws, &f, 3, entry) != 0)
        return -1;
    int status = 0;
    const cat_chain_row &row = ws->chains[3];
    // Walking back from the end finds the latest draft, the nearest negative entry: with -12, 20,
    // 30 in the row, the serial record of the draft at 12 is updated. Without a draft in the row
    // nothing is updated and the status stays 0.
    for (int i = row.last; i >= 0; --i)
        if (row.entries[i] < 0) {
            if (update_cat_serial_record(ws, -row.entries[i]) != 0)
                status = -3;
            break;
        }
    *view = f.data_addr;
    if (registered && register_view(ws, f.data_addr, *plane, f.own_addr) != 0) {
        free(*entry);
        *entry = nullptr;
        return -1;
    }
    // With -3 the entry is still handed out, and write_view goes on to write it.
    return status;
}

int build_cat_view_axis_rec(cat_write_state *ws, const double m[6], unsigned char **record, int *size)
{
    cat_rec r;
    cat_rec_begin(&r, ws->opts.mvs_model, ws->next_index_addr, 1, ws->rec_serial);
    cat_rec_sub(&r, 2);
    for (int k = 0; k < 6; ++k)
        cat_rec_double(&r, m[k]);
    cat_rec_sub(&r, 4);
    for (int h : {14, 28, 0, 0})
        cat_rec_half(&r, h);
    ws->rec_serial += 1;
    return cat_rec_end(&r, record, size) == 0 ? 0 : -1;
}

// The entry takes the plane of its view as view number, so the view must be built first. It is
// joined to chain row 0, not to the row of drafts and views.
int build_cat_view_axis_index(cat_write_state *ws, int plane, unsigned char **entry, int data_size, int *axis)
{
    cat_index_fields f = cat_model_entry_fields(ws, 83, 129, data_size);
    f.view_number = plane;
    f.layer = 1;
    // The drafting axes show unless the noshow entities file switched them off.
    f.flags = ws->opts.noshow_draft_axis == 0 ? 0x23 : 0x67;
    f.colour_byte = 0;
    f.thickness_class = 2;
    if (build_cat_chained_entry(ws, &f, 0, entry) != 0)
        return -1;
    *axis = f.data_addr;
    return 0;
}

// Lengths of u and v stay in m, while the placement gets unit axes. For o = (5, 3, 0), u = (2, 0,
// 0) and v = (0, 1, 0), m is 2, 0, 0, 1, 10, 3 and p is 5, 1, 0, 3, 0, 1, 0, 0, 0. With
// perpendicular unit axes the first four values of m are 1, 0, 0, 1.
void calc_cat_view_axes(const double o[3], const double u[3], const double v[3], double m[6], double p[9])
{
    double un[3], vn[3];
    normalised(u, un);
    normalised(v, vn);
    m[0] = dot(u, un);
    m[1] = dot(u, vn);
    m[2] = dot(v, un);
    m[3] = dot(v, vn);
    m[4] = dot(u, o);
    m[5] = dot(v, o);
    for (int k = 0; k < 3; ++k) {
        p[3 * k] = o[k];
        p[3 * k + 1] = un[k];
        p[3 * k + 2] = vn[k];
    }
}

int switch_cat_cur_view(cat_write_state *ws, int32_t old_view, int32_t new_view, int32_t *new_index)
{
    cat_work_file *t3 = &ws->work[CAT_T3], *t5 = &ws->work[CAT_T5];
    unsigned char word[4];
    int32_t old_index = 0;
    // An old view of 0 or below means there is no mark to clear; its index stays 0 and the loop
    // below skips it.
    if (old_view > 0) {
        if (cat_read_word(t3, nullptr, data_word(old_view, 0), word) != 0)
            return -3;
        old_index = get_cat_word(word);
    }
    if (new_view <= 0 || cat_read_word(t3, nullptr, data_word(new_view, 0), word) != 0)
        return -3;
    *new_index = get_cat_word(word);
    const struct {
        int32_t index;
        int mark;
    } marks[2] = {{old_index, 0}, {*new_index, 0x80}};
    // The old mark is cleared before the new one is set, so switching to the view that is already
    // current leaves it marked.
    for (const auto &m : marks) {
        if (m.index <= 0)
            continue;
        // The word is read first because only its first two bytes change; the other two go back as
        // they were.
        if (cat_read_word(t5, nullptr, entry_word(m.index, 1), word) != 0)
            return -3;
        word[0] = 30;
        word[1] = static_cast<unsigned char>(m.mark);
        if (cat_write_word(t5, nullptr, entry_word(m.index, 1), word) != 0)
            return -4;
    }
    return 0;
}

int add_cat_plane_entry(cat_write_state *ws, int plane, const double p[9])
{
    if (!ws->master_rec || plane < 1)
        return -1;
    const int sub = find_cat_sub_record(ws->master_rec, ws->master_rec_size, 9);
    if (sub < 0)
        return -1;
    const int sub_bytes = get_cat_word(ws->master_rec + sub + 4) * 8;
    // Plane n has its slot of 80 bytes at (n - 1) * 80 after the 8-byte head: 8 bytes with the
    // plane number and nine doubles. It is kept as an offset, not a pointer, because realloc may
    // move the record.
    const int64_t at = sub + 8 + (int64_t(plane) - 1) * 80;
    // Positive when the slot ends beyond the table. A table of one plane is 88 bytes long; plane 3
    // ends at byte 248, so it grows by 160, two slots. For a slot already inside the table nothing
    // grows and the entry is overwritten.
    const int64_t grow = at + 80 - (sub + sub_bytes);
    if (grow > 0) {
        // CATIA finds plane n only at position n of the table: the table
        // grows to the plane's slot, the slots between stay empty (CATIA
        // passes over them), and what follows the table moves back.
        if (ws->master_rec_size + grow > INT32_MAX / 2)
            return -1;
        const int end = sub + sub_bytes;
        unsigned char *grown =
            static_cast<unsigned char *>(realloc(ws->master_rec, size_t(ws->master_rec_size + grow)));
        if (!grown)
            return -1;
        ws->master_rec = grown;
        // The tail must move before the gap is zeroed, and master_rec_size must still be the old
        // size here. The two ranges can overlap, hence memmove.
        memmove(grown + end + grow, grown + end, size_t(ws->master_rec_size - end));
        memset(grown + end, 0, size_t(grow));
        ws->master_rec_size += int(grow);
        // Both the record and its sub-record hold their length in double words, so each rises by
        // the same amount: 160 bytes add 20.
        put_cat_word(grown + 4, get_cat_word(grown + 4) + int32_t(grow / 8));
        put_cat_word(grown + sub + 4, get_cat_word(grown + sub + 4) + int32_t(grow / 8));
    }
    unsigned char *e = ws->master_rec + at;
    memset(e, 0, 80);
    put_cat_half(e, plane);
    for (int k = 0; k < 9; ++k)
        put_cat_double(e + 8 + 8 * k, p[k], ws->opts.mvs_model);
    return 0;
}

void create_cat_draft(cat_write_state *ws, int *, const int *name_length, const char *name, int *draft, int *view,
                      int *ier)
{
    *ier = 0;
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    // Noted before anything is written, while next_index_addr is still the address this draft's
    // entry gets.
    const int32_t index = ws->next_index_addr;
    int r = build_cat_draft_rec(ws, *name_length, name, &rec, &size);
    if (r == 0)
        r = build_cat_draft_index(ws, &entry, size, draft);
    if (r == 0 && (write_cat_data_rec(ws, rec) != 0 || write_cat_index_rec(ws, entry) != 0))
        r = -1;
    free(rec);
    free(entry);
    if (r != 0) {
        *ier = CAT_ELEMENT_FAILED;
        return;
    }
    if (!ws->start_part)
        ws->cur_draft_index = index;
    const double unit_m[6] = {1, 0, 0, 1, 0, 0};
    // A plane below 0 makes build_cat_view_index take the plane of the first view in the table, or
    // 1 when the table is empty, and register the view as current.
    int plane = -1;
    if (write_view(ws, new_view_body(ws, 0, unit_m), &plane, view) != 0)
        *ier = CAT_ELEMENT_FAILED;
}

void create_cat_view(cat_write_state *ws, int *, const double origin[3], const double u[3], const double v[3],
                     const int *show, int *plane, int *view, int *axis, int *ier)
{
    *ier = 0;
    double m[6], p[9];
    calc_cat_view_axes(origin, u, v, m, p);
    *plane = 0;
    if (write_view(ws, new_view_body(ws, *show == 1 ? 256 : 0, m), plane, view) != 0) {
        // The axis record is still built, and takes its serial.
        unsigned char *rec = nullptr;
        int size = 0;
        build_cat_view_axis_rec(ws, m, &rec, &size);
        free(rec);
        *ier = CAT_ELEMENT_FAILED;
        return;
    }
    unsigned char *rec = nullptr, *entry = nullptr;
    int size = 0;
    int r = build_cat_view_axis_rec(ws, m, &rec, &size);
    if (r == 0)
        r = build_cat_view_axis_index(ws, *plane, &entry, size, axis);
    if (r == 0 && (write_cat_data_rec(ws, rec) != 0 || write_cat_index_rec(ws, entry) != 0))
        r = -1;
    free(rec);
    free(entry);
    int32_t index = 0;
    // The switch reads the view's record and entry back from the work files, so it can only follow
    // their writing. It also delivers the INDEX address that register_view stores, and it needs
    // cur_view_id to be the old view still, so registering comes after it.
    if (r == 0)
        r = switch_cat_cur_view(ws, ws->cur_view_id, *view, &index);
    if (r == 0)
        r = register_view(ws, *view, *plane, index);
    if (r == 0)
        r = add_cat_plane_entry(ws, *plane, p);
    if (r != 0)
        *ier = CAT_ELEMENT_FAILED;
}

void set_cat_cur_view(cat_write_state *ws, int *, const int *view, int *ier)
{
    *ier = CAT_VIEW_UNKNOWN;
    // The table holds pairs: the view's element id, then its plane.
    for (int i = 0; i < ws->view_count; ++i) {
        if (ws->view_table[2 * i] != *view)
            continue;
        int32_t index = 0;
        // A failed switch returns with ier still CAT_VIEW_UNKNOWN, set before the loop, and the
        // three current-view fields unchanged.
        if (switch_cat_cur_view(ws, ws->cur_view_id, *view, &index) != 0)
            return;
        ws->cur_view_id = *view;
        ws->cur_view_number = ws->view_table[2 * i + 1];
        ws->cur_view_index = index;
        *ier = 0;
        return;
    }
}

// Single words of the view's record are overwritten in the T3 work file, so its length and INDEX
// entry stay the same. The show argument is not read, and the flags stay as create_cat_view wrote
// them.
void modify_cat_view(cat_write_state *ws, int *, const int *view, const double *scale, const void *,
                     const double *angle, const double t[2], const double clip[4], const int *, int *ier)
{
    *ier = 0;
    // CATIA keeps the default clip box of a view unless one of the values
    // given lies above 1e-5: a box wholly at or below it is not written.
    bool with_clip = false;
    for (int k = 0; k < 4; ++k)
        with_clip = with_clip || clip[k] > 1e-5;
    cat_work_file *t3 = &ws->work[CAT_T3];
    unsigned char word[4];
    // Word 5 is the length in double words of the identifier sub-record, which comes first and
    // varies with the view's name; the position of the floats depends on it.
    if (cat_read_word(t3, nullptr, data_word(*view, 5), word) != 0) {
        *ier = CAT_ELEMENT_FAILED;
        return;
    }
    // File position of f[5], the first translation value. With an identifier length of L double
    // words it is word 2 * L + 12 of the record: view 10 with L = 2 gives word 16, file word 35.
    // The other floats are reached by their distance from it.
    const int64_t f5 = 2 * int64_t(*view) + 2 * int64_t(get_cat_word(word)) + 11;
    // A null, infinite or NaN angle counts as no turn. For 90 degrees the four axis values become
    // 0, 1, -1, 0, apart from rounding.
    const bool turned = angle && std::isfinite(*angle) && *angle != 0.0;
    const double turn = turned ? *angle * QX_PI / 180.0 : 0.0;
    struct {
        int64_t at;
        double value;
        bool write;
    } writes[] = {
        // A turned view (angle in degrees, not 0) holds its turn as the
        // cosine and sine pairs before the translation; an unturned one keeps
        // the axes its creation wrote there.
        {f5 - 4, std::cos(turn), turned},
        {f5 - 3, std::sin(turn), turned},
        {f5 - 2, -std::sin(turn), turned},
        {f5 - 1, std::cos(turn), turned},
        {f5, t[0], true},
        {f5 + 1, t[1], true},
        {f5 + 2, *scale, *scale > 1e-5},
        // The box comes as x min, x max, y max, y min and is stored with
        // y min first.
        {f5 + 4, clip[0], with_clip},
        {f5 + 5, clip[1], with_clip},
        {f5 + 6, clip[3], with_clip},
        {f5 + 7, clip[2], with_clip},
    };
    // The first write that fails ends the loop; values written before it stay in the record.
    for (const auto &w : writes) {
        if (!w.write)
            continue;
        put_cat_float(word, w.value, ws->opts.mvs_model);
        if (cat_write_word(t3, nullptr, w.at, word) != 0) {
            *ier = CAT_ELEMENT_FAILED;
            return;
        }
    }
}

void get_cat_view_parms(cat_write_state *, int *, const int *, double *scale, double *angle, double translation[2],
                        double clip[4], int *show, int *ier)
{
    *scale = *angle = 0;
    translation[0] = translation[1] = 0;
    for (int k = 0; k < 4; ++k)
        clip[k] = 0;
    *show = 0;
    *ier = 0;
}
