// Feature control frames, size tolerances, datum features and datum
// targets in the store.
#include "gco/transforms/gdt_frames.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/log/run_log.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_point.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/entity_header.h"
#include "gco/records/gdt_lookups.h"
#include "gco/store/relations.h"
#include "gco/store/store.h"

namespace {

// Divider is matched against text characters, while the two numbers below it are matched against
// relation codes, so they never meet in one comparison.
const int k_divider = 200;
const int k_datum_ref = 1023;
const int k_frame_separator = 1024;

// One pair serves both directions: get_gdt_characteristic_char searches by code,
// get_gdt_characteristic and get_gdt_frame_tolerance search by character.
struct CharCode {
    int code, ch;
};
// Each code and each character occurs once, so the search by character has one answer; a new row
// must keep that. Codes 5015 to 5019 have no row and turn into a blank.
const CharCode k_characteristics[] = {
    {5001, 157}, {5002, 163}, {5003, 153}, {5004, 161}, {5005, 154}, {5006, 152}, {5007, 159}, {5008, 158}, {5009, 160},
    {5010, 155}, {5011, 156}, {5012, 151}, {5013, 162}, {5014, 164}, {5020, 131}, {5021, 145}, {5022, 82},  {5023, 146},
};
// Kept apart from the characteristics so that a modifier character at the start of a frame is not
// read as a characteristic.
const CharCode k_modifiers[] = {{5101, 167}, {5102, 168}, {5103, 169}};

// The one gate through which the public functions reach a record: null for a negative index, a
// half-filled entry or another entity type. No entry count is passed, so the caller must keep
// index below the store's size.
dimension2 *dim2_at(gco_data *entries, int index)
{
    if (!entries || index < 0 || !entries[index].header || !entries[index].entity ||
        entries[index].header->entity_type != DIMENSION2)
        return nullptr;
    return static_cast<dimension2 *>(entries[index].entity);
}

// Text block b (from 1), or null.
Gco_char_block2 *block_at(const dimension2 *d, int b)
{
    if (b < 1 || b > d->ntext || !d->text)
        return nullptr;
    return d->text[b - 1];
}

// Takes null and gives null, so it can be chained directly onto block_at without a test in
// between.
dim2_subtext *first_subtext(const Gco_char_block2 *b)
{
    return (b && b->nstxt > 0 && b->stxt) ? b->stxt[0] : nullptr;
}

// Frame type 20 marks a sub-text as part of a composite frame; a sub-text without a frame is not
// composite.
bool composite_frame(const dim2_subtext *s)
{
    return s && s->frame && s->frame->type == 20;
}

// The characters of a name or label as a sub-text string: unsigned codes
// and a closing 0.
int set_string_chars(dim2_subtext *s, const std::vector<int> &chars)
{
    // The extra element stays 0 from calloc and closes the string; it also keeps the request above
    // zero bytes for an empty text. The new array is made before the old one is freed, so a
    // failure leaves the string as it was. The sub-text must already have its string record.
    int32_t *codes = static_cast<int32_t *>(calloc(chars.size() + 1, sizeof(int32_t)));
    if (!codes)
        return -1;
    for (size_t i = 0; i < chars.size(); i++)
        codes[i] = chars[i];
    free(s->string->gco_chars);
    s->string->gco_chars = codes;
    s->string->nchars = static_cast<int32_t>(chars.size());
    return 0;
}

// Null reads as an empty text. The cast to unsigned keeps bytes above 127 positive: where char is
// signed, byte 157 would otherwise arrive as -99 and match no table row.
std::vector<int> text_chars(const char *text)
{
    std::vector<int> v;
    for (const char *p = text ? text : ""; *p; p++)
        v.push_back(static_cast<unsigned char>(*p));
    return v;
}

// Null when either the sub-text or its characters cannot be made. The return after the release
// depends on free_dim2_subtext clearing the pointer it is handed.
dim2_subtext *new_subtext_with(const std::vector<int> &chars)
{
    dim2_subtext *s = create_dim2_subtext(0);
    if (s && set_string_chars(s, chars) != 0)
        free_dim2_subtext(&s);
    return s;
}

// A sub-text of a compartment split off S: S's placement and parameters,
// a frame of its own without graphics.
dim2_subtext *compartment_subtext(const dim2_subtext *S)
{
    dim2_subtext *t = create_dim2_subtext(0);
    if (!t)
        return nullptr;
    t->nline = S->nline;
    t->origin_in_use = S->origin_in_use;
    t->origin = S->origin;
    t->radius = S->radius;
    t->params = S->params;
    t->frame = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
    if (!t->frame) {
        free_dim2_subtext(&t);
        return nullptr;
    }
    // With a frame on S, all its settings are copied; without one, the compartment gets a plain
    // type 0 frame in the text's own colour.
    if (S->frame) {
        *t->frame = *S->frame;
    } else {
        t->frame->type = 0;
        t->frame->length = -1;
        t->frame->height = -1;
        t->frame->end_size = -1.0;
        t->frame->colour = S->params.colour;
        t->frame->int_colour = S->params.colour;
        t->frame->line_font = 1;
        t->frame->line_density = 1;
        t->frame->line_width = 0;
    }
    // The structure copy above also copied the graphics pointer. It is dropped here because S
    // keeps that list, and two frames must not both own it: S is freed later while the
    // compartments live on.
    t->frame->ngraphics = 0;
    t->frame->graphics = nullptr;
    return t;
}

// Frees from position `from` to the end. A caller that has handed the first k sub-texts to a
// record passes k, so that just the leftovers go.
void free_subtexts(std::vector<dim2_subtext *> &list, size_t from)
{
    for (size_t i = from; i < list.size(); i++)
        free_dim2_subtext(&list[i]);
}

// Returns an existing array unchanged, so a caller can compare the result with its old pointer to
// learn whether a new one was made and has to be freed on failure.
double *one_value_array(double *a)
{
    return a ? a : static_cast<double *>(calloc(1, sizeof(double)));
}

// Grows the store so that entries next .. next + n - 1 exist; -1 when it
// cannot.
int make_room(gco_block *block, int next, int n)
{
    // For next 5 and n 3 the store grows until it has 8 entries, 5 to 7 being usable. Entries
    // added before a failure stay. Callers fetch block->gco_data after this call, so a pointer
    // from before the growth is not used.
    while (block->num_ents < next + n)
        if (add_gco_entry(block) < 0)
            return -1;
    return 0;
}

// An entry counts as empty when all four pointers are null; its id fields are not looked at.
bool entry_empty(const gco_data &e)
{
    return !e.header && !e.entity && !e.attributes && !e.relations;
}

// An entry's attribute and relation lists dropped; an entry without them
// (one not filled yet) is left as it is.
void clear_entry_lists(gco_data &e)
{
    if (e.attributes)
        free_attributes(&e.attributes);
    if (e.relations)
        free_relations(&e.relations);
}

// The first relation creates the list and later ones are added to it, so the order of calls is the
// order the codes take in a new list.
int append_relation(gco_data &e, int code, int value)
{
    const Gco_relation r = {'k', code, value};
    if (!e.relations)
        e.relations = create_relations(RELATIONS_ARGS, 1, code, 'k', value);
    else
        modify_relations(&e.relations, RELATIONS_ADD, &r);
    return e.relations ? 0 : -1;
}

entity_header *dim2_header()
{
    return create_entity_header(HEADER_FIELDS, DIMENSION2, 1, 'm', 'y', 'y', 'n');
}

// A circle shows sizes[0] alone behind character 131. Sizes that agree within 1e-6 show one number
// behind character 150, otherwise both are written: 2 and 3 give "2.0000 X 3.0000". The special
// characters are pushed as codes, outside the formatted buffer.
std::vector<int> size_label(int kind, const double sizes[2])
{
    char buf[96];
    std::vector<int> chars;
    if (kind == GDT_TARGET_CIRCLE) {
        chars.push_back(131);
        snprintf(buf, sizeof buf, " %6.4f", sizes[0]);
    } else if (std::fabs(sizes[0] - sizes[1]) < 1e-6) {
        chars.push_back(150);
        snprintf(buf, sizeof buf, " %6.4f", sizes[0]);
    } else {
        snprintf(buf, sizeof buf, "%6.4f X %6.4f", sizes[0], sizes[1]);
    }
    for (int c : text_chars(buf))
        chars.push_back(c);
    return chars;
}

// The two sizes of a circular or rectangular target as its values.
int set_target_values(dimension2 *d, const double sizes[2])
{
    // Every value array holds nvals elements: the dump writes each of them.
    double *v = static_cast<double *>(malloc(2 * sizeof(double)));
    // All three arrays are made before an old one is freed, so a failure leaves the record's
    // values whole. The tolerances start at zero.
    double *lo = static_cast<double *>(calloc(2, sizeof(double)));
    double *up = static_cast<double *>(calloc(2, sizeof(double)));
    if (!v || !lo || !up) {
        free(v);
        free(lo);
        free(up);
        return -1;
    }
    v[0] = sizes[0];
    v[1] = sizes[1];
    free(d->value);
    free(d->lower_tol_value);
    free(d->upper_tol_value);
    d->value = v;
    d->lower_tol_value = lo;
    d->upper_tol_value = up;
    d->value_factor = 1.0;
    d->nvals = 2;
    return 0;
}

// A zeroed DIMENSION2 with one simple one-line text block holding the
// given sub-texts (taken).
dimension2 *dim2_with_block(std::vector<dim2_subtext *> &subs)
{
    // Takes the sub-texts in every case: on success the block owns them, on failure they are freed
    // here. A caller must therefore not free them after a null return.
    dimension2 *d = create_dimension2(0);
    Gco_char_block2 *b = create_dim2_text(0);
    dim2_subtext **list = static_cast<dim2_subtext **>(calloc(subs.size(), sizeof(dim2_subtext *)));
    Gco_char_block2 **blocks = static_cast<Gco_char_block2 **>(calloc(1, sizeof(Gco_char_block2 *)));
    if (!d || !b || !list || !blocks) {
        free_dimension2(&d);
        free_dim2_text(&b);
        free(list);
        free(blocks);
        free_subtexts(subs, 0);
        return nullptr;
    }
    b->text_type = 0;
    b->nlines = 1;
    for (size_t i = 0; i < subs.size(); i++)
        list[i] = subs[i];
    b->nstxt = static_cast<int32_t>(subs.size());
    b->stxt = list;
    blocks[0] = b;
    d->text = blocks;
    d->ntext = 1;
    // A provisional type; both callers overwrite it with the datum kind they build.
    d->dim_type = DIM2_KIND_LINEAR;
    d->sub_type = 0;
    return d;
}

// Frees each item, then the list, and resets the count with the pointer, so that a new list can be
// put in.
void free_datum_list(dimension2 *d)
{
    for (int i = 0; i < d->ndatum && d->datum; i++)
        free(d->datum[i]);
    free(d->datum);
    d->datum = nullptr;
    d->ndatum = 0;
}

// Unlike dim2_at this takes the entry count, because the ids it is given come out of records and
// may point past the store. -1 matches none of the types it is compared with.
int entry_type_at(gco_data *entries, int count, int id)
{
    if (id < 0 || id >= count || !entries[id].header || !entries[id].entity)
        return -1;
    return entries[id].header->entity_type;
}

}  // namespace

