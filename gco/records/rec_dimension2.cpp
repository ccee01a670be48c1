// DIMENSION2 record: constructors, deep copy, release and text deletion.
#include "gco/records/rec_dimension2.h"

#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"
#include "gco/store/store_pool.h"

#include <cstdlib>
#include <cstring>

namespace {

// Builds, copies, releases and edits a dimension record with nested texts, graphics, symbols and
// datums, where a copy is either complete or null. The countdown here is shared by all allocations
// below: -1 switches it off, and at 0 they fail. A copy function duplicates the structure,
// replaces the owned pointers with copies and, if one fails, releases its own part and returns
// null, which its caller passes on upward. Since pieces are optional, null alone does not mean
// failure; callers compare with the source or use a failed flag.
int g_fail_countdown = -1;

// Every allocation of this family goes through here, zero-filled, so the
// all-or-nothing copy can be shown to hold at every allocation.
void *d2_alloc(size_t count, size_t size)
{
    // The countdown stays at 0 once it gets there, so later allocations fail too until it is set
    // again. Set to 2, it lets two allocations succeed (2 to 1, 1 to 0) and the third returns
    // null.
    if (g_fail_countdown == 0)
        return nullptr;
    if (g_fail_countdown > 0)
        g_fail_countdown--;
    // Zero-filled memory lets half-built records go to the release functions, since pointers not
    // yet set are null.
    return calloc(count, size);
}

const char kCreate[] = "create_dimension2";
const char kCopy[] = "copy_dimension2";

template <typename T>
T *alloc_one()
{
    return static_cast<T *>(d2_alloc(1, sizeof(T)));
}

// A copy of `n` int32 values; null for n < 1 (and *failed set on failure).
int32_t *copy_ints(const int32_t *source, int32_t n, bool *failed)
{
    // A count without an array is also treated as empty, so the callers that own such a count
    // reset it to 0 when the result is null.
    if (n < 1 || !source)
        return nullptr;
    int32_t *copy = static_cast<int32_t *>(d2_alloc(static_cast<size_t>(n), sizeof(int32_t)));
    if (!copy) {
        *failed = true;
        return nullptr;
    }
    memcpy(copy, source, static_cast<size_t>(n) * sizeof(int32_t));
    return copy;
}

// The flag is set on failure but never cleared here, so one flag can gather the outcome of several
// calls in a row.
double *copy_doubles(const double *source, int32_t n, bool *failed)
{
    if (n < 1 || !source)
        return nullptr;
    double *copy = static_cast<double *>(d2_alloc(static_cast<size_t>(n), sizeof(double)));
    if (!copy) {
        *failed = true;
        return nullptr;
    }
    memcpy(copy, source, static_cast<size_t>(n) * sizeof(double));
    return copy;
}

// The handle itself must not be null, unlike in the public release functions further down, which
// test it. A null frame behind the handle is fine.
void free_frame(dim2_frame **frame)
{
    if (!*frame)
        return;
    free((*frame)->graphics);
    free(*frame);
    *frame = nullptr;
}

void free_term_symbol(dim2_term_symbol **symbol)
{
    if (!*symbol)
        return;
    free((*symbol)->graphics);
    free(*symbol);
    *symbol = nullptr;
}

void free_appearance(dim2_appearance **appearance)
{
    if (!*appearance)
        return;
    free((*appearance)->first_value);
    free((*appearance)->dual_value);
    free(*appearance);
    *appearance = nullptr;
}

// Copies an array of `n` owned records with `copy_one`; every present entry
// must copy or the whole array is released. Null for an empty list.
template <typename T, typename Copy, typename Free>
T **copy_list(T *const *source, int32_t n, Copy copy_one, Free free_one, bool *failed)
{
    if (n < 1 || !source)
        return nullptr;
    T **copy = static_cast<T **>(d2_alloc(static_cast<size_t>(n), sizeof(T *)));
    if (!copy) {
        *failed = true;
        return nullptr;
    }
    for (int32_t i = 0; i < n; i++) {
        // An empty source entry stays null at the same index and is no failure.
        if (!source[i])
            continue;
        copy[i] = copy_one(source[i]);
        if (!copy[i]) {
            // Entries from i on hold nothing yet. If entry 2 fails, copies 0 and 1 are released
            // and then the array. Entries skipped as empty are passed along too, so free_one has
            // to accept a null entry.
            for (int32_t j = 0; j < i; j++)
                free_one(&copy[j]);
            free(copy);
            *failed = true;
            return nullptr;
        }
    }
    return copy;
}

// The count must cover all entries still in use, or the rest leak. A count lowered by
// delete_dim2_text is enough, because the slots it gives up are null.
template <typename T, typename Free>
void free_list(T ***list, int32_t n, Free free_one)
{
    if (!*list)
        return;
    for (int32_t i = 0; i < n; i++)
        free_one(&(*list)[i]);
    free(*list);
    *list = nullptr;
}

void free_datum(dim2_datum **datum)
{
    free(*datum);
    *datum = nullptr;
}

// Reports nothing itself; copy_list turns the null into a failure and copy_dimension2 reports it.
dim2_datum *copy_datum(const dim2_datum *source)
{
    dim2_datum *copy = alloc_one<dim2_datum>();
    if (copy)
        *copy = *source;
    return copy;
}

}  // namespace

