// Drafting preferences of the next NX annotation from a DIMENSION2 record.
#include "nx_write/dimensions/dim_text_prefs.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_dimension2.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"
#include "nx_write/core/attribute_maps.h"
#include "nx_write/core/colours.h"
#include "nx_write/core/nx_writer.h"
#include "nx_write/dimensions/dim_graphics.h"
#include "nx_write/dimensions/drf_pref_helpers.h"
#include "nx_write/dimensions/font_mapping.h"
#include "nx_write/dimensions/value_texts.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_sket.h"
#include "platform/os/math_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The environment factors, read once per run.
struct dim_text_env {
    bool read = false;
    double tol_size_fac = 1;
    // The _set flags tell whether the variable exists at all, not whether its text is a usable
    // number. A factor can therefore be 0 with its flag set, and the code that divides by it tests
    // for that.
    bool tol_size_set = false;
    // The least width to height ratio a sub-text needs before it may supply the character size,
    // used with krw_option only.
    double min_text0_aspect = 0.1;
    double one_line_fac = 1;
    bool one_line_set = false;
    bool no_gap_adjust = false;
    double gap_aspect_fac = 1;
    double aspect_fac = 1;
    bool default_font_set = false;
    int default_font_id = 0;
    bool step_gap_set = false;
    std::string step_gap;
    double line_space_fac = 1.5;
    bool line_space_set = false;
    double app_line_space_fac = 1.5;
    bool app_line_space_set = false;
    bool tol_line_space_set = false;
    std::string tol_line_space;
    double txt_to_dimline_fac = 10;
    bool align_dim_text = false;
    bool use_dim_angle = false;
    bool box_basic = false;
};

dim_text_env &env_state()
{
    static dim_text_env env;
    return env;
}

double real_env(const char *name, double fallback, bool *set)
{
    const char *v = getenv(name);
    if (set)
        *set = v != nullptr;
    if (!v)
        return fallback;
    // Text that is not a number comes out of atof as 0 and is kept as 0. Only infinities and NaN
    // go back to the fallback.
    double d = atof(v);
    return std::isfinite(d) ? d : fallback;
}

const dim_text_env &env()
{
    dim_text_env &e = env_state();
    // The returned reference always points at the same object, so after reload_dim_text_env_ug the
    // next call refills it in place and earlier holders see the new values.
    if (e.read)
        return e;
    e.read = true;
    e.tol_size_fac = real_env("QXL_TOL_TEXT_SIZE_FAC", 1, &e.tol_size_set);
    e.min_text0_aspect = real_env("QXL_MIN_TEXT0_ASPECT", 0.1, nullptr);
    e.one_line_fac = real_env("QXL_1LINE_APPTEXT_SIZE_FAC", 1, &e.one_line_set);
    e.no_gap_adjust = getenv("QXL_NO_TXT_GAP_ADJUST") != nullptr;
    e.gap_aspect_fac = real_env("QXL_TXT_GAP_ASPECT_FAC", 1, nullptr);
    e.aspect_fac = real_env("QXL_TXT_ASPECT_FAC", 1, nullptr);
    const char *font = getenv("QX_DEFAULT_FONT_ID");
    e.default_font_set = font != nullptr;
    e.default_font_id = font ? atoi(font) : 0;
    const char *step = getenv("QX_UG_STEP_GAP_FIX");
    e.step_gap_set = step != nullptr;
    e.step_gap = step ? step : "";
    e.line_space_fac = real_env("QXL_LINE_SPACE_FAC", 1.5, &e.line_space_set);
    e.app_line_space_fac = real_env("QXL_APP_LINE_SPACE_FAC", 1.5, &e.app_line_space_set);
    const char *tol_space = getenv("QXL_TOL_LINE_SPACE");
    e.tol_line_space_set = tol_space != nullptr;
    e.tol_line_space = tol_space ? tol_space : "";
    e.txt_to_dimline_fac = real_env("QXL_TXT_TO_DIMLIME_FAC", 10, nullptr);
    // dim_prefs_value_orientation divides a text height by this factor, so 0 is replaced by the
    // default.
    if (e.txt_to_dimline_fac == 0)
        e.txt_to_dimline_fac = 10;
    progress_info("<DIM_INFO> - text to dim line dist factor = %f\n", e.txt_to_dimline_fac);
    e.align_dim_text = getenv("QXL_ALIGN_DIM_TEXT") != nullptr;
    e.use_dim_angle = getenv("QXL_USE_DIM_ANGLE") != nullptr;
    e.box_basic = getenv("QX_BOX_BASIC_DIMS") != nullptr;
    return e;
}

void debug(const char *format, double a)
{
    if (nx_writer.debug)
        progress_debug(format, a);
}

int density_of(int density, double width)
{
    if (density == 1 || density == 2 || density == 3)
        return density;
    // Density 0 means that the width decides: 0.1 gives 3, 0.3 gives 1 and 0.7 gives 2. Values
    // outside 0 to 3 end as 1.
    if (density == 0)
        return width < 0.2 ? 3 : width < 0.5 ? 1 : 2;
    return 1;
}

// The gap rule of QX_UG_STEP_GAP_FIX: its number, or 1 for a text that
// begins "ON" or "STEP"; 0 when unset.
int step_gap_rule(const dim_text_env &e)
{
    if (!e.step_gap_set)
        return 0;
    // atoi gives 0 for words, so the words are compared only then; "2" yields rule 2 directly.
    int n = atoi(e.step_gap.c_str());
    if (n == 0 && (e.step_gap.compare(0, 2, "ON") == 0 || e.step_gap.compare(0, 4, "STEP") == 0))
        n = 1;
    return n;
}

