// Dump body of the older DIMENSION record, the writer beside its reader.
// The appearance is always written (a record without one writes the
// appearance of zeros), the text slots as 0 or 1 followed by a TEXT body,
// the lines and arcs with their three marks. The reader hangs every piece
// on the record as soon as it is made, so a body cut short is freed whole.
#include "gco/dump/dump_bodies.h"

#include "gco/records/rec_dimension.h"
#include "gco/records/rec_text.h"

#include <cstdlib>
#include <cstring>

namespace {

// The families are value, upper tolerance, lower tolerance, prefix and suffix. The writer finds
// them through dimension_text_family and the reader through family_slot, so both must number them
// alike.
const int kFamilies = 5;

// A terminated fixed field; at most size - 1 characters are written.
void put_fixed(gco_file_writer *w, const char *field, size_t size)
{
    char copy[16] = "";
    // The length is bounded by the field and by the local buffer: an 8-byte field gives at most 7
    // characters, a field of 16 or more gives 15. The buffer starts zeroed, so the copy is
    // terminated.
    const size_t n = strnlen(field, size < sizeof copy ? size - 1 : sizeof copy - 1);
    memcpy(copy, field, n);
    gco_put_string(w, copy);
}

void get_fixed(gco_file_reader *r, char *field, size_t size)
{
    const int64_t start = r->pos;
    char *t = gco_get_string(r);
    if (!t)
        return;
    const size_t n = strlen(t);
    // The terminator must fit too: an 8-byte field takes 7 characters and refuses 8. The position
    // goes back to the start of the item first, so the failure is reported at the text and not
    // behind it.
    if (n >= size) {
        r->pos = start;
        gco_read_fail(r, "a text longer than its field");
    } else {
        // The whole field is cleared so that no old bytes remain after the terminator.
        memset(field, 0, size);
        memcpy(field, t, n);
    }
    free(t);
}

// The body has no mark for an absent appearance. A null one is written as zeros and comes back
// from get_dimension as a zeroed appearance, not as null.
void put_appearance(gco_file_writer *w, const dim_appearance *given)
{
    const dim_appearance none = {};
    const dim_appearance *a = given ? given : &none;
    gco_put_int(w, a->standard);
    // get_appearance walks a list of pointers in this same order; a field added to one list has to
    // be added at the same place in the other.
    for (char c : {a->value_show, a->prefix_show, a->suffix_show, a->text_show})
        gco_put_char(w, c);
    gco_put_int(w, a->linear_precision);
    gco_put_int(w, a->toler_precision);
    for (char c : {a->angular_precision, a->decimal_separator, a->tolerance_show})
        gco_put_char(w, c);
    put_fixed(w, a->tolerance_type, sizeof a->tolerance_type);
    gco_put_char(w, a->dual_mode);
    put_fixed(w, a->first_mode, sizeof a->first_mode);
    put_fixed(w, a->second_mode, sizeof a->second_mode);
    gco_put_int(w, a->arrow_type);
    gco_put_char(w, a->arrows_in);
    gco_put_double(w, a->arrow_diam);
    gco_put_double(w, a->arrow_length);
}

void get_appearance(gco_file_reader *r, dim_appearance *a)
{
    a->standard = gco_get_int(r);
    for (char *c : {&a->value_show, &a->prefix_show, &a->suffix_show, &a->text_show})
        *c = gco_get_char(r);
    a->linear_precision = gco_get_int(r);
    a->toler_precision = gco_get_int(r);
    for (char *c : {&a->angular_precision, &a->decimal_separator, &a->tolerance_show})
        *c = gco_get_char(r);
    get_fixed(r, a->tolerance_type, sizeof a->tolerance_type);
    a->dual_mode = gco_get_char(r);
    get_fixed(r, a->first_mode, sizeof a->first_mode);
    get_fixed(r, a->second_mode, sizeof a->second_mode);
    a->arrow_type = gco_get_int(r);
    a->arrows_in = gco_get_char(r);
    a->arrow_diam = gco_get_double(r);
    a->arrow_length = gco_get_double(r);
}

void put_text_slot(gco_file_writer *w, const text *t)
{
    gco_put_int(w, t ? 1 : 0);
    if (t)
        put_text_body(w, t);
}

// Null means either an empty slot or a failed read; callers tell the two apart by r->status.
text *get_text_slot(gco_file_reader *r)
{
    const int64_t start = r->pos;
    const int32_t mark = gco_get_int(r);
    if (r->status != 0 || mark == 0)
        return nullptr;
    if (mark != 1) {
        // The position is put back so that the failure points at the mark itself.
        r->pos = start;
        gco_read_fail(r, "a presence mark other than 0 or 1");
        return nullptr;
    }
    return static_cast<text *>(get_text_body(r));
}

void put_marks(gco_file_writer *w, char visible, char start_arrow, char end_arrow)
{
    gco_put_char(w, visible);
    gco_put_char(w, start_arrow);
    gco_put_char(w, end_arrow);
}

// The count is written before the items, so a null item cannot be passed over without putting the
// reader out of step. It is checked as a fault and ends the list.
template <typename T>
void put_items(gco_file_writer *w, int32_t count, T *const *items, const char *what,
               void (*put_one)(gco_file_writer *, const T *))
{
    if (!gco_dump_count_ok(w, count, items, what))
        return;
    gco_put_int(w, count);
    for (int32_t i = 0; i < count && w->status == 0; ++i) {
        if (!gco_dump_record_present(w, items[i], what))
            return;
        put_one(w, items[i]);
    }
}

// A line is three marks and four doubles, 3 + 4 * 8 = 35 bytes, which is the item size
// get_dimension passes for lines. An arc has one double more and so takes 43. Adding a field here
// changes that figure.
void put_line(gco_file_writer *w, const dim_line_item *l)
{
    put_marks(w, l->visible, l->start_arrow, l->end_arrow);
    gco_put_double(w, l->start.x);
    gco_put_double(w, l->start.y);
    gco_put_double(w, l->end.x);
    gco_put_double(w, l->end.y);
}

void put_arc(gco_file_writer *w, const dim_arc_item *a)
{
    put_marks(w, a->visible, a->start_arrow, a->end_arrow);
    gco_put_double(w, a->origin.x);
    gco_put_double(w, a->origin.y);
    gco_put_double(w, a->radius);
    gco_put_double(w, a->start_angle);
    gco_put_double(w, a->end_angle);
}

// After a failed read nothing more is allocated, so callers need only test for null. The zeroed
// memory matters because a piece may be released before all its fields are read.
template <typename T>
T *new_zeroed(gco_file_reader *r)
{
    if (r->status != 0)
        return nullptr;
    T *p = static_cast<T *>(calloc(1, sizeof(T)));
    if (!p)
        gco_read_fail(r, "no memory for a record");
    return p;
}

dim_line_item *get_line(gco_file_reader *r)
{
    // If the read fails further on, the half-filled item is still returned, so that get_items can
    // store it and it is released with the record.
    dim_line_item *l = new_zeroed<dim_line_item>(r);
    if (!l)
        return nullptr;
    l->visible = gco_get_char(r);
    l->start_arrow = gco_get_char(r);
    l->end_arrow = gco_get_char(r);
    l->start.x = gco_get_double(r);
    l->start.y = gco_get_double(r);
    l->end.x = gco_get_double(r);
    l->end.y = gco_get_double(r);
    return l;
}

dim_arc_item *get_arc(gco_file_reader *r)
{
    dim_arc_item *a = new_zeroed<dim_arc_item>(r);
    if (!a)
        return nullptr;
    a->visible = gco_get_char(r);
    a->start_arrow = gco_get_char(r);
    a->end_arrow = gco_get_char(r);
    a->origin.x = gco_get_double(r);
    a->origin.y = gco_get_double(r);
    a->radius = gco_get_double(r);
    a->start_angle = gco_get_double(r);
    a->end_angle = gco_get_double(r);
    return a;
}

// A counted list of new items; the list and its count are set before the
// items are read, so a release frees them all.
template <typename T>
void get_items(gco_file_reader *r, T ***list, int32_t *count, int item_bytes, T *(*get_one)(gco_file_reader *),
               const char *what)
{
    // A count of zero leaves both the list pointer and the record's count as they were, which is
    // null and 0 in a zeroed record.
    const int32_t n = gco_get_count(r, item_bytes, what);
    if (n < 1)
        return;
    *list = static_cast<T **>(gco_get_new_block(r, n, sizeof(T *), item_bytes, what));
    if (!*list)
        return;
    *count = n;
    // An item is stored before the status is tested again, so the one on which the read fails is
    // not lost.
    for (int32_t i = 0; i < n && r->status == 0; ++i)
        (*list)[i] = get_one(r);
}

// Gives the address of the record's family pointer, since the reader first hangs a new array there
// and later fills its entries.
text ***family_slot(dimension *d, int f)
{
    text ***slots[kFamilies] = {&d->value_text, &d->upper_tol_text, &d->lower_tol_text, &d->prefix, &d->suffix};
    return slots[f];
}

}  // namespace