// Searches the characteristics, then the modifiers. 5001 gives 157 and 5102 gives 168; 5100 (no
// modifier) has no row and gives the blank.
int get_gdt_characteristic_char(int code)
{
    for (const CharCode &c : k_characteristics)
        if (c.code == code)
            return c.ch;
    for (const CharCode &c : k_modifiers)
        if (c.code == code)
            return c.ch;
    return 32;
}

int get_gdt_characteristic(gco_data *entries, int index, int n)
{
    const dimension2 *d = dim2_at(entries, index);
    // Each turn moves n down by one: at most n turns.
    for (int turn = 0; turn <= (n > 0 ? n : 0) + 1; turn++) {
        if (!d || (d->dim_type != DIM2_KIND_LINEAR && d->dim_type != DIM2_KIND_RADIUS && d->dim_type != DIM2_KIND_GDT))
            return -1;
        // Block n may be missing because a composite frame keeps its lines as sub-texts of block
        // 1. With ntext 1 and n 2, a composite sub-text there with nline 2 sends the search to
        // block 1; without such a sub-text there is no frame n.
        if (d->ntext < n) {
            const Gco_char_block2 *b0 = block_at(d, 1);
            if (!composite_frame(first_subtext(b0)))
                return -5;
            for (int s = 0; s < b0->nstxt; s++) {
                const dim2_subtext *t = b0->stxt[s];
                if (composite_frame(t) && t->nline == n)
                    n = 1;
            }
            // Still short means that no composite sub-text carried line n.
            if (d->ntext < n)
                return -5;
        }
        const dim2_subtext *first = first_subtext(block_at(d, n));
        if (d->ntext < 1 || n < 1 || !first)
            return -2;
        // Neighbouring composite blocks form one run that shares the characteristic of its first
        // block. With blocks 1 to 3 composite, n 3 steps to 2 and then to 1; a block in between
        // that is not composite ends the walk.
        if (n > 1 && composite_frame(first) && composite_frame(first_subtext(block_at(d, n - 1)))) {
            n--;
            continue;
        }
        if (!first->string || first->string->nchars < 1 || !first->string->gco_chars)
            return -2;
        const int ch = first->string->gco_chars[0];
        // Just the characteristics are searched, so a frame that opens with a modifier or an
        // ordinary letter ends in -4.
        for (const CharCode &c : k_characteristics)
            if (c.ch == ch)
                return c.code;
        return -4;
    }
    return -5;
}