void dim2_fail_allocation_after(int n)
{
    // Any negative number switches the forced failure off; 0 makes the very next allocation fail.
    g_fail_countdown = n < 0 ? -1 : n;
}

dimension2 *create_dimension2(int mode)
{
    short m = static_cast<short>(mode);
    dimension2 *rd = alloc_one<dimension2>();
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, kCreate);
        return nullptr;
    }
    rd->type = DIMENSION2;
    // An unknown mode is reported and still yields a record, but one with nothing set except its
    // type.
    if (m < -2 || m > 1) {
        gco_error(GCO_BAD_CREATE_ARG, kCreate);
        return rd;
    }
    // Modes -2 and -1 start with 0, modes 0 and 1 with -1.
    rd->dim_type = (m < 0) ? 0 : -1;
    rd->sub_type = DIM2_UNDEFINED_SUB_TYPE;
    rd->associative = 'n';
    // Modes -2 and 1 alone get an appearance: -2 with working defaults, 1 with blanks in its
    // character fields. Modes -1 and 0 leave it null.
    if (m == -2 || m == 1) {
        rd->appearance = alloc_one<dim2_appearance>();
        if (rd->appearance)
            rd->appearance->first_value = alloc_one<dim2_value_format>();
        // Testing both allocations together is enough, because free_dimension2 copes with a
        // missing appearance and with one that has no first value.
        if (!rd->appearance || !rd->appearance->first_value) {
            free_dimension2(&rd);
            gco_error(GCO_ALLOC_FAILED, kCreate);
            return nullptr;
        }
        dim2_value_format *fv = rd->appearance->first_value;
        if (m == -2) {
            rd->appearance->break_pos = 0.5;
            fv->value_show = 1;
            fv->angular_precision = 'l';
            fv->decimal_separator = '.';
            fv->suppress_trailing_zeros = 'y';
            fv->tolerance_show = 'n';
            strcpy(fv->units, "MM");
        } else {
            fv->angular_precision = ' ';
            fv->decimal_separator = ' ';
            fv->suppress_trailing_zeros = ' ';
            fv->tolerance_show = ' ';
        }
    }
    return rd;
}

Gco_char_block2 *create_dim2_text(int mode)
{
    Gco_char_block2 *block = alloc_one<Gco_char_block2>();
    if (!block) {
        gco_error(GCO_ALLOC_FAILED, kCreate);
        return nullptr;
    }
    // A mode other than 0 is reported and gives back the block still zeroed, without the two flags
    // set below.
    if (static_cast<short>(mode) != 0) {
        gco_error(GCO_BAD_CREATE_ARG, kCreate);
        return block;
    }
    block->params.proportional = 'y';
    block->params.mirror = 'n';
    return block;
}