// Tells whether a suffix reads like a tolerance. A plus, a minus or code 132 anywhere is enough;
// without one, the text may hold only digits, blanks, commas, points and parentheses. "H7 +0.1"
// passes, "(0.05)" passes, "H7" does not. The caller must have checked that stxt is not null.
bool one_line_tolerance_text(const Gco_char_block2 *b)
{
    for (int j = 0; j < b->nstxt; j++) {
        const dim2_string *s = b->stxt[j] ? b->stxt[j]->string : nullptr;
        for (int k = 0; s && k < s->nchars; k++)
            if (s->gco_chars[k] == '+' || s->gco_chars[k] == '-' || s->gco_chars[k] == 132)
                return true;
    }
    // This is a second pass because a sign in a later sub-text must be able to win over a letter
    // in an earlier one.
    for (int j = 0; j < b->nstxt; j++) {
        const dim2_string *s = b->stxt[j] ? b->stxt[j]->string : nullptr;
        for (int k = 0; s && k < s->nchars; k++) {
            int c = s->gco_chars[k];
            if (!(c == ',' || c == '.' || c == '(' || c == ')' || c == ' ' || (c >= '0' && c <= '9'))) {
                if (nx_writer.debug)
                    progress_debug(
                        "<DIM_INFO> - Suffix text contains char '%c'(%d), non tolerance "
                        "type assumed\n",
                        c > 31 && c < 127 ? c : '?', c);
                return false;
            }
        }
    }
    return true;
}

char direction_of(const dimension2 *d)
{
    if (!d || d->ntext < 1 || !d->text || !d->text[0])
        return 'n';
    double a = d->text[0]->params.base_angle;
    if (std::fabs(a) < 1e-5)
        return 'y';
    if (std::fabs(a - 1.570796) < 1e-5)
        return 'x';
    return 'n';
}

}  // namespace

void reload_dim_text_env_ug(void)
{
    // Only the flag is cleared. The environment is read again by the next call that needs it.
    env_state().read = false;
}

// Fills two neighbouring entries, the font at index and the density after it. Fonts outside 2 to 7
// become 1.
void set_line_style_prefs_ug(int *mpi, int index, int line_font, int line_density, double line_width)
{
    mpi[index] = line_font >= 2 && line_font <= 7 ? line_font : 1;
    mpi[index + 1] = density_of(line_density, line_width);
}

