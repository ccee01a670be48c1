// The working records of the dimension consistency check: its value codes,
// one tparam a text of the dimension, the check's module state, its error
// reporter, and the terminator symbol assignment it runs on its copy.
#ifndef QX_PLUGIN_PMI_DIM_CHECK_RECORDS_H
#define QX_PLUGIN_PMI_DIM_CHECK_RECORDS_H

#include "frame/util/printf_format.h"
#include "gco/records/rec_dimension2.h"

struct dimension2;

enum {
    DIM2_TEXT_SIMPLE = 0,
    DIM2_TEXT_VALUE = 1,
    DIM2_TEXT_UPPER_TOL = 2,
    DIM2_TEXT_LOWER_TOL = 3,
    DIM2_TEXT_PREFIX = 4,
    DIM2_TEXT_SUFFIX = 5,
    DIM2_TEXT_BEFORE = 6,
    DIM2_TEXT_AFTER = 7,
    DIM2_TEXT_ABOVE = 9,
    DIM2_TEXT_BELOW = 10,
    DIM2_TEXT_FAKE = 11
};
// Graphics kinds (sub-types are DIM2_LINE, DIM2_ARC ... of the record).
enum {
    DIM2_GRA_DIMENSION = 0,
    DIM2_GRA_EXTENSION = 1,
    DIM2_GRA_LEADER = 2,
    DIM2_GRA_SYMBOL = 3,
    DIM2_GRA_FRAME = 4,
    DIM2_GRA_RENDER_TXT = 12
};
enum {
    DIM2_SYMBOL_ARROW = 1,
    DIM2_SYMBOL_CLOSED = 2,
    DIM2_SYMBOL_START = 1,
    DIM2_SYMBOL_END = 2,
    DIM2_SYMBOL_IN = 0,
    DIM2_SYMBOL_OUT = 1
};
// Tolerance types 1 to 4 are limits, 5 plus-minus.
enum { DIM2_TOL_LIMITS_LAST = 4, DIM2_TOL_PLUS_MINUS = 5 };

// One working record per text of the checked dimension.
struct tparam {
    double height;
    double width;
    double line_spacing;
    double inter_char_spacing;
    double base_angle;
    double origin[3];
    int colour;
    int is_stxt;
    int err_stxt;
    int stxt_frame;
    int characteristic;
    int tot_chars;
    int tot_chars_actual;
    int err_text;
    int text_frame;
    int nl_char;
    int tol_val;
    int tol_type;
    char tol_show;
    char justification;
    char vjustification;
    char horiz_just;
    char proportional;
    char mirror;
    char direction;
};

// The state of one check run (reset when a check begins).
struct dim2_check_state {
    dimension2 *copy;
    int nmessages;
    int value_text, simple_text, prefix_text, suffix_text, tol_text, above_text, below_text;  // -1 none
    int nprefix, nsuffix, nvalue, nsimple, nabove, nbelow, nclassified;
    int tol_bits;  // 1 upper, 2 lower
    double extents_min[3], extents_max[3];
    double extents_height, extents_width;
    double extents_base_angle;
    int turned_by_base_angle;
    int base_angle_from_line;
    int frame_extents_found;
    int dim_extents_found;
    int true_dimension;  // only dimension lines take terminator symbols
    int nframes;
    double *frames;
};
extern dim2_check_state dim2_check;
extern int dim2_check_banner_shown;

// Writes "<ERR-DIM2> : " message at the debug level (seen with stroke
// debug output) and adds 1 to *count. 0.
int report_dim2_error(const char *message, int *count);
// The same with the message made from a printf format (cut at 511 bytes).
int report_dim2_errorf(int *count, const char *format, ...) QX_PRINTF(2, 3);
// Sets the sub-text list of every text without sub-texts to none: 1 when
// any was changed, else 0.
int clear_empty_dim2_texts(dimension2 *record);
// Record i: is_stxt 1, tol_show and the justification characters blank,
// the rest 0.
void init_tparam(tparam *tparams, int i);

// Gives every terminator symbol a usable size and the lines' colour and
// attaches it to the first candidate line or arc that ends where it sits
// (within 1e-4 model units), its angle and location from that end. Every
// message is reported through report_dim2_error. The number of attachments.
int assign_dim2_term_symbols(dimension2 *record, int *count);

#endif