dim2_subtext *create_dim2_subtext(int mode)
{
    dim2_subtext *sub = alloc_one<dim2_subtext>();
    if (!sub) {
        gco_error(GCO_ALLOC_FAILED, kCreate);
        return nullptr;
    }
    if (static_cast<short>(mode) != 0) {
        gco_error(GCO_BAD_CREATE_ARG, kCreate);
        return sub;
    }
    // Mode 0 supplies an empty string record, with no characters yet. After the error above, the
    // subtext is returned with a null string instead.
    sub->string = alloc_one<dim2_string>();
    if (!sub->string) {
        free(sub);
        gco_error(GCO_ALLOC_FAILED, kCreate);
        return nullptr;
    }
    return sub;
}

dim2_value_format *copy_dim2_value_format(const dim2_value_format *source)
{
    if (!source)
        return nullptr;
    dim2_value_format *copy = alloc_one<dim2_value_format>();
    if (!copy) {
        gco_error(GCO_BAD_OBJECT_TYPE, kCopy);
        return nullptr;
    }
    *copy = *source;
    // Forces an end to the text within its array, whatever the source held in the last byte.
    copy->units[sizeof copy->units - 1] = '\0';
    return copy;
}

dim2_appearance *copy_dim2_appearance(const dim2_appearance *source)
{
    if (!source)
        return nullptr;
    dim2_appearance *copy = alloc_one<dim2_appearance>();
    if (!copy) {
        gco_error(GCO_BAD_OBJECT_TYPE, kCopy);
        return nullptr;
    }
    *copy = *source;
    // Both assignments replace pointers that still lead to the source, and both must happen before
    // free_appearance can run on the copy. A null result is a failure only if the source had that
    // format.
    copy->first_value = copy_dim2_value_format(source->first_value);
    copy->dual_value = copy_dim2_value_format(source->dual_value);
    if ((source->first_value && !copy->first_value) || (source->dual_value && !copy->dual_value))
        free_appearance(&copy);
    return copy;
}

dim2_frame *copy_dim2_frame(const dim2_frame *source)
{
    if (!source)
        return nullptr;
    dim2_frame *copy = alloc_one<dim2_frame>();
    if (!copy) {
        gco_error(GCO_BAD_OBJECT_TYPE, kCopy);
        return nullptr;
    }
    *copy = *source;
    bool failed = false;
    // Overwrites the pointer taken from the source even on failure, so free_frame below releases
    // nothing but the copy's own memory.
    copy->graphics = copy_ints(source->graphics, source->ngraphics, &failed);
    if (!copy->graphics)
        copy->ngraphics = 0;
    if (failed) {
        gco_error(GCO_BAD_OBJECT_TYPE, kCopy);
        free_frame(&copy);
    }
    return copy;
}

dim2_score *copy_dim2_score(const dim2_score *source)
{
    if (!source)
        return nullptr;
    dim2_score *copy = alloc_one<dim2_score>();
    if (!copy) {
        gco_error(GCO_BAD_OBJECT_TYPE, kCopy);
        return nullptr;
    }
    *copy = *source;
    return copy;
}

dim2_subtext *copy_dim2_subtext(const dim2_subtext *source)
{
    if (!source)
        return nullptr;
    dim2_subtext *copy = alloc_one<dim2_subtext>();
    if (!copy) {
        gco_error(GCO_BAD_OBJECT_TYPE, kCopy);
        return nullptr;
    }
    *copy = *source;
    // The structure copy left the source's pointers here. Unless they are cleared first, releasing
    // a failed copy would free the source's string, frame and score.
    copy->string = nullptr;
    copy->frame = nullptr;
    copy->score = nullptr;
    copy->params.font_name[sizeof copy->params.font_name - 1] = '\0';
    bool failed = false;
    if (source->string) {
        copy->string = alloc_one<dim2_string>();
        if (!copy->string) {
            failed = true;
        } else {
            copy->string->gco_chars = copy_ints(source->string->gco_chars, source->string->nchars, &failed);
            // The count is kept only along with a character array, so a string never claims
            // characters it does not hold.
            copy->string->nchars = copy->string->gco_chars ? source->string->nchars : 0;
        }
    }
    // Nothing more is allocated after a failure. A null frame or score counts as a failure only
    // when the source has one.
    if (!failed) {
        copy->frame = copy_dim2_frame(source->frame);
        copy->score = copy_dim2_score(source->score);
        failed = (source->frame && !copy->frame) || (source->score && !copy->score);
    }
    if (failed) {
        gco_error(GCO_BAD_OBJECT_TYPE, kCopy);
        free_dim2_subtext(&copy);
    }
    return copy;
}