// Sets the preferences of one text kind from a block. i is where its colour, font and density
// start in mpi; r is where its height, aspect, character gap and line spacing start in mpr; t is
// the tolerance type. Returns 0, -1 when nothing could be set, or -99 when no sub-text had a
// usable shape but the first one was applied all the same.
int set_dim_text_prefs_ug(const Gco_char_block2 *block, int i, int r, int unused, int t)
{
    (void)unused;
    const dim_text_env &e = env();
    if (!block)
        return 0;
    int krw = translator_options.krw_option;
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    // NX takes the preferences as whole arrays, so the current ones are read first and only this
    // text kind's entries are changed. Skipping the read would reset the rest.
    if (UF_DRF_ask_preferences(mpi, mpr, radius, diameter) != 0) {
        progress_error("Error in getting drafting parameters for dimension \n");
        set_write_error_indicator();
        return -1;
    }
    int ci[UF_DRF_CHAR_INTS] = {0};
    double cr[UF_DRF_CHAR_REALS] = {0};
    uf5523(ci, cr);
    // A block without a first sub-text gives -1 with no message and no write error counted, and
    // the preferences stay as they were.
    if (block->nstxt < 1 || !block->stxt || !block->stxt[0])
        return -1;
    int result = 0;
    const dim2_subtext *s = block->stxt[0];
    if (krw) {
        s = nullptr;
        for (int j = 0; j < block->nstxt && !s; j++) {
            const dim2_subtext *c = block->stxt[j];
            // The height test comes first to keep the division defined. At the default limit of
            // 0.1, a sub-text 0.2 wide and 4 high has a ratio of 0.05 and is passed over for the
            // next one.
            if (c && c->params.height > 0 && c->params.width / c->params.height > e.min_text0_aspect) {
                s = c;
                if (j > 0)
                    progress_info("INFO : subtxt %d used to specify def char height, width, aspect etc\n", j);
            }
        }
        if (!s) {
            s = block->stxt[0];
            // dim_prefs_text_kinds takes this result as a sign that the block is only a
            // provisional value text.
            result = -99;
        }
    }
    const dim2_subtext_params &p = s->params;
    map_gco_colour_ug(100, p.colour, &mpi[i]);
    char nx_font[FONT_NAME_BUFSIZE];
    if (krw == 1) {
        const int ids[] = {17, 1, 2, 14, 28, 29};
        for (int id : ids) {
            char none[1] = {0};
            int pos = map_text_font_ug(id, none, nx_font, 1);
            if (nx_writer.debug)
                progress_debug("<FONT> - Font %d ('%s') at pos %d\n", id, nx_font, pos);
        }
        // Moving the option from 1 to 2 keeps the font listing above to a single run. The local
        // copy moves along, and the tests below only ask whether it is nonzero.
        translator_options.krw_option = krw = 2;
    }
    // One byte longer than the record's field and zero-filled, so a name that fills the field
    // without a terminator still ends properly.
    char name[sizeof p.font_name + 1] = {0};
    int font_id = p.font_id;
    // A default font id from the environment replaces the id only under krw_option, and the
    // record's font name is then not passed on.
    if (krw && e.default_font_set)
        font_id = e.default_font_id;
    else
        memcpy(name, p.font_name, strnlen(p.font_name, sizeof p.font_name));
    int font = map_text_font_ug(font_id, name, nx_font, 1);
    mpi[i + 1] = font < 1 ? 1 : font;
    // Under krw_option the text density already in force is kept.
    if (!krw)
        mpi[i + 2] = density_of(p.text_density, p.text_width);
    double aspect = 1;
    if (p.height > 0) {
        double size = p.height;
        if (r == TOL_TEXT_MPR && krw && (e.tol_size_set || e.one_line_set)) {
            if (nx_writer.debug)
                progress_debug("<DIM_INFO> - tolerance type = %d\n", t);
            // These types and the 1, 2 and 5 tested below do not overlap, so a tolerance text is
            // scaled at most once. Types 9 and 10 are in neither group and keep their height.
            bool two_line = t == 3 || t == 4 || (t >= 6 && t <= 8) || (t >= 11 && t <= 15);
            if (e.tol_size_set && two_line && e.tol_size_fac != 0) {
                // The factor divides, so a value below 1 enlarges the text: a height of 3.5 with a
                // factor of 0.7 becomes 5.
                size /= e.tol_size_fac;
                debug("<DIM_INFO> - tol text height adjusted\n", 0);
            }
            // mpr[32] is compared as it was just read from NX, so the scaling applies only while
            // the block's height equals that preference to within 1e-4.
            if (e.one_line_set && std::fabs(mpr[32] - p.height) < 1e-4 && (t == 1 || t == 2 || t == 5) &&
                e.one_line_fac != 0) {
                size /= e.one_line_fac;
                debug("<DIM_INFO> - 1 line tol text height adjusted\n", 0);
            }
        } else if (r == APP_TEXT_MPR && krw && e.one_line_set && std::fabs(mpr[32] - p.height) < 1e-4 &&
                   (block->text_type == 5 || block->text_type == 7) && block->nlines == 1 &&
                   one_line_tolerance_text(block) && e.one_line_fac != 0) {
            // Reached only by a single-line suffix of type 5 or 7 that one_line_tolerance_text
            // accepts, so that it is scaled like a one-line tolerance; ordinary wording keeps its
            // height.
            size /= e.one_line_fac;
            debug("<DIM_INFO> - suffix text height adjusted\n", 0);
        }
        mpr[r] = size;
        // The aspect comes from the record's own height, not the scaled one. If the height is 0 or
        // less, this whole part is left out: the size preference stays as it was and the aspect is
        // 1.
        aspect = p.width / p.height;
        bool from_table = false;
        if (krw)
            for (const fontid_aspect &fa : writer_attrs.fontid_aspect_map)
                if (fa.font_id == p.font_id) {
                    // The table is searched by the record's font id, even if the environment
                    // replaced it above. The first match ends the search.
                    aspect *= fa.aspect;
                    from_table = true;
                    if (nx_writer.debug)
                        progress_debug("<DIM_INFO> - Aspect ratio for font_id %d set to %f\n", p.font_id, aspect);
                    break;
                }
        // The environment's aspect factor is a fallback for fonts whose NX name begins with
        // "krw_", and only for characters about as wide as high. A table entry rules it out, so
        // the two corrections never add up.
        if (!from_table && strncmp(nx_font, "krw_", 4) == 0 && std::fabs(aspect - 1) < 0.001)
            aspect *= e.aspect_fac;
    }
    mpr[r + 1] = aspect;
    double spacing = p.inter_char_spacing;
    if (krw && e.no_gap_adjust) {
        // The spacing is scaled by the aspect: 2 at an aspect of 0.8 gives 1.6 with a factor of 1.
        // At an aspect of exactly 1 the factor is not applied either.
        mpr[r + 2] = std::fabs(aspect - 1) < 1e-8 ? spacing : spacing * aspect * e.gap_aspect_fac;
        if (nx_writer.debug)
            progress_debug("<DIM_INFO> - Adj gap fac = %f, (inter_char = %f, aspect = %f)\n", mpr[r + 2], spacing,
                           aspect);
    } else {
        // By default a spacing of 1.333 becomes a gap of 1. Rule 1 turns 1.2 into (1.2 - 1) * 10 =
        // 2. Rule 2 turns 1, 2 and 3 into 0, 1 and 2 and leaves other spacings to the default.
        double gap = spacing / 1.333;
        int rule = step_gap_rule(e);
        if (rule == 1)
            gap = (spacing - 1) * 10;
        else if (rule == 2)
            for (int k = 1; k <= 3; k++)
                if (std::fabs(spacing - k) < 0.001)
                    gap = k - 1;
        mpr[r + 2] = gap;
    }
    double fac = 1.5;
    // For appended text its own factor goes first; if that is not set, the general line space
    // factor applies to it as well.
    if (krw && r == APP_TEXT_MPR && e.app_line_space_set) {
        fac = e.app_line_space_fac;
        debug("<DIM_INFO> - Appended Line space fac = %f\n", fac);
    } else if (krw && e.line_space_set) {
        fac = e.line_space_fac;
        debug("<DIM_INFO> - Line space fac = %f\n", fac);
    }
    // A line spacing of 3 with the factor 1.5 gives 2. A factor of 0 or a spacing close to 0 ends
    // as 1, so the lines never fall onto each other.
    double spacing_line = fac != 0 ? p.line_spacing / fac : 0;
    mpr[r + 3] = std::fabs(spacing_line) < 1e-4 ? 1 : spacing_line;
    if (r == TOL_TEXT_MPR && krw && e.tol_line_space_set) {
        mpr[39] = atof(e.tol_line_space.c_str());
        if (nx_writer.debug)
            progress_debug("<DIM_INFO> - Tol line space set to = %s\n", e.tol_line_space.c_str());
    }
    double angle = block->params.base_angle * QX_DEGREES_PER_RADIAN;
    // NX gets the angle in degrees and not negative: -90 becomes 270. mpr[3] is one entry for all
    // text kinds, so the block set last decides it until dim_prefs_value_orientation has its say.
    mpr[3] = angle < 0 ? angle + 360 : angle;
    cr[0] = p.slant * QX_DEGREES_PER_RADIAN;
    if (UF_DRF_set_preferences(mpi, mpr, radius, diameter) != 0) {
        progress_error("Error in setting drafting parameters for dimension \n");
        set_write_error_indicator();
        return -1;
    }
    // The slant goes through a separate call, made only once the main preferences were accepted.
    uf5524(ci, cr);
    return result;
}

