// Interface routines of older dimension elements from their sub-record 2.
#include "catia4_read/draft_decode/dim_routines.h"

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/element_interface_codes.h"
#include "catia4_read/file/ibm_float.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// 91 is the raw type of these dimension elements. The two tags select index pointers in cirdig and
// cirdie, and k_pairs is the value of byte 6 that marks values stored in pairs.
const int k_dimension_type = 91, k_parent_tag = 74, k_chain_tag = 122, k_pairs = 201;

bool is_distance(int s)
{
    return s >= 16 && s <= 18;
}
bool is_angle(int s)
{
    return s >= 64 && s <= 66;
}
bool is_radius(int s)
{
    return s >= 81 && s <= 86;
}

// The byte that holds the tolerance mode of the kind; -1 for none.
int tolerance_byte(int s)
{
    // The -1 is not a position: dim_byte refuses it, so a kind without a tolerance byte ends as
    // unreadable instead of reading a wrong byte.
    return is_distance(s) ? 31 : is_angle(s) ? 20 : is_radius(s) ? 24 : -1;
}

bool is_drafting_reader_type(int t)
{
    // The element access gives raw types 82 and 86 to 88 as 182, 186 to 188.
    switch (t) {
    case 80:
    case 81:
    case 182:
    case 83:
    case 186:
    case 187:
    case 188:
    case 89:
    case 90:
    case 91:
    case 92:
    case 95:
    case 99:
        return true;
    default:
        return false;
    }
}

double real4(const unsigned char *p)
{
    // The model's origin decides the number format: with mvs set to 1 the four bytes are an IBM
    // float, otherwise an IEEE one. The callers must have checked that four bytes are there.
    if (translator_options.mvs == 1)
        return util_ibm_float_to_ieee(p);
    return double(util_get_ieee_float(p));
}
}  // namespace

int get_dim_data_size_catia(int offset)
{
    int kind = 0, size = 0, count = 0;
    void *buffer = nullptr;
    get_cat_cur_buffer(&kind, &size, &count, &buffer);
    // A held dimension description wins over the file, and offset is then not looked at.
    // read_dim_data_catia makes the same test, and both must agree or the buffer sized here would
    // not fit what is copied there.
    if (kind == k_dimension_type && buffer)
        return count;
    int at = 0, length = 0;
    if (find_cat_sub_record(offset, 2, 1, &at, &length) != 0)
        return -1;
    return length / 8;
}

int read_dim_data_catia(int offset, void *out)
{
    int kind = 0, size = 0, count = 0;
    void *buffer = nullptr;
    get_cat_cur_buffer(&kind, &size, &count, &buffer);
    if (kind == k_dimension_type && buffer) {
        // count is in double words, so out must have room for eight times as many bytes.
        memcpy(out, buffer, size_t(count) * 8);
        return 0;
    }
    int at = 0, length = 0;
    if (find_cat_sub_record(offset, 2, 1, &at, &length) != 0)
        return -2;
    return read_cat_data(at, length, out) != 0 ? -3 : 0;
}

int load_dim_data_catia(int offset, dim_data *d)
{
    d->bytes.clear();
    // The subtype stays -1 until everything has succeeded. bytes may already be sized when a later
    // step fails, so callers must go by the return code and not by bytes.
    d->subtype = -1;
    const int size = offset < 0 ? -1 : get_dim_data_size_catia(offset);
    if (size <= 0)
        return CAT_ELEMENT_UNREADABLE;
    // The routines report by code, so a failed allocation is turned into 1998 here instead of
    // passing through them as an exception.
    try {
        d->bytes.assign(size_t(size) * 8, 0);
    } catch (const std::bad_alloc &) {
        return CAT_ELEMENT_NO_MEMORY;
    }
    if (read_dim_data_catia(offset, d->bytes.data()) != 0)
        return CAT_ELEMENT_UNREADABLE;
    // The subtype comes from the element's index entry, not from sub-record 2, so both must be
    // readable.
    const int entry = get_cat_index_ptr(offset);
    if (entry < 0)
        return CAT_ELEMENT_UNREADABLE;
    d->subtype = get_cat_ent_subtype_at(entry);
    return 0;
}

int dim_byte(const dim_data *d, int at, int *out)
{
    // The sign is tested before the conversion to size_t, which would turn -1 into a huge
    // position. *out is written only on success, here and in the two readers below.
    if (at < 0 || size_t(at) >= d->bytes.size())
        return CAT_ELEMENT_UNREADABLE;
    *out = d->bytes[size_t(at)];
    return 0;
}

