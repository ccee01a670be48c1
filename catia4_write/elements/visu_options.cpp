// Display options of a start part's standards element.
#include "catia4_write/elements/visu_options.h"

#include "catia4_read/file/ebcdic_text.h"
#include "catia4_write/file/record_frame.h"
#include "frame/log/run_log.h"

#include <cstring>
#include <string>
#include <vector>

namespace {
// Turns the display options table of a start part's standards record into the class settings that
// later element writers consult. read_cat_visu_options narrows the record to its kind-10384
// sub-record, and read_visu_table walks the table there, matching option and sub-option words
// against the two constant tables and collecting visu_value entries. The entries reach
// ws->visu_settings after the walk has succeeded, so a refusal part way through stores nothing.
// Words that are not in the tables are reported and passed over; they do not refuse the record.
enum visu_area { AREA_BYTE, AREA_INT, AREA_DOUBLE };

struct visu_option_class {
    const char *word;
    int cls;
};
// The words are blank-padded to eight characters because visu_word yields exactly eight and the
// comparison is on the whole string.
const visu_option_class k_visu_classes[] = {
    {"STDCPT  ", 0}, {"STDFACE ", 1}, {"STDSKIN ", 4}, {"STDSOL  ", 5}, {"STDSURF ", 6}, {"STDVOL  ", 7},
};

struct visu_sub_option {
    const char *word;
    visu_area area;
    // Byte and integer areas share one numbering, the ints array of the class; doubles are
    // numbered separately, so 0 means AUTOID in one and HSAG in the other.
    int setting;  // integer or double setting
};
// SAG and NSAG share double setting 2, and STEP and NSTEP share 3; when a record carries both, the
// one that comes later in it wins.
const visu_sub_option k_visu_sub_options[] = {
    {"AUTOID  ", AREA_BYTE, 0},   {"BOUNDPK ", AREA_BYTE, 1},   {"BOUNDSHO", AREA_BYTE, 2},
    {"BOUNDTYP", AREA_INT, 3},    {"CPT     ", AREA_BYTE, 4},   {"DISPMODE", AREA_BYTE, 5},
    {"EDGEPK  ", AREA_BYTE, 6},   {"EDGESHO ", AREA_BYTE, 7},   {"EDGETYP ", AREA_INT, 8},
    {"HSAG    ", AREA_DOUBLE, 0}, {"HSTEP   ", AREA_DOUBLE, 1}, {"ISOPK   ", AREA_BYTE, 9},
    {"ISOSHO  ", AREA_BYTE, 10},  {"ISOSW   ", AREA_BYTE, 11},  {"ISOTYP  ", AREA_INT, 12},
    {"MASK    ", AREA_BYTE, 13},  {"SAG     ", AREA_DOUBLE, 2}, {"NSAG    ", AREA_DOUBLE, 2},
    {"STEP    ", AREA_DOUBLE, 3}, {"NSTEP   ", AREA_DOUBLE, 3},
};

// One value to store: class, area, setting and the value.
struct visu_value {
    int cls;
    visu_area area;
    int setting;
    int int_value;
    double double_value;
};

std::string visu_word(const unsigned char *at, int mvs)
{
    // The length is given because the word in the record has no terminator.
    std::string w(reinterpret_cast<const char *>(at), 8);
    if (mvs)
        util_ebcdic_ascii(&w[0], 8, EBCDIC_TO_ASCII);
    return w;
}

// The table of the sub-record at s (bytes s to end) checked and read into
// values: false when a count or an index reaches outside the sub-record.
bool read_visu_table(const unsigned char *rec, int s, int end, int mvs, bool debug, std::vector<visu_value> *values)
{
    auto word = [&](int i) { return get_cat_word(rec + s + 4 * i); };
    // The header is 18 words, 72 bytes, and must fit before its counts are read.
    if (s + 4 * 18 > end)
        return false;
    // Held in 64 bits so that the offsets worked out from large counts do not overflow before they
    // are compared with end.
    const int64_t n = word(9), nint = word(10), nbyte = word(11), ndouble = word(15);
    if (n < 0 || nint < 0 || nbyte < 0 || ndouble < 0)
        return false;
    const int64_t bytes_at = s + 72;
    // The byte area is padded to whole doubles. With 10 bytes, 2 doubles and 3 integers, the
    // doubles start at s + 88, the integers at s + 104 and the options at s + 116.
    const int64_t doubles_at = bytes_at + (nbyte + 7) / 8 * 8;
    const int64_t ints_at = doubles_at + 8 * ndouble;
    int64_t at = ints_at + 4 * nint;
    // The counts are not negative, so this one test covers all three value areas.
    if (at > end)
        return false;
    for (int64_t o = 0; o < n; ++o) {
        if (at + 16 > end)
            return false;
        const std::string option = visu_word(rec + at, mvs);
        const int64_t subs = get_cat_word(rec + at + 12);
        at += 16;
        // The sub-option entries of this option are bounded here once, which lets the loop below
        // read them without further tests.
        if (subs < 0 || at + 16 * subs > end)
            return false;
        // An unknown option keeps -1, and its entries are still walked, since the next option
        // starts after them.
        int cls = -1;
        for (const visu_option_class &c : k_visu_classes)
            if (option == c.word)
                cls = c.cls;
        if (cls < 0)
            screen_print("Unrecognised visu option %8s\n", option.c_str());
        // The step of at belongs to the loop header so that the continue statements below also
        // move to the next entry.
        for (int64_t k = 0; k < subs; ++k, at += 16) {
            const std::string sub = visu_word(rec + at, mvs);
            const int64_t index = get_cat_word(rec + at + 8);
            if (debug)
                screen_print("Std option %8s sub option %8s\n", option.c_str(), sub.c_str());
            const visu_sub_option *found = nullptr;
            for (const visu_sub_option &so : k_visu_sub_options)
                if (sub == so.word)
                    found = &so;
            if (!found) {
                screen_print("Unrecognised visu sub_option %8s for option %8s\n", sub.c_str(), option.c_str());
                continue;
            }
            // Indexes count from 1 within the area that the sub-option names, so index 1 is the
            // first byte, integer or double.
            const int64_t count = found->area == AREA_BYTE ? nbyte : found->area == AREA_INT ? nint : ndouble;
            if (index < 1 || index > count)
                return false;
            // Skipped after the index test, so a bad index refuses the table even under an unknown
            // option.
            if (cls < 0)
                continue;
            visu_value v{cls, found->area, found->setting, 0, 0};
            if (found->area == AREA_BYTE)
                v.int_value = rec[bytes_at + index - 1];
            else if (found->area == AREA_INT)
                v.int_value = get_cat_word(rec + ints_at + 4 * (index - 1));
            else
                v.double_value = get_cat_double(rec + doubles_at + 8 * (index - 1), mvs);
            values->push_back(v);
        }
    }
    return true;
}
}  // namespace