namespace {

bool is_value_type(int type)
{
    return type == 1 || type == 11;
}

// The NX arrow type for a terminator. A type not listed keeps the preference in force, passed as
// current; second changes only the wording of the warning.
int arrow_type(const dim2_term_symbol *a, int current, bool second)
{
    switch (a->type) {
    case 0:
        return 6;
    case 1:
        // Type 1 is the only one where the sub-type matters.
        return a->sub_type == 1 ? 2 : 1;
    case 3:
        return 4;
    case 4:
        return 5;
    case 5:
        progress_warning(second ? "Warning - Triangle arrow type  - check output\n"
                                : "Warning - Triangle arrow type - check output\n");
        return 7;
    case 2:
    case 6:
    case 7:
        return 3;
    default:
        return current;
    }
}

// The value of mpi[6] for a tolerance that is shown. Type 5 and unknown types share the default of
// 4.
int tolerance_style(int type)
{
    switch (type) {
    case 1:
        return 2;
    case 2:
        return 10;
    case 3:
        return 3;
    case 4:
        return 11;
    case 6:
        return 5;
    case 7:
        return 6;
    case 8:
        return 7;
    case 9:
        return 8;
    case 10:
        return 9;
    default:
        return 4;
    }
}

// Units other than these two spellings leave the preference unchanged. The comparison is
// case-sensitive.
int units_code(const char *units, int current)
{
    if (strcmp(units, "MM") == 0)
        return 1;
    if (strcmp(units, "IN") == 0)
        return 3;
    return current;
}

// What the steps of set_dim_prefs_ug share: the record and its value
// formats, the texts, graphics and terminators it picked, and the
// preferences being set.
struct dim_prefs_work {
    const dim_text_env *e = nullptr;
    gco_data *entries = nullptr;
    // value is the index into the record's tolerance arrays, arc_id the entry of the arc a radius
    // belongs to (used only above 0), and site the attachment site, where 0 means none was asked
    // for.
    int id = 0, value = 0, arc_id = 0, site = 0;
    dimension2 *R = nullptr;
    int krw = 0;
    const dim2_value_format *fv = nullptr, *dv = nullptr;
    int t = 0;
    bool align = false;
    bool coloured = false;
    char dir = 'n';
    // The value text and the GD&T frame's text.
    const Gco_char_block2 *value_text = nullptr, *gdt_frame = nullptr;
    // The preferences.
    int mpi[UF_DRF_MPI_COUNT];
    // The comments that write MPI[n] count from 1, while the array counts from 0: MPI[2] is mpi[1]
    // and MPI[92] is mpi[91].
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE], diameter[UF_DRF_SYMBOL_BUFSIZE];
    int ci[UF_DRF_CHAR_INTS] = {0};
    double cr[UF_DRF_CHAR_REALS] = {0};
    // The first two graphics of each kind, and how many lines each kind has.
    const dim2_graphics *dim1 = nullptr, *dim2 = nullptr, *ext1 = nullptr, *ext2 = nullptr, *lead1 = nullptr,
                        *lead2 = nullptr;
    // Lines only: j for the dimension graphics (type 0), k for the extension graphics (type 1) and
    // l for the leaders (type 2). An arc takes one of the pointers above but is not counted here.
    int j = 0, k = 0, l = 0;
    // The terminators and the first two visible ones.
    dim2_term_symbol **ts = nullptr;
    int ns = 0;
    dim2_term_symbol *arrow1 = nullptr, *arrow2 = nullptr;
    int v = 0;
    bool line_between = false;
};

}  // namespace

// The text kinds, each from the first block that gives it.
static void dim_prefs_text_kinds(dim_prefs_work *w)
{
    const dimension2 *R = w->R;
    const int t = w->t;
    // One flag for each text kind lets the first block win. value_fixed closes the choice of the
    // value text to blocks of type 1 and 11.
    bool dim_set = false, aid_set = false, tol_set = false, app_set = false, value_fixed = false;
    for (int b = 0; b < R->ntext && R->text; b++) {
        const Gco_char_block2 *blk = R->text[b];
        if (!blk)
            continue;
        int type = blk->text_type;
        // A type 0 block always becomes the value text, even after another was fixed, so the last
        // one stands, while gdt_frame keeps the first. It also serves as appended text, but not
        // when it is the record's first block.
        if (type == 0) {
            if (!w->gdt_frame)
                w->gdt_frame = blk;
            w->value_text = blk;
            value_fixed = true;
            if (!aid_set)
                set_dim_text_prefs_ug(blk, AID_TEXT_MPI, AID_TEXT_MPR, 0, t), aid_set = true;
            if (b > 0 && !app_set)
                set_dim_text_prefs_ug(blk, APP_TEXT_MPI, APP_TEXT_MPR, 0, t), app_set = true;
        } else if (is_value_type(type)) {
            if (value_fixed)
                continue;
            if (!dim_set) {
                set_dim_text_prefs_ug(blk, DIM_TEXT_MPI, DIM_TEXT_MPR, 0, t);
                dim_set = true;
                // The same block sets the AID text too, and this second result decides. On 0 the
                // value text is final; otherwise, for example on -99, it is provisional and a
                // later block of type 1 or 11 may replace it.
                int rc = set_dim_text_prefs_ug(blk, AID_TEXT_MPI, AID_TEXT_MPR, 0, t);
                aid_set = true;
                if (rc != 0) {
                    progress_debug(" non zero retcode (%d) from 'change_drafting_text2_ug'\n", rc);
                    w->value_text = blk;
                } else {
                    w->value_text = blk;
                    value_fixed = true;
                }
            } else {
                w->value_text = blk;  // a later value block replaces the fallback
            }
        } else if (type == 2 || type == 3) {
            if (!tol_set)
                set_dim_text_prefs_ug(blk, TOL_TEXT_MPI, TOL_TEXT_MPR, 0, t), tol_set = true;
        } else if (!app_set) {
            // All types not handled above share the appended text preferences, so a block before
            // the value and one after it get the same style.
            set_dim_text_prefs_ug(blk, APP_TEXT_MPI, APP_TEXT_MPR, 0, t), app_set = true;
        }
    }
}

// Graphics survey.
static void dim_prefs_graphics_survey(dim_prefs_work *w)
{
    const dimension2 *R = w->R;
    bool any_known = false;
    for (int g = 0; g < R->ngraphics && R->graphics; g++) {
        const dim2_graphics *gr = R->graphics[g];
        if (!gr)
            continue;
        bool line = gr->sub_type == DIM2_LINE;
        if (gr->type == 0) {
            any_known = true;
            if (!w->dim1)
                w->dim1 = gr;
            else if (!w->dim2)
                w->dim2 = gr;
            w->j += line;
        } else if (gr->type == 1) {
            any_known = true;
            if (!w->ext1)
                w->ext1 = gr;
            else if (!w->ext2)
                w->ext2 = gr;
            w->k += line;
        } else if (gr->type == 2) {
            any_known = true;
            if (!w->lead1)
                w->lead1 = gr;
            else if (!w->lead2)
                w->lead2 = gr;
            w->l += line;
        }
    }
    // If none of the graphics is of type 0, 1 or 2, the first one stands in as leader so that the
    // steps after this have a reference. The line counts stay 0.
    if (!any_known && R->ngraphics > 0 && R->graphics && R->graphics[0])
        w->lead1 = R->graphics[0];
}

