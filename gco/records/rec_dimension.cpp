// The older DIMENSION record: release and debug print; see rec_dimension.h.
#include "gco/records/rec_dimension.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_text.h"

#include <cstdlib>
#include <cstring>

// Copies, releases and prints a dimension record that owns many smaller pieces: value arrays, five
// families of texts, free texts, and lists of lines, arcs and datums. This function gives the
// others one index for the text families, so that they can loop over them. A copy starts as a
// plain structure copy whose owned pointers are cleared, then is filled piece by piece while one
// flag stays true. On a failure the half-filled record goes to free_dimension, which therefore has
// to cope with absent arrays and empty entries.
struct text **dimension_text_family(const dimension *rd, int f)
{
    switch (f) {
    case 0:
        return rd->value_text;
    case 1:
        return rd->upper_tol_text;
    case 2:
        return rd->lower_tol_text;
    case 3:
        return rd->prefix;
    case 4:
        return rd->suffix;
    default:
        return nullptr;
    }
}

namespace {

// Frees the items, then the array of pointers. A null array is passed over whatever the count
// says, and null entries do no harm because free ignores them.
template <typename T>
void free_items(T **items, int count)
{
    for (int i = 0; items && i < count; i++)
        free(items[i]);
    free(items);
}

// A character field as printed: the character, or nothing for NUL.
char shown(char c)
{
    // A NUL becomes a blank, so the quotes in the printed line hold one character either way.
    return c ? c : ' ';
}

// Serves dimension and extension lines alike, since both lists hold the same item type; the family
// argument is just the member name to print.
void print_line(const char *family, int i, const dim_line_item *l)
{
    progress_info("<char>\t rd->%s[%d]->visible = '%c'\n", family, i, shown(l->visible));
    progress_info("<char>\t rd->%s[%d]->start_arrow = '%c'\n", family, i, shown(l->start_arrow));
    progress_info("<char>\t rd->%s[%d]->end_arrow = '%c'\n", family, i, shown(l->end_arrow));
    progress_info("<double> rd->%s[%d]->start.x = %f\n", family, i, l->start.x);
    progress_info("<double> rd->%s[%d]->start.y = %f\n", family, i, l->start.y);
    progress_info("<double> rd->%s[%d]->end.x = %f\n", family, i, l->end.x);
    progress_info("<double> rd->%s[%d]->end.y = %f\n", family, i, l->end.y);
}

// Gives each item an allocation of its own. On failure a partial list may be left in *to for the
// caller to release, which works because the pointer array is zero-filled and entries not yet
// reached are null.
template <typename T>
bool copy_items(T **from, int count, T ***to)
{
    *to = nullptr;
    // No list or no items is a success with a null result, so callers test the result pointer
    // before they take over the count.
    if (!from || count <= 0)
        return true;
    *to = static_cast<T **>(calloc(size_t(count), sizeof(T *)));
    if (!*to)
        return false;
    for (int i = 0; i < count; i++) {
        // An empty entry stays empty at the same index, so the copy keeps the positions of the
        // source.
        if (!from[i])
            continue;
        (*to)[i] = static_cast<T *>(malloc(sizeof(T)));
        if (!(*to)[i])
            return false;
        *(*to)[i] = *from[i];
    }
    return true;
}

// Copies the numbers as one block. False means that memory ran out; an absent source array gives
// true and a null *to.
bool copy_values(const double *from, int n, double **to)
{
    *to = nullptr;
    if (!from || n <= 0)
        return true;
    *to = static_cast<double *>(malloc(sizeof(double) * size_t(n)));
    if (*to)
        memcpy(*to, from, sizeof(double) * size_t(n));
    return *to != nullptr;
}

}  // namespace