void put_dimension(gco_file_writer *w, const dimension *rd)
{
    if (!gco_dump_record_present(w, rd, "DIMENSION"))
        return;
    gco_put_int(w, 1);
    gco_put_int(w, rd->dim_type);
    gco_put_int(w, rd->sub_type);
    put_appearance(w, rd->appearance);
    gco_put_int(w, rd->picture_number);
    // One count serves all three arrays, so each is checked against it before the count goes out.
    if (!gco_dump_count_ok(w, rd->nvals, rd->value, "DIMENSION value") ||
        !gco_dump_count_ok(w, rd->nvals, rd->upper_tol_value, "DIMENSION upper tolerance") ||
        !gco_dump_count_ok(w, rd->nvals, rd->lower_tol_value, "DIMENSION lower tolerance"))
        return;
    gco_put_int(w, rd->nvals);
    gco_put_double(w, rd->value_factor);
    // The numbers go out array by array: with two values, both values, then both upper tolerances,
    // then both lower ones. DIMENSION2 instead keeps the numbers of one value together, with the
    // lower tolerance first.
    for (const double *family : {rd->value, rd->upper_tol_value, rd->lower_tol_value})
        gco_put_double_array(w, family, rd->nvals);
    // With 4 slots per value and 5 families, 3 values give 12 slots in a family and 60 in all. All
    // slots of one family are written before the next family starts.
    const int slots = DIM_TEXT_SLOTS * rd->nvals;
    for (int f = 0; f < kFamilies && w->status == 0; ++f) {
        text *const *family = dimension_text_family(rd, f);
        // An absent family writes its slots empty.
        for (int i = 0; i < slots && w->status == 0; ++i)
            put_text_slot(w, family ? family[i] : nullptr);
    }
    for (int i = 0; i < DIM_FREE_TEXTS && w->status == 0; ++i)
        put_text_slot(w, rd->text[i]);
    gco_put_double(w, rd->dim_angle);
    gco_put_double(w, rd->proj_angle);
    gco_put_char(w, rd->associative);
    put_items(w, rd->ndimline, rd->dimline, "DIMENSION dimension line", put_line);
    put_items(w, rd->nextline, rd->extline, "DIMENSION extension line", put_line);
    put_items(w, rd->ndimarc, rd->dimarc, "DIMENSION dimension arc", put_arc);
    put_items(w, rd->ndatum, rd->datum, "DIMENSION datum", put_dim2_datum);
}