// Terminators.
static void dim_prefs_terminators(dim_prefs_work *w)
{
    const dimension2 *R = w->R;
    const int krw = w->krw;
    dim2_term_symbol **ts = w->ts = R->term_symbols;
    // The count is 0 when the array is null, so the loops over ns need no test of ts.
    int ns = w->ns = ts ? R->nsymbols : 0;
    // This changes the stored record, not a copy: under krw_option the inward arrows of a radius
    // of sub-type 2 are turned outward. It has to come before the direction is read below.
    if (krw && R->dim_type == DIM2_KIND_RADIUS && R->sub_type == 2)
        for (int s = 0; s < ns; s++)
            if (ts[s] && ts[s]->type == 1 && ts[s]->symbol_in == 1)
                ts[s]->symbol_in = 0;
    // The first terminator of type 1 gives the direction for the whole dimension. One that
    // disagrees causes a single warning and does not change the result.
    int symbol_in = -1;
    for (int s = 0; s < ns; s++) {
        if (!ts[s] || ts[s]->type != 1)
            continue;
        if (symbol_in < 0)
            symbol_in = ts[s]->symbol_in;
        else if (ts[s]->symbol_in != symbol_in) {
            progress_warning("Warning - Conflict in symbol direction in dimension %d\n", w->id);
            break;
        }
    }
    int v = 0;
    for (int s = 0; s < ns; s++)
        if (ts[s] && ts[s]->visible == 'y') {
            ++v;
            if (!w->arrow1)
                w->arrow1 = ts[s];
            else if (!w->arrow2)
                w->arrow2 = ts[s];
        }
    w->v = v;
    // With two visible arrows, one without a length borrows the other's: 0 and 3.5 become 3.5 and
    // 3.5. The record itself is updated, and dim_prefs_tolerance_values later reads the head size
    // from it, so this step must run first.
    if (krw && v == 2 && ns >= 2 && ts[0] && ts[1]) {
        double len0 = ts[0]->type == 1 ? ts[0]->length : 0, len1 = ts[1]->type == 1 ? ts[1]->length : 0;
        if (len0 < 1e-6 && len1 >= 1e-6) {
            ts[0]->length = len1;
            progress_info("<INFO> - arrow 1 length set to non-zero val\n");
        } else if (len1 < 1e-6 && len0 >= 1e-6) {
            ts[1]->length = len0;
            progress_info("<INFO> - arrow 2 length set to non-zero val\n");
        } else if (len0 < 1e-6 && len1 < 1e-6) {
            progress_error("<INFO> - Error - arrow length = 0.0 - arrow will not be displayed\n");
            progress_error("<INFO> - Error - arrow length = 0.0 - arrow will not be displayed\n");
        }
    }
    // Without a terminator of type 1 the direction is still -1 and the preference in force
    // remains.
    if (symbol_in == 0)
        w->mpi[0] = 2;
    else if (symbol_in == 1)
        w->mpi[0] = 3;
}

// MPI[2], the leader side.
static void dim_prefs_leader_side(dim_prefs_work *w)
{
    const dimension2 *R = w->R;
    int *mpi = w->mpi;
    const char dir = w->dir;
    const dim2_graphics *lead1 = w->lead1, *lead2 = w->lead2;
    dim2_term_symbol **ts = w->ts;
    const int ns = w->ns;
    // The first leader is the reference, or the first dimension graphic if there is none. For text
    // that is neither horizontal nor vertical the side is left as it was.
    const dim2_graphics *ref = lead1 ? lead1 : w->dim1;
    if (ref && dir != 'n') {
        if (ref->sub_type != DIM2_LINE) {
            mpi[1] = 1;
        } else {
            bool have_p = false;
            double p = 0;
            // Only the coordinate along the text counts: y for vertical text, x for horizontal.
            bool vertical = dir == 'x';
            if (R->ntext > 0 && R->text && R->text[0]) {
                const Gco_char_block2 *t0 = R->text[0];
                // The first sub-text's own origin is preferred where the record marks it as in
                // use, then the block's. Without text, the first terminator's position serves.
                const dim2_subtext *s0 = t0->nstxt > 0 && t0->stxt ? t0->stxt[0] : nullptr;
                if (s0 && s0->origin_in_use == 1)
                    p = vertical ? s0->origin.y : s0->origin.x;
                else
                    p = vertical ? t0->origin[1] : t0->origin[0];
                have_p = true;
            } else if (ns > 0 && ts[0]) {
                p = vertical ? ts[0]->position.y : ts[0]->position.x;
                have_p = true;
            }
            if (have_p) {
                auto c = [vertical](const dim2_point2 &q) { return vertical ? q.y : q.x; };
                const dim2_line &r1 = ref->dim_graphics.dim_line;
                double a = c(r1.start), b = c(r1.end);
                if (lead1 && R->ntext > 0) {
                    // For a leader from 10 to 20, text at 5 lies before both ends and gives 2,
                    // while text at 25 gives 1.
                    mpi[1] = p < a && p < b ? 2 : 1;
                    // Text level with the first leader says nothing about the side, so the second
                    // leader decides: text at 15 with the second leader starting at 30 gives 2.
                    if (lead2 && lead2->sub_type == DIM2_LINE && p >= std::min(a, b) && p <= std::max(a, b))
                        mpi[1] = p < c(lead2->dim_graphics.dim_line.start) ? 2 : 1;
                } else {
                    // Without a leader or a text, a position equal to the nearer end still counts
                    // as before the line, unlike above.
                    mpi[1] = p <= a && p <= b ? 2 : 1;
                }
            }
        }
    }
    if (lead1) {
        // mpi[41] is the extension line colour, lent to the leader when there is no extension
        // graphic. dim_prefs_line_styles overwrites it if a dimension graphic exists, so the
        // leader's colour lasts only without one.
        if (!w->ext1) {
            // The leader's colour read as the attribute says (see the
            // colour step): kind 0 with a COLOUR attribute, 1 without.
            map_gco_colour_ug(w->coloured ? 0 : 1, lead1->colour, &mpi[41]);
        }
        if (w->l == 1)
            w->mpr[9] = 0;
    }
}