dimension *copy_dimension(dimension **address)
{
    if (!address || !*address)
        return nullptr;
    const dimension *rd = *address;
    dimension *c = static_cast<dimension *>(calloc(1, sizeof(dimension)));
    if (!c)
        return nullptr;
    // The scalars first; every owned piece is then replaced by its copy.
    *c = *rd;
    // After the structure assignment these pointers still lead to the source's memory. They are
    // cleared before anything can fail, otherwise releasing a half-made copy would free pieces the
    // source still owns.
    c->appearance = nullptr;
    c->value = c->lower_tol_value = c->upper_tol_value = nullptr;
    c->value_text = c->upper_tol_text = c->lower_tol_text = c->prefix = c->suffix = nullptr;
    c->dimline = c->extline = nullptr;
    c->dimarc = nullptr;
    c->datum = nullptr;
    for (struct text *&t : c->text)
        t = nullptr;
    // These counts come back only together with a finished list. nvals keeps its copied value,
    // because free_dimension works out the number of text slots from it.
    c->ndimline = c->nextline = c->ndimarc = c->ndatum = 0;
    const int n = rd->nvals > 0 ? rd->nvals : 0;
    bool ok = true;
    if (rd->appearance) {
        c->appearance = static_cast<dim_appearance *>(malloc(sizeof(dim_appearance)));
        ok = c->appearance != nullptr;
        if (ok)
            *c->appearance = *rd->appearance;
    }
    // The chain stops at the first failure; the arrays after it stay null, which free accepts.
    ok = ok && copy_values(rd->value, n, &c->value) && copy_values(rd->lower_tol_value, n, &c->lower_tol_value) &&
         copy_values(rd->upper_tol_value, n, &c->upper_tol_value);
    // The order must match the indexes of dimension_text_family: f picks the source there and the
    // destination here, so a swapped pair would put prefixes into the suffix slots.
    struct text ***families[5] = {&c->value_text, &c->upper_tol_text, &c->lower_tol_text, &c->prefix, &c->suffix};
    // With nvals 2 and four slots per value, each family has 8 slots.
    const int slots = DIM_TEXT_SLOTS * n;
    for (int f = 0; ok && f < 5; f++) {
        struct text **from = dimension_text_family(rd, f);
        if (!from || slots == 0)
            continue;
        *families[f] = static_cast<struct text **>(calloc(size_t(slots), sizeof(struct text *)));
        ok = *families[f] != nullptr;
        // The slot array is zero-filled and empty source slots are skipped, so a failure midway
        // leaves the texts made so far followed by nulls.
        for (int i = 0; ok && i < slots; i++)
            if (from[i])
                ok = ((*families[f])[i] = copy_text(&from[i])) != nullptr;
    }
    for (int i = 0; ok && i < DIM_FREE_TEXTS; i++) {
        // copy_text is given the address of a plain pointer, which the slots of a const record
        // cannot supply, so the pointer passes through a local.
        struct text *from = rd->text[i];
        if (from)
            ok = (c->text[i] = copy_text(&from)) != nullptr;
    }
    // The inner assignment stores the outcome in ok. The count follows only when a list was made:
    // a source with ndimline 2 but a null dimline gives a count of 0.
    if (ok && (ok = copy_items(rd->dimline, rd->ndimline, &c->dimline)))
        c->ndimline = c->dimline ? rd->ndimline : 0;
    if (ok && (ok = copy_items(rd->extline, rd->nextline, &c->extline)))
        c->nextline = c->extline ? rd->nextline : 0;
    if (ok && (ok = copy_items(rd->dimarc, rd->ndimarc, &c->dimarc)))
        c->ndimarc = c->dimarc ? rd->ndimarc : 0;
    if (ok && (ok = copy_items(rd->datum, rd->ndatum, &c->datum)))
        c->ndatum = c->datum ? rd->ndatum : 0;
    if (!ok) {
        // What was copied is released with the counts it was copied with.
        c->ndimline = c->dimline ? rd->ndimline : 0;
        c->nextline = c->extline ? rd->nextline : 0;
        c->ndimarc = c->dimarc ? rd->ndimarc : 0;
        c->ndatum = c->datum ? rd->ndatum : 0;
        // This also nulls c, so the return below hands back null.
        free_dimension(&c);
    }
    return c;
}