int split_gdt_frame_text(gco_data *entries, int index, int n)
{
    dimension2 *d = dim2_at(entries, index);
    if (!d)
        return -1;
    print_dimension2(d);
    progress_info("ntext %d frame %d\n", d->ntext, n);
    if (n < 1 || n > d->ntext)
        return -5;
    Gco_char_block2 *b = block_at(d, n);
    dim2_subtext *S = first_subtext(b);
    // A block with more than one sub-text counts as split already, so calling this twice on the
    // same block changes nothing the second time.
    if (!b || b->nstxt > 1 || !S || !S->string || !S->string->gco_chars)
        return 0;
    const int nc = S->string->nchars;
    const int32_t *chars = S->string->gco_chars;
    int ndiv = 0;
    for (int i = 0; i < nc; i++)
        ndiv += chars[i] == k_divider;
    progress_info("ndiv %d\n", ndiv);
    if (ndiv == 0)
        return 0;
    std::vector<dim2_subtext *> subs;
    // One sub-text per possible compartment, an upper bound: leading, doubled and closing dividers
    // make no compartment, so some may be left over. They are made from S while it still exists.
    for (int k = 0; k <= ndiv; k++) {
        dim2_subtext *t = compartment_subtext(S);
        if (!t) {
            free_subtexts(subs, 0);
            return -1;
        }
        subs.push_back(t);
    }
    std::vector<std::vector<int>> pieces(1);
    // Drops trailing blanks but leaves at least one character, so a compartment of blanks alone
    // stays as a single blank and keeps its place in the frame.
    auto keep = [](std::vector<int> &p) {
        while (p.size() > 1 && p.back() == 32)
            p.pop_back();
    };
    for (int i = 0; i < nc; i++) {
        if (chars[i] != k_divider) {
            pieces.back().push_back(chars[i]);
            continue;
        }
        // A divider at the start or right after another closes nothing. The characters 65, 200,
        // 200, 66 have two dividers and get three sub-texts, but yield two pieces, 65 and 66.
        if (i == 0 || chars[i - 1] == k_divider)
            continue;
        keep(pieces.back());
        progress_info("istxt %d nchars %d\n", (int)pieces.size() - 1, (int)pieces.back().size());
        pieces.emplace_back();
    }
    // The last piece is empty when the text ends in a divider, since that divider had already
    // opened a new piece; it is dropped instead of becoming an empty compartment.
    if (pieces.back().empty()) {
        pieces.pop_back();
    } else {
        keep(pieces.back());
        progress_info("final istxt %d nchars %d\n", (int)pieces.size() - 1, (int)pieces.back().size());
    }
    // One piece or none is no split: 200, 65, 200 leaves a single piece, and the record keeps its
    // text with the dividers in it.
    if (pieces.size() < 2) {
        free_subtexts(subs, 0);
        print_dimension2(d);
        return 0;
    }
    dim2_subtext **list = static_cast<dim2_subtext **>(calloc(pieces.size(), sizeof(dim2_subtext *)));
    bool ok = list != nullptr;
    // The strings are filled in while the record is untouched, so a failure here can free
    // everything made and leave the block as it was.
    for (size_t k = 0; ok && k < pieces.size(); k++)
        ok = set_string_chars(subs[k], pieces[k]) == 0;
    if (!ok) {
        free(list);
        free_subtexts(subs, 0);
        return -1;
    }
    for (size_t k = 0; k < pieces.size(); k++)
        list[k] = subs[k];
    // The sub-texts beyond the pieces go first; those before them now belong to the new list. S is
    // freed next, and with it the characters that `chars` points at, so neither may be read below.
    free_subtexts(subs, pieces.size());
    free_dim2_subtext(&b->stxt[0]);
    free(b->stxt);
    b->stxt = list;
    b->nstxt = static_cast<int32_t>(pieces.size());
    print_dimension2(d);
    return 0;
}