int read_cat_visu_options(cat_write_state *ws, const unsigned char *record, int size)
{
    if (!record || size < 16)
        return 0;
    // The record states its length in units of 8 bytes; a shorter stated length trims size, while
    // zero or less leaves it alone.
    const int length = get_cat_word(record + 4) * 8;
    if (length > 0 && length < size)
        size = length;
    const int s = find_cat_sub_record(record, size, 10384);
    if (s < 0)
        return 0;
    // The sub-record's length is also in units of 8 bytes: 20 gives 160 bytes from s. The end is
    // held to the record when the stated length runs past it.
    const int64_t sub_end = s + int64_t(get_cat_word(record + s + 4)) * 8;
    const int end = int(sub_end < size ? sub_end : size);
    const int mvs = ws->opts.mvs_model;
    // The whole table is checked before anything is stored, so that a bad
    // record leaves the settings as they were.
    std::vector<visu_value> values;
    if (!read_visu_table(record, s, end, mvs, ws->opts.debug_level == 19, &values)) {
        progress_warning(
            "Warning: display options of the start part's standards refused: a count or an index "
            "lies outside their sub-record\n");
        return -1;
    }
    // DISPMODE of faces, skins and volumes is cleared first, so an accepted table that does not
    // name it leaves 0 and not an earlier value. Other settings that the table leaves out keep
    // what they had.
    for (int c : {1, 4, 7})
        ws->visu_settings[c].ints[5] = 0;
    for (const visu_value &v : values) {
        if (v.area == AREA_DOUBLE)
            ws->visu_settings[v.cls].doubles[v.setting] = v.double_value;
        else
            ws->visu_settings[v.cls].ints[v.setting] = v.int_value;
    }
    return 0;
}