void free_dimension(dimension **address)
{
    if (!address || !*address)
        return;
    dimension *rd = *address;
    const int slots = rd->nvals > 0 ? DIM_TEXT_SLOTS * rd->nvals : 0;
    free(rd->value);
    free(rd->lower_tol_value);
    free(rd->upper_tol_value);
    // The texts are released before the pointer arrays that hold them. The slot count comes from
    // nvals, so nvals must not be changed without resizing the families.
    for (int f = 0; f < 5; f++) {
        struct text **family = dimension_text_family(rd, f);
        for (int i = 0; family && i < slots; i++)
            free_text(&family[i]);
        free(family);
    }
    for (struct text *&t : rd->text)
        free_text(&t);
    free_items(rd->dimline, rd->ndimline);
    free_items(rd->extline, rd->nextline);
    free_items(rd->dimarc, rd->ndimarc);
    free_items(rd->datum, rd->ndatum);
    free(rd->appearance);
    free(rd);
    *address = nullptr;
}

void print_dimension(const dimension *rd)
{
    if (!rd)
        return;
    progress_info("----------- GCO DIMENSION OBJECT STRUCTURE -----------\n");
    progress_info("<int>\t rd->dim_type = %d\n", (int)rd->dim_type);
    progress_info("<int>\t rd->sub_type = %d\n", (int)rd->sub_type);
    if (const dim_appearance *a = rd->appearance) {
        progress_info("<int>\t rd->appearance->standard = %d\n", (int)a->standard);
        progress_info("<char>\t rd->appearance->value_show = '%c'\n", shown(a->value_show));
        progress_info("<char>\t rd->appearance->prefix_show = '%c'\n", shown(a->prefix_show));
        progress_info("<char>\t rd->appearance->suffix_show = '%c'\n", shown(a->suffix_show));
        progress_info("<char>\t rd->appearance->text_show = '%c'\n", shown(a->text_show));
        progress_info("<int>\t rd->appearance->linear_precision = %d\n", (int)a->linear_precision);
        progress_info("<int>\t rd->appearance->toler_precision = %d\n", (int)a->toler_precision);
        progress_info("<char>\t rd->appearance->angular_precision = '%c'\n", shown(a->angular_precision));
        progress_info("<char>\t rd->appearance->decimal_separator = '%c'\n", shown(a->decimal_separator));
        progress_info("<char>\t rd->appearance->tolerance_show = '%c'\n", shown(a->tolerance_show));
        // The precision of 7 keeps the read inside the eight-byte field even if its terminator is
        // absent.
        progress_info("<char*>\t rd->appearance->tolerance_type = '%.7s'\n", a->tolerance_type);
        progress_info("<char>\t rd->appearance->dual_mode = '%c'\n", shown(a->dual_mode));
        progress_info("<char*>\t rd->appearance->first_mode = '%.7s'\n", a->first_mode);
        progress_info("<char*>\t rd->appearance->second_mode = '%.7s'\n", a->second_mode);
        progress_info("<int>\t rd->appearance->arrow_type = %d\n", (int)a->arrow_type);
        progress_info("<char>\t rd->appearance->arrows_in = '%c'\n", shown(a->arrows_in));
        progress_info("<double> rd->appearance->arrow_diam = %f\n", a->arrow_diam);
        progress_info("<double> rd->appearance->arrow_length = %f\n", a->arrow_length);
    }
    progress_info("<int>\t rd->picture_number = %d\n", (int)rd->picture_number);
    progress_info("<int>\t rd->nvals = %d\n", (int)rd->nvals);
    progress_info("<double> rd->value_factor = %f\n", rd->value_factor);
    for (int i = 0; i < rd->nvals; i++) {
        if (rd->value)
            progress_info("<double> rd->value[%d] = %f\n", i, rd->value[i]);
        if (rd->lower_tol_value)
            progress_info("<double> rd->lower_tol_value[%d] = %f\n", i, rd->lower_tol_value[i]);
        if (rd->upper_tol_value)
            progress_info("<double> rd->upper_tol_value[%d] = %f\n", i, rd->upper_tol_value[i]);
    }
    // Parallel to dimension_text_family: names[f] labels what index f returns.
    const char *const names[5] = {"value_text", "upper_tol_text", "lower_tol_text", "prefix", "suffix"};
    const int slots = rd->nvals > 0 ? DIM_TEXT_SLOTS * rd->nvals : 0;
    for (int f = 0; f < 5; f++) {
        struct text **family = dimension_text_family(rd, f);
        // A family's printout ends at its first empty slot or at the slot count, whichever comes
        // first.
        for (int i = 0; family && i < slots && family[i]; i++) {
            progress_info("<Gco_char_block>  rd->%s[%d] ====> \n", names[f], i);
            print_text(family[i]);
        }
    }
    for (int i = 0; i < DIM_FREE_TEXTS && rd->text[i]; i++) {
        progress_info("<Gco_char_block>  rd->text[%d] ====> \n", i);
        print_text(rd->text[i]);
    }
    progress_info("<double> rd->dim_angle = %f\n", rd->dim_angle);
    progress_info("<double> rd->proj_angle = %f\n", rd->proj_angle);
    progress_info("<char>\t rd->associative = '%c'\n", shown(rd->associative));
    progress_info("<int>\t rd->ndimline = %d\n", (int)rd->ndimline);
    // The count is printed in full, but at most 20 entries follow: of 25 lines, entries 0 to 19
    // are considered. The other lists below have the same limit. A null entry is skipped without
    // renumbering the rest.
    for (int i = 0; rd->dimline && i < rd->ndimline && i < 20; i++)
        if (rd->dimline[i])
            print_line("dimline", i, rd->dimline[i]);
    progress_info("<int>\t rd->nextline = %d\n", (int)rd->nextline);
    for (int i = 0; rd->extline && i < rd->nextline && i < 20; i++)
        if (rd->extline[i])
            print_line("extline", i, rd->extline[i]);
    progress_info("<int>\t rd->ndimarc = %d\n", (int)rd->ndimarc);
    for (int i = 0; rd->dimarc && i < rd->ndimarc && i < 20; i++) {
        const dim_arc_item *a = rd->dimarc[i];
        if (!a)
            continue;
        progress_info("<char>\t rd->dimarc[%d]->visible = '%c'\n", i, shown(a->visible));
        progress_info("<char>\t rd->dimarc[%d]->start_arrow = '%c'\n", i, shown(a->start_arrow));
        progress_info("<char>\t rd->dimarc[%d]->end_arrow = '%c'\n", i, shown(a->end_arrow));
        progress_info("<double> rd->dimarc[%d]->origin.x = %f\n", i, a->origin.x);
        progress_info("<double> rd->dimarc[%d]->origin.y = %f\n", i, a->origin.y);
        progress_info("<double> rd->dimarc[%d]->radius = %f\n", i, a->radius);
        // Arc angles are printed as stored, in radians, unlike dim_angle and proj_angle above,
        // which are in degrees.
        progress_info("<double> rd->dimarc[%d]->start_angle = %f\n", i, a->start_angle);
        progress_info("<double> rd->dimarc[%d]->end_angle = %f\n", i, a->end_angle);
    }
    progress_info("<int>\t rd->ndatum = %d\n", (int)rd->ndatum);
    for (int i = 0; rd->datum && i < rd->ndatum && i < 20; i++) {
        const dim2_datum *d = rd->datum[i];
        if (!d)
            continue;
        progress_info("<int>\t rd->datum[%d]->he_id = %d\n", i, (int)d->he_id);
        progress_info("<int>\t rd->datum[%d]->picture = %d\n", i, (int)d->picture);
        progress_info("<int>\t rd->datum[%d]->type = %d\n", i, (int)d->type);
        progress_info("<int>\t rd->datum[%d]->dim_point = %d\n", i, (int)d->dim_point);
    }
    progress_info("---------------------- END ---------------------------\n");
}