// Walks the relations in order and counts a new frame at each separator. With 1023:4, 1024,
// 1023:9, 1023:11, frame 2 gives 9, 11 and -1. The order of the relations thus carries meaning,
// and a fourth reference in a frame is passed over. An entry without relations leaves all three at
// -1.
int get_gdt_frame_datum_refs(gco_data *entries, int index, int n, int *d1, int *d2, int *d3)
{
    int *out[3] = {d1, d2, d3};
    for (int *o : out)
        *o = -1;
    const relations *r = (entries && index >= 0) ? entries[index].relations : nullptr;
    int frame = 1, found = 0;
    for (int k = 0; r && r->items && k < r->count; k++) {
        const Gco_relation &it = r->items[k];
        if (it.code == k_frame_separator) {
            if (frame == n)
                break;
            frame++;
        } else if (frame == n && it.code == k_datum_ref && found < 3) {
            *out[found++] = it.value;
        }
    }
    return 0;
}

int get_gdt_frame_tolerance(gco_data *entries, int index, int n, int t, double *value, int *modifier)
{
    const dimension2 *d = dim2_at(entries, index);
    if (!d || d->dim_type != DIM2_KIND_GDT)
        return -1;
    // n picks the tolerance value and t the text block; they are separate because a frame can
    // spread over several blocks. The outputs are first written after this test.
    if (n < 1 || n > d->nvals || !d->value)
        return -2;
    *value = d->value[n - 1];
    *modifier = GDT_MODIFIER_NONE;
    const Gco_char_block2 *b = block_at(d, t);
    // Without text the value still counts: the result is 0 with no modifier.
    if (!b || b->nstxt < 1 || !b->stxt)
        return 0;
    const dim2_subtext *s = b->stxt[0];
    // Chooses the sub-text that holds the tolerance. In a split block it is the second, after the
    // characteristic. A lone sub-text of one character is the characteristic by itself, so the
    // tolerance is looked for in the next block. Any other lone sub-text is a whole undivided
    // frame and is searched itself.
    if (b->nstxt >= 2)
        s = b->stxt[1];
    else if (s && s->string && s->string->nchars == 1 && t < d->ntext)
        s = first_subtext(block_at(d, t + 1));
    // The scan does not stop at a match, so the last modifier character in the text wins: 167
    // followed by 169 gives 5103.
    for (int i = 0; s && s->string && s->string->gco_chars && i < s->string->nchars; i++)
        for (const CharCode &c : k_modifiers)
            if (s->string->gco_chars[i] == c.ch)
                *modifier = c.code;
    return 0;
}

