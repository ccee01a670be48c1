// Graphic item counts and table lengths of older dimension elements.
#include "catia4_read/draft_decode/dim_graphic_counts.h"

#include "catia4_read/draft_decode/dim_value_texts.h"
#include "catia4_read/file/byte_order.h"
#include "catia4_read/file/element_access.h"
#include "catia4_read/file/element_interface_codes.h"
#include "catia4_read/file/ibm_float.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"

#include <cmath>
#include <cstdlib>

namespace {
// Reads the raw data of one dimension element and works out what it draws, and how long the tables
// for those items must be. read_dim_standards_catia supplies the terminator form and sizes.
// get_dim_graphic_counts_catia combines them with the element's subtype and values into counts.
// cirdgl loads the element, asks for those counts and turns them into table lengths, each with one
// leading slot before the items.
const int k_standards_bytes = 492, k_pairs = 201;

// The mvs option decides how the four bytes are read: as IBM floating point when it is 1, else as
// an IEEE single.
double std_real(const unsigned char *p)
{
    return translator_options.mvs == 1 ? util_ibm_float_to_ieee(p) : double(util_get_ieee_float(p));
}
}  // namespace

// A code that is neither slash nor circle, 0 included, gets the arrow's size. Two slashes thus
// need 2 * 5 + 1 = 11 doubles in cirdgl.
int dim_symbol_entry_size(int code)
{
    return code == DIM_SYMBOL_SLASH ? 5 : code == DIM_SYMBOL_CIRCLE ? 4 : 8;
}

int read_dim_standards_catia(dim_standards *out)
{
    *out = dim_standards{};
    int record = 0;
    if (find_cat_std_record(1, &record) != 0)
        return -3;
    int length = 0, status = 0;
    // The buffer belongs to this function once returned, so both the short and the full record
    // pass through the free below.
    unsigned char *s = read_cat_sub_record(record, 2, 1, &length, &status);
    if (!s)
        return -3;
    int r = 0;
    // The furthest field is the four-byte real at 488, which ends at byte 492; a shorter record
    // leaves the output zeroed.
    if (length < k_standards_bytes) {
        r = -3;
    } else {
        out->terminator_form = s[15];
        out->gap = std_real(s + 64);
        out->half_angle = std_real(s + 72);
        out->arrow_length = std_real(s + 76);
        out->circle_diameter = std_real(s + 488);
        for (int g = 0; g < 4; ++g) {
            out->char_height[g] = std_real(s + 300 + 4 * g);
            out->char_width[g] = std_real(s + 316 + 4 * g);
        }
    }
    free(s);
    return r;
}