Gco_char_block2 *copy_dim2_text(const Gco_char_block2 *source)
{
    if (!source)
        return nullptr;
    Gco_char_block2 *copy = alloc_one<Gco_char_block2>();
    if (!copy) {
        gco_error(GCO_BAD_OBJECT_TYPE, kCopy);
        return nullptr;
    }
    *copy = *source;
    copy->stxt = nullptr;
    copy->frame = nullptr;
    copy->score = nullptr;
    bool failed = false;
    // copy_list undoes its own work on failure, so stxt is then null and nstxt falls to 0 before
    // free_dim2_text sees the block.
    copy->stxt = copy_list(source->stxt, source->nstxt, copy_dim2_subtext, free_dim2_subtext, &failed);
    if (!copy->stxt)
        copy->nstxt = 0;
    if (!failed) {
        copy->frame = copy_dim2_frame(source->frame);
        copy->score = copy_dim2_score(source->score);
        failed = (source->frame && !copy->frame) || (source->score && !copy->score);
    }
    if (failed) {
        gco_error(GCO_BAD_OBJECT_TYPE, kCopy);
        free_dim2_text(&copy);
    }
    return copy;
}

dim2_graphics *copy_dim2_graphics(const dim2_graphics *source)
{
    if (!source)
        return nullptr;
    dim2_graphics *copy = alloc_one<dim2_graphics>();
    if (!copy) {
        gco_error(GCO_BAD_OBJECT_TYPE, kCopy);
        return nullptr;
    }
    *copy = *source;
    bool failed = false;
    copy->term_symbols = copy_ints(source->term_symbols, source->nsymbols, &failed);
    if (!copy->term_symbols)
        copy->nsymbols = 0;
    if (failed) {
        gco_error(GCO_BAD_OBJECT_TYPE, kCopy);
        free_dim2_graphics(&copy);
    }
    return copy;
}

dim2_term_symbol *copy_dim2_term_symbol(const dim2_term_symbol *source)
{
    if (!source)
        return nullptr;
    dim2_term_symbol *copy = alloc_one<dim2_term_symbol>();
    if (!copy) {
        gco_error(GCO_BAD_OBJECT_TYPE, kCopy);
        return nullptr;
    }
    *copy = *source;
    bool failed = false;
    // As with a frame, the result replaces the source's pointer before any release of the copy.
    copy->graphics = copy_ints(source->graphics, source->ngraphics, &failed);
    if (!copy->graphics)
        copy->ngraphics = 0;
    if (failed) {
        gco_error(GCO_BAD_OBJECT_TYPE, kCopy);
        free_term_symbol(&copy);
    }
    return copy;
}