int dim_half(const dim_data *d, int at, int *out)
{
    // The half-word is stored high byte first and is signed: bytes FF FE give -2. Both bytes must
    // lie inside the sub-record.
    if (at < 0 || size_t(at) + 2 > d->bytes.size())
        return CAT_ELEMENT_UNREADABLE;
    *out = int16_t(uint16_t(d->bytes[size_t(at)] << 8 | d->bytes[size_t(at) + 1]));
    return 0;
}

int dim_word_real(const dim_data *d, int word, double *out)
{
    // Word 2 is bytes 8 to 11, so the sub-record must hold at least 12 bytes.
    if (word < 0 || size_t(word) * 4 + 4 > d->bytes.size())
        return CAT_ELEMENT_UNREADABLE;
    *out = real4(d->bytes.data() + size_t(word) * 4);
    return 0;
}

int dim_distance_witnesses(int subtype, int nbval, int pairs)
{
    if (subtype == 16)
        return 0;
    // Four values give 5 witness lines, or 3 when they come in pairs.
    return pairs ? nbval / 2 + 1 : nbval + 1;
}

int dim_extension_groups_catia(const dim_data *d, int witnesses, int *groups)
{
    *groups = 0;
    int covered = 0;
    // Each positive count brings covered nearer to witnesses, and a list that runs past the
    // sub-record fails in dim_half, so the loop ends. Five witnesses with counts 3 and 2 take two
    // groups; no witnesses read nothing.
    for (int j = 0; covered < witnesses; ++j) {
        int count = 0;
        if (dim_half(d, 38 + 8 * j, &count) != 0)
            return CAT_ELEMENT_UNREADABLE;
        if (count <= 0)
            break;
        covered += count;
        ++*groups;
    }
    return 0;
}

int dim_value_blocks_catia(const dim_data *d, int *V, int *T)
{
    int nbval = 0, nbtxt = 0, layout = 0;
    if (dim_byte(d, 5, &nbval) != 0 || dim_byte(d, 1, &nbtxt) != 0 || dim_byte(d, 6, &layout) != 0)
        return CAT_ELEMENT_UNREADABLE;
    const int s = d->subtype;
    int base = 0;
    if (is_distance(s)) {
        int k = 0;
        if (dim_extension_groups_catia(d, dim_distance_witnesses(s, nbval, layout == k_pairs), &k) != 0)
            return CAT_ELEMENT_UNREADABLE;
        // The groups push the later blocks back by two words each. With one group, two texts and
        // three values the base is 12, the values start at word 12 + 4 + 6 = 22 and the tolerances
        // at 12 + 4 + 12 = 28.
        base = 10 + 2 * k;
    } else if (s == 64) {
        base = 8;
    } else if (s == 65 || s == 66) {
        base = 10;
    } else if (is_radius(s)) {
        // Radius kinds keep room for one value, so the tolerances follow two words after it
        // whatever nbval says. Subtype 83 with one text and no pairs has its value at word 18 and
        // its tolerances at 20.
        const int start = s == 83 || s == 86 ? 16 : 14;
        *V = start + 2 * nbtxt + (layout == k_pairs ? 2 : 0);
        *T = *V + 2;
        return 0;
    } else {
        // V and T are left as they were, so the caller must test the code before using them.
        return 5063;
    }
    *V = base + 2 * nbtxt + 2 * nbval;
    *T = base + 2 * nbtxt + 4 * nbval;
    return 0;
}

void check_dim_element_catia(const int *jent, int *ier)
{
    *ier = 0;
    // Turns the 1-based element id into the byte offset of its eight-byte unit; id 1 is offset 0.
    const int offset = (*jent - 1) * 8;
    const int entry = offset < 0 ? -1 : get_cat_index_ptr(offset);
    // get_cat_ent_type is given the index position divided by 4, while the plane lookup below
    // takes it undivided.
    if (entry < 0 || !is_drafting_reader_type(get_cat_ent_type(entry / 4))) {
        *ier = -1;
        return;
    }
    int plane = 0;
    get_cat_cur_bpln(&plane);
    if (get_cat_ent_plane(entry) != plane)
        *ier = CAT_ELEMENT_OFF_PLANE;
}