// MPI[3], the extension lines.
static void dim_prefs_extension_lines(dim_prefs_work *w)
{
    int *mpi = w->mpi;
    const dim2_graphics *ext1 = w->ext1;
    const dim2_term_symbol *arrow1 = w->arrow1, *arrow2 = w->arrow2;
    if (w->k == 1) {
        // A single extension line is first taken to belong to the first arrow. It goes to the
        // second (3) when the projection gives a larger d1 for arrow 1 than d2 for arrow 2.
        // Without two visible arrows or a straight line, 2 stands.
        mpi[2] = 2;
        if (ext1 && w->v >= 2 && arrow1 && arrow2 && ext1->sub_type == DIM2_LINE) {
            const dim2_line &el = ext1->dim_graphics.dim_line;
            double A[3] = {el.start.x, el.start.y, 0}, B[3] = {el.end.x, el.end.y, 0};
            double P1[3] = {arrow1->position.x, arrow1->position.y, 0};
            double P2[3] = {arrow2->position.x, arrow2->position.y, 0};
            double foot[3], tt, d1 = 0, d2 = 0;
            util_project_point_to_line(A, B, P1, 2, foot, &tt, &d1);
            util_project_point_to_line(A, B, P2, 2, foot, &tt, &d2);
            if (d1 > d2)
                mpi[2] = 3;
        }
    } else if (w->k == 2) {
        // Two lines show both sides. With none, or more than two, the preference is not touched.
        mpi[2] = 1;
    }
}

// Value formats: the first value alone, the dual one when present.
static void dim_prefs_value_formats(dim_prefs_work *w)
{
    const dim_text_env &e = *w->e;
    dimension2 *R = w->R;
    int *mpi = w->mpi;
    const int krw = w->krw;
    const dim2_value_format *fv = w->fv;
    // With a value format, a field whose letter or units are not recognised either keeps the
    // preference in force or takes a fixed default, depending on the entry; tolerance_show other
    // than 'y' or 'n', for instance, leaves mpi[6] alone.
    if (fv) {
        mpi[3] = fv->linear_precision;
        mpi[4] = fv->toler_precision;
        mpi[5] = fv->fraction_denominator;
        if (fv->tolerance_show == 'y') {
            mpi[6] = tolerance_style(fv->tolerance_type);
        } else if (fv->tolerance_show == 'n') {
            mpi[6] = 1;
            if (krw) {
                int le, fr, di, ot;
                count_dim2_graphics(R, &le, &fr, &di, &ot);
                // Exactly four frame graphics are taken as a box around the value, and only if
                // QX_BOX_BASIC_DIMS is set. 8 is also what tolerance_style gives for type 9.
                if (fr == 4 && e.box_basic) {
                    mpi[6] = 8;
                    progress_info("<INFO> - Setting Basic dim style\n");
                }
            } else {
                int ty = fv->tolerance_type;
                // Without krw_option some types keep their style although the tolerance is marked
                // as not shown; 5 to 8 and 10 and above fall to 1, unlike in tolerance_style.
                mpi[6] = ty == 1 ? 2 : ty == 2 ? 10 : ty == 3 ? 3 : ty == 4 ? 11 : ty == 9 ? 8 : 1;
            }
        }
        mpi[12] = fv->tolerance_site == 1 ? 1 : fv->tolerance_site == 3 ? 3 : 2;
        mpi[13] = units_code(fv->units, mpi[13]);
        mpi[14] = fv->value_show >= 1 && fv->value_show <= 4 ? fv->value_show : 1;
        char ap = fv->angular_precision;
        mpi[15] = ap == 'd' ? 2 : ap == 'l' ? 1 : ap == 'm' ? 3 : ap == 's' ? 4 : 1;
        if (fv->decimal_separator == '.')
            mpi[16] = 1;
        else if (fv->decimal_separator == ',')
            mpi[16] = 2;
        mpi[90] = fv->suppress_trailing_zeros == 'n' ? 0 : 1;
    } else if (int comma = 0, decimals = dim_value_text_format(R, &comma); decimals >= 0) {
        // A record without a value format (a V4 annotation's) shows its
        // value as its value text does: as many decimals, the same
        // separator, no tolerance, in the part's units. Left as they were,
        // the previous dimension's preferences decided the text.
        mpi[3] = mpi[4] = decimals;
        mpi[6] = 1;
        // The same codes as units_code gives: 3 for inches, 1 for millimetres.
        mpi[13] = units_are_inches(translator_options.units_factor, 1e-5) ? 3 : 1;
        mpi[14] = 1;
        mpi[15] = 1;
        mpi[16] = comma ? 2 : 1;
        mpi[90] = 0;
    }
    // Any site other than 0 switches mpi[7] to 2, but only 1 to 6 are passed on as the site
    // itself.
    mpi[7] = w->site != 0 ? 2 : 1;
    if (w->site >= 1 && w->site <= 6)
        mpi[8] = w->site;
}