int get_datum_ref_modifier(gco_data *entries, int index, int block, int selector)
{
    return get_gdt_modifier(entries, index, block, selector);
}

// Works for any DIMENSION2 that has a value, whatever its dim_type. A missing tolerance array
// reads as 0.0.
int get_gdt_size_values(gco_data *entries, int index, double *value, double *upper, double *lower)
{
    const dimension2 *d = dim2_at(entries, index);
    if (!d || d->nvals < 1 || !d->value)
        return -2;
    *value = d->value[0];
    *upper = d->upper_tol_value ? d->upper_tol_value[0] : 0.0;
    *lower = d->lower_tol_value ? d->lower_tol_value[0] : 0.0;
    return 0;
}

// Counts first, then fills an array of exactly that size. *count grows during the filling, so a
// failed allocation leaves null and 0, which looks to the caller like an entry without links.
int get_size_tolerance_links(gco_data *entries, int index, int32_t **ids, int *count)
{
    *ids = nullptr;
    *count = 0;
    const relations *r = (entries && index >= 0) ? entries[index].relations : nullptr;
    int n = 0;
    for (int k = 0; r && r->items && k < r->count; k++)
        n += r->items[k].code == REL_SIZE_DIMENSION;
    if (n == 0)
        return 0;
    *ids = static_cast<int32_t *>(malloc(sizeof(int32_t) * size_t(n)));
    if (!*ids)
        return 0;
    for (int k = 0; k < r->count; k++)
        if (r->items[k].code == REL_SIZE_DIMENSION)
            (*ids)[(*count)++] = r->items[k].value;
    return 0;
}