void cirdig(const int *, const int *jent, int *ityp, int *nbval, int *nbtxt, int *nbpar, int *nbwit, int *iwitns,
            int itolm[2], int *ier)
{
    *ier = 0;
    check_dim_element_catia(jent, ier);
    if (*ier != 0)
        return;
    const int offset = (*jent - 1) * 8;
    dim_data d;
    if ((*ier = load_dim_data_catia(offset, &d)) != 0)
        return;
    int values = 0, texts = 0, mode = 0;
    if (dim_byte(&d, 5, &values) != 0 || dim_byte(&d, 1, &texts) != 0) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    *nbval = values, *nbtxt = texts;
    const int s = d.subtype;
    // Subtypes 16 to 18 become arrangements 1 to 3; the first has no witness lines.
    if (is_distance(s)) {
        *ityp = 1, *iwitns = s - 15, *nbwit = s == 16 ? 0 : values + 1;
    } else if (s >= 32 && s <= 34) {
        *ityp = 2, *ier = 5064;
    } else if (s == 50) {
        *ityp = 3, *ier = 5064;
    } else if (s == 112) {
        *ityp = 7, *ier = 5064;
    } else if (is_angle(s)) {
        *ityp = 4, *iwitns = s - 63, *nbwit = 0;
        int count = 0;
        double extension = 0;
        // An angle has witness lines only when byte 31 counts one more than the values and the
        // extension in word 8 is not zero. Two values with a count of 3 and an extension of 1.5
        // give 3; a zero extension gives none. Subtype 64 is not asked.
        if (s != 64 && (dim_byte(&d, 31, &count) != 0 || dim_word_real(&d, 8, &extension) != 0))
            *ier = CAT_ELEMENT_UNREADABLE;
        else if (s != 64 && count == values + 1 && !(extension == 0))
            *nbwit = values + 1;
    } else if (is_radius(s)) {
        *ityp = 5, *iwitns = 1, *nbwit = 0;
    } else {
        *ityp = 0, *ier = 5063;
        progress_error("Error: Dimension %d has unknown secondary type of %d\n", *jent, s);
    }
    // Unknown and unprocessed kinds leave here with ityp, nbval and nbtxt set but the tolerance
    // codes and parent count unwritten.
    if (*ier != 0)
        return;
    if (dim_byte(&d, tolerance_byte(s), &mode) != 0) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    // One byte carries both codes: 33 gives itolm[1] 2 from the high four bits and itolm[0] 1 from
    // the low four.
    itolm[1] = mode / 16, itolm[0] = mode % 16;
    const int entry = get_cat_index_ptr(offset);
    int n = 0, p = 0;
    // Parents are counted by asking for the next one until a negative answer comes. -1 is the
    // normal end of the list; anything lower is a read error.
    while ((p = find_cat_tagged_ptr(entry, k_parent_tag, n + 1)) >= 0)
        ++n;
    if (p < -1) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    *nbpar = n;
}

void cirdis(const int *, const int *jent, int *istand, int *ifram, double preci[2], int *itprec, double unit[2],
            int *ier)
{
    *ier = 0;
    *istand = 0, *ifram = 0, preci[0] = preci[1] = 0, *itprec = 0;
    // Set before any check, so the factors are valid even when an error code is returned.
    unit[0] = unit[1] = translator_options.pt_assoc == 1 ? 1.0 : 0.0;
    const int offset = (*jent - 1) * 8;
    const int entry = offset < 0 ? -1 : get_cat_index_ptr(offset);
    if (entry < 0) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    int type = 0, subtype = 0, plane = 0;
    if (const int r = get_cat_index_head(entry, &type, &subtype, &plane)) {
        *ier = r;
        return;
    }
    // Other element types are turned away before the load, because their sub-record 2 would not
    // have the layout read below.
    if (type != k_dimension_type) {
        *ier = -11;
        return;
    }
    dim_data d;
    if ((*ier = load_dim_data_catia(offset, &d)) != 0)
        return;
    int standard = 0, precision = 0, decimals = 0;
    if (dim_byte(&d, 4, &standard) != 0 || dim_byte(&d, 7, &precision) != 0 || dim_byte(&d, 23, &decimals) != 0) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    *istand = standard != 0 ? 1 : 0;
    const int s = d.subtype;
    int n = 0;
    if (is_distance(s) || is_radius(s)) {
        // The low four bits are the number of decimals: a byte of 19 gives 3 and so a step of
        // 0.001.
        n = precision & 15;
    } else if (is_angle(s)) {
        *itprec = precision;
        // Angles use the decimals in byte 23 only for precision type 1. With any other type n is 0
        // and the step stays 1.
        n = precision == 1 ? decimals : 0;
    }
    double step = 1.0;
    for (int k = 0; k < n; ++k)
        step *= 0.1;
    preci[0] = step;
}