// Orientation of the value text.
static void dim_prefs_value_orientation(dim_prefs_work *w)
{
    const dim_text_env &e = *w->e;
    const dimension2 *R = w->R;
    int *mpi = w->mpi;
    double *mpr = w->mpr;
    const int krw = w->krw;
    if (w->value_text) {
        const Gco_char_block2 *vt = w->value_text;
        bool rel_dim = vt->orientation_relative_to == 3;
        if (vt->text_orientation == 1) {
            // A distance to the dimension line is used only when the orientation is relative to
            // that line; otherwise mpr[6] keeps its value.
            if (rel_dim && vt->text_to_dim_line_dist != 0) {
                mpi[9] = 3;
                mpr[6] = vt->text_to_dim_line_dist;
            } else {
                mpi[9] = rel_dim ? 2 : 1;
            }
        } else if (vt->text_orientation == 2) {
            // Relative to the dimension line this is a mode of its own. Otherwise it is made as
            // text at a given angle, with 90 degrees in mpr[3].
            if (rel_dim) {
                mpi[9] = 5;
            } else {
                mpi[9] = 4;
                mpr[3] = 90;
            }
        } else if (vt->text_orientation == 3) {
            // align is set only for ordinate dimensions under krw_option with QXL_ALIGN_DIM_TEXT.
            // The block's angle is then not used.
            if (w->align) {
                mpi[9] = 2;
            } else {
                mpi[9] = 4;
                double angle = vt->params.base_angle * QX_DEGREES_PER_RADIAN;
                mpr[3] = angle < 0 ? angle + 360 : angle;
                bool units_one = std::fabs(translator_options.units_factor - 1) < 1e-6;
                // The given angle gives way to mode 3 for standard 0, or under krw_option when the
                // units factor is 1. QXL_USE_DIM_ANGLE keeps the angle, but only under krw_option.
                if ((!krw || !e.use_dim_angle) &&
                    ((R->appearance && R->appearance->standard == 0) || (krw && units_one))) {
                    mpi[9] = 3;
                    w->line_between = true;  // MPI[92], line between arrows
                    if (vt->text_to_dim_line_dist == 0) {
                        const dim2_subtext *s0 = vt->nstxt > 0 && vt->stxt ? vt->stxt[0] : nullptr;
                        // With no distance in the record, one is derived from the text: a height
                        // of 3.5 and the default factor of 10 give 0.35. A block without a
                        // sub-text gets 0.1.
                        mpr[6] = s0 ? s0->params.height / e.txt_to_dimline_fac : 0.1;
                    }
                }
            }
        }
        char hj = vt->params.horiz_just;
        mpi[10] = hj == 'c' ? 2 : hj == 'r' ? 3 : 1;
        char jj = vt->params.justification;
        mpi[10] = jj == 'c' ? 2 : jj == 'l' ? 1 : jj == 'r' ? 3 : 2;
        char vj = vt->params.vjustification;
        int row = vj == 't' ? 0 : vj == 'b' ? 2 : 1;
        // The nine sites run row by row from the top left: top left is 1 + 0 = 1, middle centre 2
        // + 3 = 5, bottom right 3 + 6 = 9.
        int site9 = mpi[10] + 3 * row;
        if (site9 >= 1 && site9 <= 9)
            mpi[30] = site9;
    }
    if (R->appearance) {
        const dim2_appearance *ap = R->appearance;
        // A display mode outside 1 to 3 gives 5 whatever the position says; within it, positions
        // other than 1, 2 and 4 give 2.
        mpi[19] = ap->dual_mode_display >= 1 && ap->dual_mode_display <= 3 ? (ap->dual_mode_position == 1   ? 1
                                                                              : ap->dual_mode_position == 2 ? 3
                                                                              : ap->dual_mode_position == 4 ? 4
                                                                                                            : 2)
                                                                           : 5;
        // The dual value's entries follow the same rules as the first value's, but are left alone
        // when the record has no dual format.
        if (const dim2_value_format *dv = w->dv) {
            mpi[20] = units_code(dv->units, mpi[20]);
            mpi[21] = dv->value_show >= 1 && dv->value_show <= 4 ? dv->value_show : 1;
            mpi[22] = dv->linear_precision;
            mpi[23] = dv->toler_precision;
            mpi[24] = dv->fraction_denominator;
        }
    }
}

// Line density, arrow types and placement, the GD&T frame, and where a
// radius points.
static void dim_prefs_lines_and_arrows(dim_prefs_work *w)
{
    const dimension2 *R = w->R;
    gco_data *entries = w->entries;
    int *mpi = w->mpi;
    const int arc_id = w->arc_id, j = w->j, v = w->v;
    const dim2_graphics *dim1 = w->dim1, *dim2 = w->dim2;
    const dim2_term_symbol *arrow1 = w->arrow1, *arrow2 = w->arrow2;
    if (dim1)
        mpi[28] = density_of(dim1->line_density, dim1->line_width);
    if (arrow1)
        mpi[29] = arrow_type(arrow1, mpi[29], false);
    if (arrow2)
        mpi[37] = arrow_type(arrow2, mpi[37], true);
    if (v == 1) {
        // One visible arrow: 3 puts it at the second end, because it is tied to the second
        // dimension graphic or sits at location 2 of the only line. Otherwise fewer than two lines
        // give 2, and more give 1. An assoc_graphics of -1 means no tie, and dim2 being set
        // ensures that R->graphics is not null.
        mpi[32] = (arrow1 && arrow1->assoc_graphics != -1 && dim2 && R->graphics[arrow1->assoc_graphics] == dim2) ||
                          (j == 1 && arrow1 && arrow1->location == 2)
                      ? 3
                  : j < 2 ? 2
                          : 1;
    } else if (v == 2 || j > 1) {
        mpi[32] = 1;
    }
    if (w->gdt_frame && w->gdt_frame->frame)
        mpi[33] = 1;
    // To the arc centre (1) only for an associative radius whose
    // dimension line is as long as its arc's radius.
    mpi[38] = 2;
    // The entry's type is checked before the cast, and an entry without an entity leaves arc null,
    // which the condition below tests.
    const conic *arc = arc_id > 0 && entries[arc_id].header && entries[arc_id].header->entity_type == CONIC
                           ? static_cast<const conic *>(entries[arc_id].entity)
                           : nullptr;
    if (R->associative == 'y' && R->dim_type == DIM2_KIND_RADIUS && R->sub_type == 2 && arc && arc->type == 'a') {
        for (int g = 0; g < R->ngraphics && R->graphics; g++) {
            const dim2_graphics *gr = R->graphics[g];
            if (!gr || gr->type != 0 || gr->sub_type != DIM2_LINE)
                continue;
            const dim2_line &dl = gr->dim_graphics.dim_line;
            double dist = std::hypot(dl.end.x - dl.start.x, dl.end.y - dl.start.y);
            progress_debug("<DIM_INFO> - radial dim - dist = %f\n", dist);
            progress_debug("<DIM_INFO> - Arc gco id %d, radius = %f\n", arc_id, arc->hmajor);
            // The tolerance grows with the radius: at 50 the line may differ by 0.005. One
            // matching line is enough.
            if (std::fabs(dist - arc->hmajor) <= 1e-4 * arc->hmajor) {
                mpi[38] = 1;
                break;
            }
        }
    }
    if (arrow1)
        mpi[39] = arrow1->sub_type == 3 ? 1 : 2;
    // With two visible arrows the second one's sub-type decides.
    if (arrow2)
        mpi[39] = arrow2->sub_type == 3 ? 1 : 2;
    mpi[40] = 1;
}