int put_gdt_size_tolerance(gco_data *entries, int index, int characteristic, double value, double upper, double lower)
{
    dimension2 *d = dim2_at(entries, index);
    if (!d || (d->dim_type != DIM2_KIND_LINEAR && d->dim_type != DIM2_KIND_RADIUS && d->dim_type != DIM2_KIND_ANGULAR &&
               d->dim_type != DIM2_KIND_GDT)) {
        progress_error("Error - GCO id %d is not a GDT Feature\n", index);
        return -1;
    }
    // Checked before anything is written: a frame already entered keeps
    // its values.
    if (d->ntext != 0) {
        // The tolerance becomes block 1 and resets ntext and nvals to 1, so it has to come before
        // other frame text.
        progress_error("Error - Size tolerance must be entered first\n");
        progress_error("        FCF info already entered\n");
        return -2;
    }
    double *v = one_value_array(d->value);
    double *lo = one_value_array(d->lower_tol_value);
    double *up = one_value_array(d->upper_tol_value);
    // ntext is 0 here, yet the record may still have a text array with a block in its first slot;
    // both are used again if present.
    Gco_char_block2 **blocks = d->text;
    if (!blocks)
        blocks = static_cast<Gco_char_block2 **>(calloc(1, sizeof(Gco_char_block2 *)));
    Gco_char_block2 *b = blocks ? blocks[0] : nullptr;
    const bool new_block = blocks && !b;
    if (new_block)
        b = create_dim2_text(0);
    // A characteristic without a table row is entered as a blank, not refused.
    dim2_subtext *s = new_subtext_with({get_gdt_characteristic_char(characteristic)});
    dim2_subtext **list = static_cast<dim2_subtext **>(calloc(1, sizeof(dim2_subtext *)));
    if (!v || !lo || !up || !blocks || !b || !s || !list) {
        // What was made here goes; the record keeps what it had.
        if (v != d->value)
            free(v);
        if (lo != d->lower_tol_value)
            free(lo);
        if (up != d->upper_tol_value)
            free(up);
        if (new_block)
            free_dim2_text(&b);
        if (blocks != d->text)
            free(blocks);
        free_dim2_subtext(&s);
        free(list);
        return -1;
    }
    // Nothing below can fail, so the record changes completely or not at all. Arrays that were
    // reused are assigned to themselves.
    d->value = v;
    d->lower_tol_value = lo;
    d->upper_tol_value = up;
    d->text = blocks;
    blocks[0] = b;
    v[0] = value;
    up[0] = upper;
    lo[0] = lower;
    d->value_factor = 1.0;
    d->nvals = 1;
    d->ntext = 1;
    // A reused block may still own earlier sub-texts; they are freed before the new list replaces
    // them.
    for (int i = 0; i < b->nstxt && b->stxt; i++)
        free_dim2_subtext(&b->stxt[i]);
    free(b->stxt);
    list[0] = s;
    b->stxt = list;
    b->nstxt = 1;
    b->orient[0][0] = b->orient[1][1] = b->orient[2][2] = 1.0;
    return 0;
}