void *get_dimension(gco_file_reader *r)
{
    if (!gco_get_version(r, 1))
        return nullptr;
    // From here on the record owns all that is read. The function has no early return after the
    // null test, so a failure reaches the release at the end.
    dimension *d = gco_read_made(r, static_cast<dimension *>(calloc(1, sizeof(dimension))));
    if (!d)
        return nullptr;
    // The memory comes straight from calloc and not from a create function, so the type has to be
    // set here.
    d->type = 11;
    d->dim_type = gco_get_int(r);
    d->sub_type = gco_get_int(r);
    // The pointer is null if an earlier item failed, hence the test before it is filled.
    d->appearance = new_zeroed<dim_appearance>(r);
    if (d->appearance)
        get_appearance(r, d->appearance);
    d->picture_number = gco_get_int(r);
    // Each value brings three doubles and 20 text slots of at least 4 bytes.
    const int32_t n = gco_get_count(r, 3 * 8 + kFamilies * DIM_TEXT_SLOTS * 4, "a value count beyond the file");
    d->value_factor = gco_get_double(r);
    if (n > 0 && r->status == 0) {
        d->value = gco_get_new_doubles(r, n, "a value beyond the file");
        d->upper_tol_value = gco_get_new_doubles(r, n, "an upper tolerance beyond the file");
        d->lower_tol_value = gco_get_new_doubles(r, n, "a lower tolerance beyond the file");
        // The count was checked at 3 * 8 + 5 * 4 * 4 = 104 bytes per value, so 10 values had to
        // find 1040 bytes before these arrays are sized.
        const int slots = DIM_TEXT_SLOTS * n;
        for (int f = 0; f < kFamilies && r->status == 0; ++f) {
            text **family = static_cast<text **>(calloc(size_t(slots), sizeof(text *)));
            if (!family) {
                gco_read_fail(r, "no memory for a record");
                break;
            }
            *family_slot(d, f) = family;
        }
        // The count is set once all value and family arrays are in place, and before the slots are
        // filled. A release therefore does not walk arrays that were not made, yet does reach the
        // texts already read.
        if (r->status == 0)
            d->nvals = n;
        for (int f = 0; f < kFamilies && r->status == 0; ++f)
            for (int i = 0; i < slots && r->status == 0; ++i)
                (*family_slot(d, f))[i] = get_text_slot(r);
    }
    for (int i = 0; i < DIM_FREE_TEXTS && r->status == 0; ++i)
        d->text[i] = get_text_slot(r);
    d->dim_angle = gco_get_double(r);
    d->proj_angle = gco_get_double(r);
    d->associative = gco_get_char(r);
    // The figures are the bytes of one item: 35 for a line, 43 for an arc and 16 for a datum of
    // four integers. They must follow the item writers, as counts are held against the file with
    // them.
    get_items(r, &d->dimline, &d->ndimline, 35, get_line, "a dimension line count beyond the file");
    get_items(r, &d->extline, &d->nextline, 35, get_line, "an extension line count beyond the file");
    get_items(r, &d->dimarc, &d->ndimarc, 43, get_arc, "a dimension arc count beyond the file");
    get_items(r, &d->datum, &d->ndatum, 16, get_dim2_datum, "a datum count beyond the file");
    // The status is settled here for the whole body, with free_dimension given as the release for
    // a record cut short.
    return gco_read_done(r, d, free_dimension);
}