// Colours, fonts and densities of the lines and arrow heads.
static void dim_prefs_line_styles(dim_prefs_work *w)
{
    int *mpi = w->mpi;
    const dim2_graphics *ext1 = w->ext1, *ext2 = w->ext2, *dim1 = w->dim1, *dim2 = w->dim2;
    const dim2_term_symbol *arrow1 = w->arrow1, *arrow2 = w->arrow2;
    // Each line style takes three entries in a row: colour, font and density. That is why the
    // starting indexes used below lie three apart.
    auto style = [&](const dim2_graphics *g, int at) {
        map_gco_colour_ug(100, g->colour, &mpi[at]);
        set_line_style_prefs_ug(mpi, at + 1, g->line_font, g->line_density, g->line_width);
    };
    if (ext1)
        style(ext1, 41);
    if (ext2)
        style(ext2, 44);
    if (dim1) {
        style(dim1, 47);
        // A single dimension graphic fills the entries of both halves, so the second does not keep
        // the style of an earlier dimension.
        if (!dim2)
            style(dim1, 50);
        if (!ext1)
            map_gco_colour_ug(100, dim1->colour, &mpi[41]);
    }
    if (dim2)
        style(dim2, 50);
    auto head = [&](const dim2_term_symbol *a, int at) {
        map_gco_colour_ug(100, a->colour, &mpi[at]);
        set_line_style_prefs_ug(mpi, at + 1, a->line_font, a->line_density, a->line_width);
    };
    if (arrow1)
        head(arrow1, 53);
    if (arrow2)
        head(arrow2, 56);
    mpi[94] = 0;
    // Written in both cases, since a 1 left by an earlier dimension would otherwise carry over.
    mpi[91] = w->line_between ? 1 : 0;
}

// Tolerance values, the arrow head's size and the radius symbol.
static void dim_prefs_tolerance_values(dim_prefs_work *w)
{
    dimension2 *R = w->R;
    double *mpr = w->mpr;
    const dim2_value_format *fv = w->fv;
    const int value = w->value;
    const dim2_term_symbol *arrow1 = w->arrow1;
    // The index must lie within nvals and both arrays must exist; otherwise the tolerances in
    // force remain.
    if (fv && value >= 0 && value < R->nvals && R->upper_tol_value && R->lower_tol_value) {
        double up = R->upper_tol_value[value], lo = R->lower_tol_value[value];
        // NX holds the tolerances in both units, inches in mpr[1] and mpr[2], millimetres in
        // mpr[24] and mpr[25]. An upper tolerance of 0.254 in MM gives 0.01 and 0.254. Other units
        // set none of the four.
        if (strcmp(fv->units, "MM") == 0) {
            mpr[1] = up / 25.4, mpr[2] = lo / 25.4, mpr[24] = up, mpr[25] = lo;
        } else if (strcmp(fv->units, "IN") == 0) {
            mpr[1] = up, mpr[2] = lo, mpr[24] = up * 25.4, mpr[25] = lo * 25.4;
        }
    }
    if (arrow1) {
        mpr[5] = arrow1->length;
        // The full angle of the head's tip, from half its width over its length: a width of 1 and
        // a length of 3 give 2 * atan(1/6), about 18.9 degrees. A head with neither size keeps the
        // angle in force.
        if (arrow1->diam > 1e-6 || arrow1->length > 1e-6)
            mpr[27] = 2 * std::atan2(arrow1->diam, 2 * arrow1->length) * QX_DEGREES_PER_RADIAN;
        // Type 5 always gets 60 degrees, whatever its size.
        if (arrow1->type == 5)
            mpr[27] = 60;
        mpr[28] = arrow1->diam;
    }
    if (R->dim_type == DIM2_KIND_RADIUS)
        apply_dim2_cr_radius_symbol(R, w->mpi);
}

int set_dim_prefs_ug(gco_data *entries, int unused, int id, int value, int arc_id, int site, dimension2 *record)
{
    (void)unused;
    dim_prefs_work w;
    w.e = &env();
    const dim_text_env &e = *w.e;
    w.entries = entries;
    w.id = id, w.value = value, w.arc_id = arc_id, w.site = site;
    // A record passed in goes before the entry's own, but id is still used for the colour
    // attribute and the messages.
    w.R = record ? record : static_cast<dimension2 *>(entries[id].entity);
    dimension2 *R = w.R;
    if (!R)
        return -1;
    int krw = w.krw = translator_options.krw_option;
    w.fv = R->appearance ? R->appearance->first_value : nullptr;
    w.dv = R->appearance ? R->appearance->dual_value : nullptr;
    w.t = w.fv ? w.fv->tolerance_type : 0;
    w.align = R->dim_type == DIM2_KIND_ORDINATE && krw && e.align_dim_text;
    int32_t colour_kind = 0, colour_value = 0;
    // Only the presence of the attribute matters here; its kind and value are not used further.
    w.coloured = get_colour_attribute(entries, id, &colour_kind, &colour_value) == 0;
    w.dir = direction_of(R);

    // This step writes text preferences straight to NX, so it has to finish before the arrays are
    // read below. Read earlier, they would put the old text settings back at the final write.
    dim_prefs_text_kinds(&w);
    if (UF_DRF_ask_preferences(w.mpi, w.mpr, w.radius, w.diameter) != 0) {
        progress_error("Error in getting drafting parameters for dimension %d\n", id);
        set_write_error_indicator();
        return -1;
    }
    uf5523(w.ci, w.cr);
    // The survey and the terminators fill in the graphics, arrows and counts that the later steps
    // read, so these two come first. The leader side must also stay ahead of the line styles,
    // which may replace the colour it sets.
    dim_prefs_graphics_survey(&w);
    dim_prefs_terminators(&w);
    dim_prefs_leader_side(&w);
    dim_prefs_extension_lines(&w);
    dim_prefs_value_formats(&w);
    dim_prefs_value_orientation(&w);
    dim_prefs_lines_and_arrows(&w);
    dim_prefs_line_styles(&w);
    dim_prefs_tolerance_values(&w);
    (void)colour_kind, (void)colour_value;
    // The steps above change only the work arrays, and this one call passes them on. If it fails,
    // the text preferences set by dim_prefs_text_kinds remain in NX.
    if (UF_DRF_set_preferences(w.mpi, w.mpr, w.radius, w.diameter) != 0) {
        progress_error("Error in setting drafting parameters for dimension %d\n", id);
        set_write_error_indicator();
        return -1;
    }
    uf5524(w.ci, w.cr);
    return 0;
}