int create_datum_target_dim2(gco_block *block, int *next, int kind, const char *name, const double sizes[2],
                             const double point1[3], const double point2[3])
{
    if (!block || !next || *next < 0)
        return -1;
    const int i = *next;
    const int npts = kind == GDT_TARGET_LINE ? 2 : 1;
    const bool two_sizes = kind == GDT_TARGET_CIRCLE || kind == GDT_TARGET_RECTANGLE;
    // The inputs are tested before the store grows, so a refused call adds no entries. Sizes are
    // needed for circles and rectangles, a second point for a line target.
    if ((two_sizes && !sizes) || !point1 || (npts == 2 && !point2))
        return -1;
    if (make_room(block, i, 1 + npts) != 0)
        return -1;
    gco_data *entries = block->gco_data;
    // The entries meant for the points must be unused. Entry i itself may already hold a
    // DIMENSION2, which is handled below.
    for (int k = 1; k <= npts; k++)
        if (!entry_empty(entries[i + k]))
            return -1;  // never written over
    dimension2 *d = nullptr;
    bool made = false;
    // An existing dimension keeps its text, so neither the name nor a size label is written into
    // it; the name reaches it through the TAG. An entity of another type, or one without a header,
    // ends the call.
    if (entries[i].entity) {
        d = dim2_at(entries, i);
        if (!d || (two_sizes && set_target_values(d, sizes) != 0))
            return -1;
    } else {
        std::vector<dim2_subtext *> subs;
        subs.push_back(new_subtext_with(text_chars(name)));
        if (two_sizes)
            subs.push_back(new_subtext_with(size_label(kind, sizes)));
        bool ok = true;
        for (dim2_subtext *s : subs)
            ok = ok && s;
        if (!ok) {
            free_subtexts(subs, 0);
            return -1;
        }
        // The sub-texts belong to dim2_with_block from here, so the failure path frees just the
        // record.
        d = dim2_with_block(subs);
        if (!d || (two_sizes && set_target_values(d, sizes) != 0)) {
            free_dimension2(&d);
            return -1;
        }
        // Tells the failure path below whether d was made here. An existing record stays with its
        // store entry and must not be freed.
        made = true;
    }
    const double *pts[2] = {point1, point2};
    dim2_datum **list = static_cast<dim2_datum **>(calloc(npts, sizeof(dim2_datum *)));
    point *recs[2] = {nullptr, nullptr};
    entity_header *heads[2] = {nullptr, nullptr};
    bool ok = list != nullptr;
    // Items, points and headers are all made before an entry is filled, so a failure cannot leave
    // the store with a target that lacks some of its points.
    for (int k = 0; ok && k < npts; k++) {
        list[k] = static_cast<dim2_datum *>(calloc(1, sizeof(dim2_datum)));
        recs[k] = create_point(100, pts[k][0], pts[k][1], pts[k][2]);
        heads[k] = create_entity_header(HEADER_FIELDS, POINT, 1, 'm', 'y', 'y', 'g');
        ok = list[k] && recs[k] && heads[k];
    }
    entity_header *h = ok ? dim2_header() : nullptr;
    if (!ok || !h) {
        for (int k = 0; k < npts; k++) {
            if (list)
                free(list[k]);
            free_point(&recs[k]);
            free_entity_header(&heads[k]);
        }
        free(list);
        if (made)
            free_dimension2(&d);
        return -1;
    }
    // Each point gets its own entry right after the annotation, and the datum item links to it by
    // index. A line target at entry 10 has its points at 11 and 12, returns 10 and leaves *next at
    // 13.
    for (int k = 0; k < npts; k++) {
        gco_data &p = entries[i + 1 + k];
        p.entity = recs[k];
        p.header = heads[k];
        p.he_id = -2;
        p.tg_id = -1;
        list[k]->he_id = i + 1 + k;
        list[k]->picture = 0;
        list[k]->type = 2;
        list[k]->dim_point = -1;
    }
    // The old datum items go now that the new list is complete.
    free_datum_list(d);
    d->datum = list;
    d->ndatum = npts;
    d->dim_type = DIM2_KIND_DATUM_TARGET;
    d->sub_type = kind;
    gco_data &e = entries[i];
    e.entity = d;
    if (e.header)
        free_entity_header(&e.header);
    e.header = h;
    // Must come before the TAG is added, as it would otherwise remove that attribute again.
    clear_entry_lists(e);
    add_tag_attribute(entries, i, name ? name : "");
    *next = i + 1 + npts;
    return i;
}

int add_datum_to_tag_name(gco_block *block, int *next, const int32_t *face_ids, int nfaces, const char *name,
                          int ntargets, const int32_t *target_ids)
{
    if (!block || !next || *next < 0 || make_room(block, *next, 1) != 0)
        return -1;
    const int i = *next;
    gco_data *entries = block->gco_data;
    gco_data &e = entries[i];
    if (e.header && e.entity) {
        dimension2 *d = dim2_at(entries, i);
        if (!d)
            return -1;
        // The appearance owns its two value blocks, so they are freed before it. The text of the
        // kept symbol is not changed.
        if (d->appearance) {
            free(d->appearance->first_value);
            free(d->appearance->dual_value);
            free(d->appearance);
            d->appearance = nullptr;
        }
        d->dim_type = DIM2_KIND_DATUM_FEATURE;
    } else {
        std::vector<dim2_subtext *> subs;
        subs.push_back(new_subtext_with(text_chars(name)));
        if (!subs[0])
            return -1;
        subs[0]->nline = 1;
        subs[0]->origin_in_use = 0;
        subs[0]->origin = {0, 0};
        subs[0]->params.inter_char_spacing = 1.25;
        dimension2 *d = dim2_with_block(subs);
        // A header already in the entry is used again. On failure the new record alone is freed
        // and such a header stays in place.
        entity_header *h = d ? (e.header ? e.header : dim2_header()) : nullptr;
        if (!d || !h) {
            free_dimension2(&d);
            return -1;
        }
        d->dim_type = DIM2_KIND_DATUM_FEATURE;
        progress_debug("DEBUG - Written Datum %c to GCO Chars\n", name && *name ? *name : ' ');
        e.entity = d;
        e.header = h;
        clear_entry_lists(e);
    }
    // Given faces replace all earlier relations of the entry; without faces the earlier ones stay
    // and the targets are added to them.
    if (nfaces > 0 && face_ids) {
        if (e.relations)
            free_relations(&e.relations);
        std::string at_type;
        char buf[32];
        for (int k = 0; k < nfaces; k++) {
            append_relation(e, REL_APPLIES_TO, face_ids[k]);
            // The comma goes before every pair but the first: faces 12 and 15 give
            // "FACE,12,FACE,15".
            snprintf(buf, sizeof buf, k == 0 ? "FACE,%d" : ",FACE,%d", face_ids[k]);
            at_type += buf;
        }
        add_text_attribute(entries, i, 8884, "AT-TYPE", at_type.c_str());
    }
    // Added after the faces, because the face step may free the whole relation list and would take
    // the targets with it.
    for (int k = 0; k < ntargets && target_ids; k++)
        append_relation(e, REL_DATUM_TARGET, target_ids[k]);
    add_tag_attribute(entries, i, name ? name : "");
    progress_debug("DEBUG - Add DATUM to TAG Name %s\n", name ? name : "");
    *next = i + 1;
    return i;
}