void cirdie(const int *, const int *jent, const int *i, int *jpar, int *ier)
{
    *ier = 0;
    const int offset = (*jent - 1) * 8;
    // The -2 is carried into p so that a bad element ends as unreadable below and not as a missing
    // parent, which is -1.
    const int entry = offset < 0 ? -2 : get_cat_index_ptr(offset);
    int p = entry < 0 ? -2 : find_cat_tagged_ptr(entry, k_parent_tag, *i);
    if (p > 0) {
        // If the parent entry has a chain pointer, the element it leads to is reported instead,
        // one step only. -1 means no chain and keeps the parent; a lower code replaces p and is
        // caught by the test below.
        const int q = find_cat_tagged_ptr(p, k_chain_tag, 1);
        if (q != -1)
            p = q;
    }
    if (p < -1) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    if (p == -1) {
        *ier = 5066;
        return;
    }
    // The id is the reverse of the offset formula used on entry: data offset 16 gives id 3.
    const int data = get_cat_data_ptr(p);
    if (data < 0) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    *jpar = data / 8 + 1;
}

namespace {
// Sub-record 2, the value number checked and the block starts.
int value_blocks(const int *jent, int i, dim_data *d, int *nbval, int *V, int *T)
{
    if (const int r = load_dim_data_catia((*jent - 1) * 8, d))
        return r;
    if (dim_byte(d, 5, nbval) != 0)
        return CAT_ELEMENT_UNREADABLE;
    // Value numbers run from 1 to nbval. Testing here keeps cirdiv and cirdit from forming a word
    // position before the value block or in the block after it.
    if (i > *nbval || i < 1)
        return 5996;
    return dim_value_blocks_catia(d, V, T);
}
}  // namespace

void cirdiv(const int *, const int *jent, const int *i, double *value, int *ier)
{
    dim_data d;
    int n = 0, V = 0, T = 0;
    if ((*ier = value_blocks(jent, *i, &d, &n, &V, &T)) != 0)
        return;
    double v = 0;
    // Each value takes two words and the first is the one read, so value 3 is at V + 4.
    if (dim_word_real(&d, V + 2 * (*i - 1), &v) != 0) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    // Angles are radians, turned with the single-precision pi.
    *value = is_angle(d.subtype) ? v * (180.0 / double(3.1415927f)) : v;
}

void cirdit(const int *, const int *jent, const int *i, double *lower, double *upper, int *ier)
{
    dim_data d;
    int n = 0, V = 0, T = 0, mode = 0;
    if ((*ier = value_blocks(jent, *i, &d, &n, &V, &T)) != 0)
        return;
    if (dim_byte(&d, tolerance_byte(d.subtype), &mode) != 0) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    // A mode of 0 means no tolerances. That is no error: ier is 0 and lower and upper keep what
    // the caller put in them.
    if (mode <= 0)
        return;
    double lo = 0, up = 0;
    // All upper tolerances come first, then all lower ones, one word each: with three values,
    // value 2 has its upper at T + 1 and its lower at T + 4. Both are read before either is handed
    // out.
    if (dim_word_real(&d, T + n + *i - 1, &lo) != 0 || dim_word_real(&d, T + *i - 1, &up) != 0) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    *lower = lo, *upper = up;
}

void add_dim_graphic_item(dimension2 *record, dim2_term_symbol *symbol, int g)
{
    if (!record || !symbol || g < 0 || g >= record->ngraphics || !record->graphics[g])
        return;
    symbol->assoc_graphics = g;
    // The result goes to a separate pointer, because a failed realloc leaves the old block valid
    // and still owned by the record. The list must therefore come from the malloc family.
    void *grown = realloc(record->term_symbols, sizeof(dim2_term_symbol *) * size_t(record->nsymbols + 1));
    if (!grown)
        return;
    record->term_symbols = static_cast<dim2_term_symbol **>(grown);
    record->term_symbols[record->nsymbols] = symbol;
    dim2_graphics *graphic = record->graphics[g];
    void *index = realloc(graphic->term_symbols, sizeof(int32_t) * size_t(graphic->nsymbols + 1));
    if (!index)
        return;  // the symbol is not counted: the record's list keeps its count
    // Counted only now that both lists have room. With two symbols before, the new one sits at
    // index 2, the record counts 3 and the graphic stores 2, an index into the record's list and
    // not a pointer.
    ++record->nsymbols;
    graphic->term_symbols = static_cast<int32_t *>(index);
    graphic->term_symbols[graphic->nsymbols++] = record->nsymbols - 1;
}