dimension2 *copy_dimension2(dimension2 **address)
{
    if (!address || !*address)
        return nullptr;
    const dimension2 *src = *address;
    // Mode 0 makes no appearance, so the pointer can be assigned below without losing an
    // allocation.
    dimension2 *rd = create_dimension2(0);
    if (!rd) {
        gco_error(GCO_BAD_OBJECT_TYPE, kCopy);
        return nullptr;
    }
    bool failed = false;
    rd->dim_type = src->dim_type;
    rd->sub_type = src->sub_type;
    rd->appearance = copy_dim2_appearance(src->appearance);
    failed = src->appearance && !rd->appearance;
    rd->picture_number = src->picture_number;
    rd->value_factor = src->value_factor;
    if (!failed && src->nvals > 0) {
        // nvals is taken over even if the source lacks some of the value arrays; those stay null
        // in the copy.
        rd->nvals = src->nvals;
        rd->value = copy_doubles(src->value, src->nvals, &failed);
        rd->lower_tol_value = copy_doubles(src->lower_tol_value, src->nvals, &failed);
        rd->upper_tol_value = copy_doubles(src->upper_tol_value, src->nvals, &failed);
        // The dual tolerances are carried over only when the copied appearance has a dual format;
        // otherwise they stay null.
        if (rd->appearance && rd->appearance->dual_value) {
            rd->dual_lower_tol_value = copy_doubles(src->dual_lower_tol_value, src->nvals, &failed);
            rd->dual_upper_tol_value = copy_doubles(src->dual_upper_tol_value, src->nvals, &failed);
        }
    }
    // From here on a list is copied only while nothing has failed, and its count is set from the
    // list just made. free_dimension2 thus finds matching counts wherever the copying stopped.
    if (!failed) {
        rd->text = copy_list(src->text, src->ntext, copy_dim2_text, free_dim2_text, &failed);
        rd->ntext = rd->text ? src->ntext : 0;
    }
    rd->dim_angle = src->dim_angle;
    rd->proj_angle = src->proj_angle;
    rd->associative = src->associative;
    if (!failed) {
        rd->graphics = copy_list(src->graphics, src->ngraphics, copy_dim2_graphics, free_dim2_graphics, &failed);
        rd->ngraphics = rd->graphics ? src->ngraphics : 0;
    }
    if (!failed) {
        rd->term_symbols =
            copy_list(src->term_symbols, src->nsymbols, copy_dim2_term_symbol, free_term_symbol, &failed);
        rd->nsymbols = rd->term_symbols ? src->nsymbols : 0;
    }
    if (!failed) {
        rd->datum = copy_list(src->datum, src->ndatum, copy_datum, free_datum, &failed);
        rd->ndatum = rd->datum ? src->ndatum : 0;
    }
    if (failed) {
        gco_error(GCO_BAD_OBJECT_TYPE, kCopy);
        // This also nulls rd, so the caller gets null rather than a partial copy.
        free_dimension2(&rd);
    }
    return rd;
}

void free_dim2_subtext(dim2_subtext **address)
{
    if (!address || !*address)
        return;
    dim2_subtext *sub = *address;
    if (sub->string) {
        free(sub->string->gco_chars);
        free(sub->string);
    }
    free_frame(&sub->frame);
    free(sub->score);
    free(sub);
    *address = nullptr;
}

void free_dim2_graphics(dim2_graphics **address)
{
    if (!address || !*address)
        return;
    // A conic graphic of the NX reader's GD&T holds its conic record there
    // until an entry takes it: from the store pool, not from malloc.
    gco_pool_free((*address)->term_symbols, 0);
    free(*address);
    *address = nullptr;
}

void free_dim2_text(Gco_char_block2 **address)
{
    if (!address || !*address)
        return;
    Gco_char_block2 *block = *address;
    // The count is read from the block while its list is freed, so the block itself has to go
    // last.
    free_list(&block->stxt, block->nstxt, free_dim2_subtext);
    free_frame(&block->frame);
    free(block->score);
    free(block);
    *address = nullptr;
}

void free_dimension2(dimension2 **address)
{
    if (!address || !*address)
        return;
    dimension2 *rd = *address;
    free_appearance(&rd->appearance);
    free(rd->value);
    free(rd->lower_tol_value);
    free(rd->upper_tol_value);
    free(rd->dual_lower_tol_value);
    free(rd->dual_upper_tol_value);
    // Each list goes to the release function of its own entry type, which frees what the entry
    // owns before the entry.
    free_list(&rd->text, rd->ntext, free_dim2_text);
    free_list(&rd->graphics, rd->ngraphics, free_dim2_graphics);
    free_list(&rd->term_symbols, rd->nsymbols, free_term_symbol);
    free_list(&rd->datum, rd->ndatum, free_datum);
    free(rd);
    *address = nullptr;
}

int delete_dim2_text(dimension2 *record, int index)
{
    if (!record || !record->text || index < 0 || index >= record->ntext)
        return -1;
    free_dim2_text(&record->text[index]);
    // Lowering the count first keeps the read at i + 1 within the old list. Deleting index 1 of 3
    // makes the count 2, moves entry 2 into slot 1 and ends the loop.
    record->ntext--;
    for (int i = index; i < record->ntext; i++)
        record->text[i] = record->text[i + 1];
    // After a shift the last text is held by two slots. Clearing the spare one leaves a single
    // owner, so it cannot be freed twice; the array keeps its size.
    record->text[record->ntext] = nullptr;
    return 0;
}