int get_dim2_associated_geometry(gco_data *entries, int count, int index, int32_t **ids, int *nids, int *flag)
{
    *ids = nullptr;
    *nids = 0;
    *flag = 0;
    if (!entries || index < 0 || index >= count)
        return 0;
    std::vector<int32_t> found;
    // The relations are read whatever the entity is, so an entry that is no DIMENSION2 can still
    // give ids here. The flag is set even when no geometry is found.
    const relations *r = entries[index].relations;
    for (int k = 0; r && r->items && k < r->count; k++) {
        if (r->items[k].code == REL_APPLIES_TO)
            found.push_back(r->items[k].value);
        else if (r->items[k].code == REL_GDT_MARKER)
            *flag = 1;
    }
    const dimension2 *d = dim2_at(entries, index);
    // Calls `pick` for each datum item that is present, and not at all when the entry is no
    // DIMENSION2; the rules below share it.
    auto own_items = [&](auto pick) {
        for (int k = 0; d && d->datum && k < d->ndatum; k++)
            if (d->datum[k])
                pick(*d->datum[k]);
    };
    if (found.empty() && d)
        own_items([&](const dim2_datum &it) {
            // Items of type 9 are taken by their id alone; the entry behind it is not looked up.
            if (it.type == 9 && it.he_id > 0)
                found.push_back(it.he_id);
        });
    // Through the annotations its items name: their items' faces, then edges.
    for (int want : {FACE, EDGE}) {
        // The faces of all the named annotations are collected before edges are considered, so one
        // face anywhere keeps every edge out. The search goes one annotation deep and does not
        // follow further ones, so annotations naming each other cannot loop.
        if (!found.empty() || !d)
            break;
        own_items([&](const dim2_datum &it) {
            if (it.he_id <= 0 || entry_type_at(entries, count, it.he_id) != DIMENSION2)
                return;
            const dimension2 *o = static_cast<const dimension2 *>(entries[it.he_id].entity);
            for (int j = 0; o->datum && j < o->ndatum; j++)
                if (o->datum[j] && o->datum[j]->he_id > 0 && entry_type_at(entries, count, o->datum[j]->he_id) == want)
                    found.push_back(o->datum[j]->he_id);
        });
    }
    if (found.empty() && d)
        own_items([&](const dim2_datum &it) {
            if (entry_type_at(entries, count, it.he_id) == EDGE)
                found.push_back(it.he_id);
        });
    if (found.empty() && d)
        own_items([&](const dim2_datum &it) {
            const int t = entry_type_at(entries, count, it.he_id);
            if (t == POINT || t == CONIC || t == STRING || t == PCURVE)
                found.push_back(it.he_id);
        });
    // An id named twice is listed twice; nothing here removes duplicates.
    if (found.empty())
        return 0;
    *ids = static_cast<int32_t *>(malloc(sizeof(int32_t) * found.size()));
    // On a failed allocation the pointer is null and the count still 0, the same result as finding
    // nothing.
    if (!*ids)
        return 0;
    for (size_t k = 0; k < found.size(); k++)
        (*ids)[k] = found[k];
    *nids = static_cast<int>(found.size());
    return 0;
}