int get_dim_graphic_counts_catia(int, const dim_data *d, dim_graphic_counts *c)
{
    // The symbol code is read from the caller's struct before the reset, so the struct must be
    // initialised on entry. The code survives when the standards cannot be read.
    const int keep = c->symbol_code;
    *c = dim_graphic_counts{};
    c->symbol_code = keep;
    int standard = 0, layout = 0, nbtxt = 0;
    if (dim_byte(d, 5, &c->nbval) != 0 || dim_byte(d, 4, &standard) != 0 || dim_byte(d, 6, &layout) != 0 ||
        dim_byte(d, 1, &nbtxt) != 0)
        return -3;
    const bool ansi = standard != 0, pairs = layout == k_pairs;
    int r = 0;
    // Stays 0 for arrowheads, so no value is ever below it and no symbol is dropped for lack of
    // room.
    double threshold = 0;
    dim_standards st;
    if (read_dim_standards_catia(&st) != 0) {
        // The counting goes on after this failure; -3 is returned at the end unless an unprocessed
        // kind returns -2 first.
        r = -3;
    } else if (st.terminator_form == 2) {
        c->symbol_code = DIM_SYMBOL_CIRCLE;
        threshold = 1.1 * st.circle_diameter;
    } else if (st.terminator_form == 3) {
        c->symbol_code = DIM_SYMBOL_SLASH;
        threshold = 1.1 * st.arrow_length * std::cos(double(0.7853981f));
    } else {
        c->symbol_code = DIM_SYMBOL_ARROW;
    }
    const int s = d->subtype, nbval = c->nbval;
    if (s >= 16 && s <= 18) {
        c->ityp = 1, c->nbldl = 1;
        c->covered = dim_distance_witnesses(s, nbval, pairs);
        int k = 0;
        if (dim_extension_groups_catia(d, c->covered, &k) != 0)
            return -3;
        // A group of no extension covers its witness lines but draws none.
        for (int j = 0; j < k; ++j) {
            int count = 0;
            double extension = 0;
            if (dim_half(d, 38 + 8 * j, &count) != 0 || dim_word_real(d, 10 + 2 * j, &extension) != 0)
                return -3;
            if (std::fabs(float(extension)) >= 0.0001f)
                c->nbwit += count;
        }
        // Index of the first value's real, past two words for each group, text and value: 1 group,
        // 3 texts and 2 values give 10 + 2 + 6 + 4 = 22.
        const int V = 10 + 2 * k + 2 * nbtxt + 2 * nbval;
        int small = 0;
        for (int i = 0; i < nbval; i += pairs ? 2 : 1) {
            double v = 0;
            if (dim_word_real(d, V + 2 * i, &v) != 0)
                return -3;
            small += threshold > std::fabs(v) ? 1 : 0;
        }
        // Each value large enough carries two symbols, so 3 values with 1 small give 4. Under
        // pairs only the first value of a pair is tested, and 6 values with 1 small pair also give
        // 4.
        c->nbsmb = pairs ? nbval - 2 * small : 2 * (nbval - small);
    } else if (s >= 32 && s <= 34) {
        c->ityp = 2;
        return -2;
    } else if (s == 50) {
        c->ityp = 3;
        return -2;
    } else if (s == 112) {
        c->ityp = 7;
        return -2;
    } else if (s >= 64 && s <= 66) {
        c->ityp = 4, c->detail = s;
        int count = 0;
        double extension = 0;
        if (s != 64 && (dim_byte(d, 31, &count) != 0 || dim_word_real(d, 8, &extension) != 0))
            return -3;
        // Witness lines are one more than the values, since neighbouring angles share one; they
        // count only with a matching stored count and a nonzero extension.
        c->covered = s != 64 && count == nbval + 1 && !(extension == 0) ? nbval + 1 : 0;
        c->nbwit = c->covered;
        c->nbcdl = 1;
        c->nbsmb = 2 * nbval;
    } else if (s >= 81 && s <= 86) {
        const int k = s - 80;
        c->ityp = 5, c->detail = k, c->nbsmb = 1;
        if (k == 3 || k == 6) {
            c->nbldl = 2;
        } else {
            c->nbldl = ansi && (k == 1 || k == 2 || k == 4 || k == 5) ? 2 : 1;
            if (k == 1 || (k == 2 && ansi))
                c->nbsmb = 2;
        }
    } else {
        progress_error("Error: Dimension has unknown secondary type of %d\n", s);
        return -3;
    }
    return r;
}

void cirdgl(const int *, const int *jent, int *nbwit, int *nbldl, int *nbcdl, int *nbvdl, int *nbsmb, int *nbtxt,
            int *lenwit, int *lenldl, int *lencdl, int *lenvdl, int *lensmb, int *lentxt, int *ier)
{
    *ier = 0;
    // The entry number is one-based in units of 8 bytes, so entry 1 is offset 0.
    const int offset = (*jent - 1) * 8;
    dim_data d;
    if ((*ier = load_dim_data_catia(offset, &d)) != 0)
        return;
    dim_graphic_counts c = {};
    const int r = get_dim_graphic_counts_catia(offset, &d, &c);
    if (r != 0) {
        *ier = r == -2 ? 5064 : 5063;
        return;
    }
    *nbwit = c.nbwit, *nbldl = c.nbldl, *nbcdl = c.nbcdl, *nbvdl = c.nbvdl, *nbsmb = c.nbsmb;
    *lenwit = 5 * c.nbwit + 1;
    *lenldl = 5 * c.nbldl + 1;
    *lencdl = 7 * c.nbcdl + 1;
    *lenvdl = 1;
    *lensmb = dim_symbol_entry_size(c.symbol_code) * c.nbsmb + 1;
    int n = 0, *lengths = nullptr;
    if (get_dim_text_list_catia(c.ityp, c.detail, c.covered, 0, int(d.bytes.size()), d.bytes.data(), &n, &lengths,
                                nullptr, nullptr, nullptr) != 0) {
        *ier = CAT_ELEMENT_UNREADABLE;
        return;
    }
    // Ten fixed slots per text plus its characters rounded up to whole doubles: one text of 9
    // characters gives 1 + 10 + 2 = 13.
    int total = 10 * n + 1;
    for (int k = 0; k < n; ++k)
        total += (lengths[k] + 7) / 8;
    free(lengths);
    *nbtxt = n;
    *lentxt = total;
}
