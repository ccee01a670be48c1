// Debug printer of the DIMENSION2 record: one line per field, each with its
// type tag, the field's path and, where the field is coded, the code's word.
#include "gco/records/rec_dimension2.h"

#include "frame/log/run_log.h"

#include <cstdlib>
#include <cstring>

namespace {

// Writes DIMENSION2 records to the progress log as readable text, one field per line, adding a
// word wherever a field holds a code. Control starts in print_dimension2, which walks the record
// from top to bottom and hands its appearance, text blocks, graphics, symbols and datums to a
// helper each; print_dim2_text and print_dim2_graphics can also be called alone. Coded fields
// mostly go through one path: a static word array is wrapped in a word_table together with the
// code of its first word, and word() does the bounded lookup. Nothing here changes the record, and
// the printers keep no state between calls. Array position is meaning in the word tables, so a
// word inserted in the middle shifts the meaning of the codes after it.
struct word_table {
    int first;  // the value of words[0]
    int count;
    const char *const *words;
};

// Takes the array by reference so that N, and with it the count, comes from the initialiser:
// appending a word to an array needs no other change. A plain pointer does not match this
// parameter, which keeps a wrong length from being passed. The result only points at the array and
// copies nothing.
template <size_t N>
constexpr word_table table(int first, const char *const (&words)[N])
{
    return word_table{first, static_cast<int>(N), words};
}

// Turns a code into its word by subtracting the table's first code. With first = -1, code 15 reads
// words[16]; with first = 1, code 1 reads words[0]. The result is never null for the tables here,
// so callers can pass it straight to a %s. It also outlives the temporary table passed in, because
// it points at a string literal.
const char *word(const word_table &t, int value)
{
    // The lower bound is tested first, so the difference in the second test is taken only for
    // codes at or above the first one.
    if (value < t.first || value - t.first >= t.count)
        return "unknown";
    return t.words[value - t.first];
}

// Looked up from -1, so the position is the DIM2_KIND_ value plus one: DIM2_KIND_WELD (15) finds
// "weld" at position 16, and DIM2_KIND_RESTRICTED_AREA (31) finds the last word at position 32. A
// new kind in the header needs its word at the matching place here, or it prints as "unknown".
const char *const kDimType[] = {"undefined",
                                "linear",
                                "radius / diameter",
                                "angular",
                                "arc length",
                                "folded",
                                "slope",
                                "chamfer",
                                "thickness",
                                "ordinate",
                                "text",
                                "gdt",
                                "datum feature",
                                "datum target",
                                "balloon",
                                "roughness",
                                "weld",
                                "assorted parts",
                                "pattern",
                                "centre line",
                                "bolt circle",
                                "point",
                                "arrow",
                                "section line",
                                "rendered text/sym",
                                "rendered dim",
                                "splice",
                                "weld line",
                                "noa",
                                "locator_designator",
                                "symbol",
                                "CuttingPlaneSymbol",
                                "restricted area"};

// The sub-type arrays from here to kSubPoint are each valid for one kind only; sub_type_word pairs
// them with their kind.
const char *const kSubLinear[] = {"horizontal",
                                  "vertical",
                                  "pnt to pnt",
                                  "variable axis",
                                  "parallel / length (1 datum)",
                                  "perpendicular / distance (2 datums)"};
// Diameter and radius forms share one numbering: 4 is "Diameter Hole" while the matching radius
// form, "Radius Hole", is 10.
const char *const kSubRadius[] = {"Radial outer",      "Diameter outer",      "Radial inner",
                                  "Diameter inner",    "Diameter Hole",       "Diameter Concentric circles",
                                  "Diameter Cylinder", "Diameter Tangential", "Diameter Cone",
                                  "Diameter Edge",     "Radius Hole",         "Radius Concentric circles",
                                  "Radius Cylinder",   "Radius Tangential",   "Radius Edge"};
const char *const kSubSlope[] = {"slope", "conical"};
const char *const kSubChamfer[] = {"C1 type (distance)", "2 X 4 type (distance / distance)",
                                   "2 X 45* type (distance / angle)", "45* X 2 type (angle / distance)"};
const char *const kSubOrdinate[] = {"horizontal", "vertical", "origin"};
const char *const kSubDatumFeature[] = {"iso", "ansi"};
const char *const kSubPattern[] = {"cross hatching", "area fill", "solid fill"};
const char *const kSubCentreLine[] = {"centre line", "linear", "full circle", "part circle", "cylinder", "symmetrical"};
const char *const kSubBoltCircle[] = {"full circle", "part circle"};
// Counts from 1, unlike the other sub-type arrays: 1 is "intersection point", 4 is "draft point",
// and a point with sub-type 0 prints as "unknown".
const char *const kSubPoint[] = {"intersection point", "target point", "offset centre point", "draft point"};

// Chooses the word array by kind first, because the same sub-type number means different things in
// different kinds: 1 is "vertical" for a linear dimension, "conical" for a slope and "area fill"
// for a pattern.
const char *sub_type_word(int dim_type, int sub_type)
{
    // The two values that mean the same in all kinds are settled before the switch. Left to the
    // switch, -1 and 99 would fall outside each array and come out as "unknown".
    if (sub_type == DIM2_UNDEFINED_SUB_TYPE)
        return "undefined";
    if (sub_type == DIM2_RENDERED_SUB_TYPE)
        return "Rendered";
    switch (dim_type) {
    case DIM2_KIND_LINEAR:
        return word(table(0, kSubLinear), sub_type);
    case DIM2_KIND_RADIUS:
        return word(table(0, kSubRadius), sub_type);
    case DIM2_KIND_SLOPE:
        return word(table(0, kSubSlope), sub_type);
    case DIM2_KIND_CHAMFER:
        return word(table(0, kSubChamfer), sub_type);
    case DIM2_KIND_ORDINATE:
        return word(table(0, kSubOrdinate), sub_type);
    case DIM2_KIND_DATUM_FEATURE:
        return word(table(0, kSubDatumFeature), sub_type);
    case DIM2_KIND_PATTERN:
        return word(table(0, kSubPattern), sub_type);
    case DIM2_KIND_CENTRE_LINE:
        return word(table(0, kSubCentreLine), sub_type);
    case DIM2_KIND_BOLT_CIRCLE:
        return word(table(0, kSubBoltCircle), sub_type);
    case DIM2_KIND_POINT:
        return word(table(1, kSubPoint), sub_type);
    // Kinds without an array of their own end here, so an angular dimension with sub-type 0 prints
    // "unknown" although the record may be in order. DIM2_PRESTROKED_SUB_TYPE (-2) also gives
    // "unknown", whatever the kind.
    default:
        return "unknown";
    }
}

const char *const kStandard[] = {"ISO  (International Standard)",
                                 "JIS  (Japanese Standard)",
                                 "ANSI (American Standard)",
                                 "     (Structural Standard)",
                                 "DIN",
                                 "ASME"};
const char *const kDualDisplay[] = {"Do not display", "Display dual dimensions", "Bracket secondary",
                                    "Primary / secondary"};
const char *const kDualPosition[] = {"Do not display", "Below", "Above", "After", "Before"};
const char *const kValueShow[] = {"empty", "Decimal", "2/3 fraction", "3/4 fraction", "fraction"};
// Position 0 stands for value_show 1, so print_value_format indexes this with value_show - 1 after
// its own range test. The leading blanks are part of the words and give two spaces after the
// number in the output.
const char *const kDualValueShow[] = {" Decimal", " Displayed 2/3 size", " Displayed 3/4 size", " Displayed full size"};
// Counted from 0: 5 is "(+-TOL)", 9 is "Basic" and 10 is "Ref". The capitalised "Unknown" means
// the stored code is 0, whereas a lower-case "unknown" means the code lies outside the array.
const char *const kTolType[] = {"Unknown", "(-LIM +LIM)",   "(+LIM -LIM)",    "(+LIM / -LIM)",  "(-LIM / +LIM)",
                                "(+-TOL)", "(+TOL / -TOL)", "(+TOL / -.000)", "(+.000 / -TOL)", "Basic",
                                "Ref"};
const char *const kTolSite[] = {"empty", "Below", "After", "Above"};
const char *const kPresentation[] = {"single value", "chained", "stacked", "cumulative"};
const char *const kFolded[] = {"none", "Parallel", "Converging"};
const char *const kTextPos[] = {"AB", "CD"};
// Looked up from -1, so 0 is "dimension" and 12 is "render txt". Both -1 and a code outside the
// array print "unknown"; the number printed in front of the word tells them apart.
const char *const kGraphicsType[] = {"unknown", "dimension", "extension", "leader",       "symbol",
                                     "frame",   "score",     "separator", "dual bracket", "basic tol",
                                     "iso",     "added",     "render",    "render txt"};
const char *const kGraphicsSubType[] = {"line", "arc", "conic", "pcurve", "fsol"};
const char *const kLineFont[] = {"undefined", "solid",       "dashed",        "phantom", "centre line",
                                 "dotted",    "long dashed", "dotted dashed", "break"};
const char *const kLineDensity[] = {"Specified", "Normal", "Heavy", "Thin"};
// Looked up from -1: -1 is "Undefined", 0 is "None" and 1 is "Arrow". Used for the symbols of
// records that are not welds; kWeldType replaces it for welds.
const char *const kSymbolType[] = {"Undefined", "None", "Arrow", "Cross", "Dot", "Circle", "Triangle", "X", "/"};
const char *const kSymbolSubType[] = {"None", "Open", "Closed / Empty", "Filled", "Clipped", "Cross in circle"};
// Looked up from 0, with the same type field as kSymbolType but a different numbering: 10 is a
// fillet, 19 to 21 are the "On Line" forms, and 24 and 25 combine a groove with a fillet.
const char *const kWeldType[] = {"None",
                                 "Groove - V",
                                 "Groove - Bevel",
                                 "Groove - U",
                                 "Groove - J",
                                 "Groove - Flare V (Edge)",
                                 "Groove - Flare Bevel (Corner)",
                                 "Groove - V (Broad Root Face)",
                                 "Groove - Bevel (Broad Root Face)",
                                 "Groove - Square",
                                 "Other  - Fillet",
                                 "Other  - Plug or Slot",
                                 "Other  - Spot",
                                 "Other  - Seam",
                                 "Other  - Backing (Sealing)",
                                 "Other  - Melt-Through",
                                 "Other  - Flange (Edge)",
                                 "Other  - Flange (Corner)",
                                 "Other  - Surfacing",
                                 "On Line - Spot",
                                 "On Line - Seam ",
                                 "On Line - Stud",
                                 "Other  - Scarf",
                                 "Other  - Stud",
                                 "Combination - V + Fillet",
                                 "Combination - Bevel + Fillet"};
const char *const kWeldSide[] = {"empty", "above", "below"};
const char *const kLocation[] = {"Undefined", "Start", "End"};
const char *const kSymbolIn[] = {"in", "out"};
// The second "empty", at position 4, is a place holder that keeps "arc" at code 5 and the words
// behind it in step; removing it would mislabel codes 5 to 9.
const char *const kDatumType[] = {"empty", "tangent point", "point",  "line", "empty",
                                  "arc",   "conic",         "spline", "edge", "face"};
const char *const kDimPoint[] = {"All vertices", "End 1", "End 2"};
// The dual words do not sit at a fixed distance from their primary ones: "Dimension value" is 1
// and its dual 12, but "Suffix" is 5 and its dual 15. "Dual Prefix" comes last, at 26, so a dual
// code cannot be computed from a primary one by adding a constant.
const char *const kTextType[] = {"Simple",
                                 "Dimension value",
                                 "Upper tolerance",
                                 "Lower tolerance",
                                 "Prefix",
                                 "Suffix",
                                 "Before",
                                 "After",
                                 "Insert",
                                 "Above",
                                 "Below",
                                 "Fake",
                                 "Dual Dimension value",
                                 "Dual Upper tolerance",
                                 "Dual Lower tolerance",
                                 "Dual Suffix",
                                 "Dual Before",
                                 "Dual After",
                                 "Dual Insert",
                                 "Dual Above",
                                 "Dual Below",
                                 "Dual Fake",
                                 "Upper Limit",
                                 "Lower Limit",
                                 "Dual Upper Limit",
                                 "Dual Lower Limit",
                                 "Dual Prefix"};
const char *const kOrientRelative[] = {"empty", "View", "Screen", "Dim line"};
const char *const kTextOrientation[] = {"empty", "Horizontal / Aligned", "Vertical / Perpendicular", "By angle"};
const char *const kOriginInUse[] = {"relative", "absolute", "upper", "lower"};
// Looked up from -1, where "Use graphics" stands. The real shapes therefore start with
// "Rectangular" at 0, "Circle" is 7 and "Ellipse" is 21.
const char *const kFrameType[] = {"Use graphics",   "Rectangular",
                                  "Pointed front",  "Pointed both",
                                  "Pointed back",   "Round front",
                                  "Round both",     "Round back",
                                  "Circle",         "Triangle up",
                                  "Triangle down",  "Triangle left",
                                  "Triangle right", "Square",
                                  "Rhombus",        "Hexagon",
                                  "Split Circle",   "Split Square",
                                  "Split Hexagon",  "Qtr circle",
                                  "Qtr square",     "Rectangular Composite",
                                  "Ellipse"};
// Looked up from -1 like the frame types: 0 is "Under", 1 "Through" and 2 "Over".
const char *const kScoreType[] = {"Undefined", "Under", "Through", "Over"};

// Returns null for an unlisted letter instead of a word, because print_value_format shows that
// case differently for the primary and the dual format. A caller must test the result before
// giving it to a %s.
const char *angular_word(char c)
{
    switch (c) {
    case 'd':
        return "decimal";
    case 'l':
        return "linear";
    case 'm':
        return "minutes";
    case 's':
        return "seconds";
    default:
        return nullptr;
    }
}

// A frame or score of a block ("rd->frame") or of a sub-text ("rd->stxt[2]->frame").
void print_frame(const char *path, const dim2_frame *f)
{
    // The path is the printed prefix of each line, which lets one function serve both owners of a
    // frame. The frame itself is dereferenced without a test, so callers check for null first, as
    // print_subtext and print_dim2_text do.
    progress_info("<int>    %s->type = %d %s\n", path, f->type, word(table(-1, kFrameType), f->type));
    progress_info("<double> %s->length = %f\n", path, f->length);
    progress_info("<double> %s->height = %f\n", path, f->height);
    progress_info("<double> %s->end_size = %f\n", path, f->end_size);
    progress_info("<int>    %s->colour = %d\n", path, f->colour);
    progress_info("<int>    %s->int_colour = %d\n", path, f->int_colour);
    progress_info("<int>    %s->line_font = %d %s\n", path, f->line_font, dim2_line_font_word(f->line_font));
    progress_info("<int>    %s->line_density = %d %s\n", path, f->line_density,
                  dim2_line_density_word(f->line_density));
    progress_info("<double> %s->line_width = %f\n", path, f->line_width);
    progress_info("<int>    %s->ngraphics = %d\n", path, f->ngraphics);
    // The array pointer is part of the loop condition, so a frame whose count is set but whose
    // array is absent prints the count and no entries. The other index and pointer lists in these
    // printers are guarded in the same way.
    for (int i = 0; f->graphics && i < f->ngraphics; i++)
        progress_info("<int>    %s->graphics[%d] = %d\n", path, i, f->graphics[i]);
}

// Counterpart of print_frame for scores, with the same rule that the score must not be null. The
// graphics field is a single number here, not a list, so no loop is needed.
void print_score(const char *path, const dim2_score *s)
{
    progress_info("<int>    %s->type = %d %s\n", path, s->type, word(table(-1, kScoreType), s->type));
    progress_info("<int>    %s->colour = %d\n", path, s->colour);
    progress_info("<double> %s->dist = %f\n", path, s->dist);
    progress_info("<int>    %s->line_font = %d %s\n", path, s->line_font, dim2_line_font_word(s->line_font));
    progress_info("<int>    %s->line_density = %d %s\n", path, s->line_density,
                  dim2_line_density_word(s->line_density));
    progress_info("<double> %s->line_width = %f\n", path, s->line_width);
    progress_info("<int>    %s->graphics = %d\n", path, s->graphics);
}

// Prints either value format of an appearance; the flag decides the path shown, the words for
// value_show and the layout of the angular precision. It must agree with the pointer passed, since
// nothing in the format itself tells which of the two it is. The format must not be null.
void print_value_format(const dim2_value_format *v, bool dual)
{
    const char *p = dual ? "rd->appearance->dual_value" : "rd->appearance->first_value";
    // The same code reads differently in the two formats: 2 is "2/3 fraction" in the primary one
    // and " Displayed 2/3 size" in the dual one. Code 0 is "empty" for the primary format but lies
    // below the dual words, which start at 1, and so prints " Unknown".
    if (dual)
        progress_info("<int>    %s->value_show = %d %s\n", p, v->value_show,
                      v->value_show >= 1 && v->value_show <= 4 ? kDualValueShow[v->value_show - 1] : " Unknown");
    else
        progress_info("<int>    %s->value_show = %d %s\n", p, v->value_show, word(table(0, kValueShow), v->value_show));
    progress_info("<int>    %s->linear_precision = %d\n", p, v->linear_precision);
    progress_info("<int>    %s->toler_precision = %d\n", p, v->toler_precision);
    progress_info("<int>    %s->fraction_denominator = %d\n", p, v->fraction_denominator);
    const char *angular = angular_word(v->angular_precision);
    // The dual format keeps the word on the same line and leaves it blank for an unlisted letter.
    // The primary format puts the word, or "Unknown", on a line of its own, so one field takes two
    // lines there; anything that reads this output line by line has to allow for it.
    if (dual) {
        progress_info("<char>   %s->angular_precision = '%c' %s\n", p, v->angular_precision, angular ? angular : "");
    } else {
        progress_info("<char>   %s->angular_precision = '%c'\n", p, v->angular_precision);
        progress_info("%s\n", angular ? angular : "Unknown");
    }
    progress_info("<char>   %s->decimal_separator = '%c'\n", p, v->decimal_separator);
    progress_info("<char>   %s->suppress_trailing_zeros = '%c' %s\n", p, v->suppress_trailing_zeros,
                  v->suppress_trailing_zeros == 'n' ? "don't suppress" : "suppressed");
    progress_info("<char>   %s->tolerance_show = '%c' %s\n", p, v->tolerance_show,
                  v->tolerance_show == 'n' ? "don't show" : "show");
    progress_info("<int>    %s->tolerance_type = %d %s\n", p, v->tolerance_type,
                  word(table(0, kTolType), v->tolerance_type));
    progress_info("<int>    %s->tolerance_site = %d %s\n", p, v->tolerance_site,
                  word(table(0, kTolSite), v->tolerance_site));
    // One byte longer than the field and zeroed, so that the copy ends in a NUL even when all
    // eight bytes of units are in use. The %s below would otherwise have no guaranteed end.
    char units[sizeof v->units + 1] = {0};
    memcpy(units, v->units, sizeof v->units);
    progress_info("<char*>  %s->units = '%s'\n", p, units);
}

// Accepts null, because a record may have no appearance, and then prints a single "= 0" line. An
// absent value format is shown in the same way, so a reader of the log can tell an absent part
// from one filled with zeros.
void print_appearance(const dim2_appearance *a)
{
    if (!a) {
        progress_info("<int>    rd->appearance = 0\n");
        return;
    }
    progress_info("<int>    rd->appearance->standard = %d %s\n", a->standard, word(table(0, kStandard), a->standard));
    progress_info("<int>    rd->appearance->dual_mode_display = %d %s\n", a->dual_mode_display,
                  word(table(0, kDualDisplay), a->dual_mode_display));
    progress_info("<int>    rd->appearance->dual_mode_position = %d %s\n", a->dual_mode_position,
                  word(table(0, kDualPosition), a->dual_mode_position));
    if (a->first_value)
        print_value_format(a->first_value, false);
    else
        progress_info("<int>    rd->appearance->first_value = 0\n");
    if (a->dual_value)
        print_value_format(a->dual_value, true);
    else
        progress_info("<int>    rd->appearance->dual_value = 0\n");
    progress_info("<int>    rd->appearance->presentation_type = %d %s\n", a->presentation_type,
                  word(table(0, kPresentation), a->presentation_type));
    progress_info("<int>    rd->appearance->folded = %d %s\n", a->folded, word(table(0, kFolded), a->folded));
    progress_info("<int>    rd->appearance->text_pos = %d %s\n", a->text_pos, word(table(0, kTextPos), a->text_pos));
    progress_info("<double> rd->appearance->break_pos = %f\n", a->break_pos);
}

// Prints sub-text j of a text block. The path starts at the block, not at the record, and does not
// name the block; in a full record dump the "rd->text[i] ====>" line printed before it tells which
// block is meant. An absent string, frame or score is left out without a line of its own.
void print_subtext(const dim2_subtext *s, int j)
{
    progress_info("<int>    rd->stxt[%d]->nline = %d\n", j, s->nline);
    if (s->string) {
        int n = s->string->nchars;
        progress_info("<int>    rd->stxt[%d]->string->nchars = %d\n", j, n);
        // The font id decides how the shared buffer is read: -2 means bytes of text, anything else
        // means one 32-bit code per character. It is stored in params, not in the string, so a
        // string cannot be read correctly without its sub-text.
        if (s->params.font_id == -2) {
            // UTF-8 in a buffer of 4 x nchars bytes: never read past it.
            const char *utf8 = reinterpret_cast<const char *>(s->string->gco_chars);
            // Measures the text up to its NUL or the end of the buffer, whichever comes first: 3
            // characters allow at most 12 bytes. The count is widened before the multiplication so
            // that the product is not formed in int. A count of zero or less, or an absent buffer,
            // gives length 0, and the next line then prints an empty string and never touches the
            // pointer.
            int len = (n > 0 && utf8) ? static_cast<int>(strnlen(utf8, 4 * static_cast<size_t>(n))) : 0;
            progress_info("<utf8>   rd->stxt[%d]->string->chars = %.*s\n", j, len, len ? utf8 : "");
        } else {
            for (int k = 0; s->string->gco_chars && k < n; k++) {
                int c = s->string->gco_chars[k];
                // Only printable ASCII is also shown as a character: 65 prints as 65 'A', while 10
                // prints as the number alone and so cannot break the line in the log.
                if (c >= 32 && c <= 126)
                    progress_info("<int>    rd->stxt[%d]->string->gco_chars[%d] = %d  '%c'\n", j, k, c, c);
                else
                    progress_info("<int>    rd->stxt[%d]->string->gco_chars[%d] = %d\n", j, k, c);
            }
        }
    }
    progress_info("<int>    rd->stxt[%d]->origin_in_use = %d %s\n", j, s->origin_in_use,
                  word(table(0, kOriginInUse), s->origin_in_use));
    progress_info("<double> rd->stxt[%d]->origin.x = %f\n", j, s->origin.x);
    progress_info("<double> rd->stxt[%d]->origin.y = %f\n", j, s->origin.y);
    progress_info("<double> rd->stxt[%d]->radius = %f\n", j, s->radius);
    const dim2_subtext_params &p = s->params;
    progress_info("<double> rd->stxt[%d]->params.height = %f\n", j, p.height);
    progress_info("<double> rd->stxt[%d]->params.slant = %f\n", j, p.slant);
    progress_info("<double> rd->stxt[%d]->params.width = %f\n", j, p.width);
    progress_info("<double> rd->stxt[%d]->params.line_spacing = %f\n", j, p.line_spacing);
    progress_info("<double> rd->stxt[%d]->params.inter_char_spacing = %f\n", j, p.inter_char_spacing);
    progress_info("<int>    rd->stxt[%d]->params.colour = %d\n", j, p.colour);
    progress_info("<int>    rd->stxt[%d]->params.font_id = %d\n", j, p.font_id);
    // The name is limited to its 16 bytes, so a name that fills the array without a closing NUL is
    // still printed within bounds.
    progress_info("<char*>  rd->stxt[%d]->params.font_name = '%.*s'\n", j,
                  static_cast<int>(strnlen(p.font_name, sizeof p.font_name)), p.font_name);
    progress_info("<int>    rd->stxt[%d]->params.text_density = %d %s\n", j, p.text_density,
                  dim2_line_density_word(p.text_density));
    progress_info("<double> rd->stxt[%d]->params.text_width = %f\n", j, p.text_width);
    // Large enough for the longest path: the fixed text of "rd->stxt[]->frame" has 17 characters
    // and an int adds at most 11, which leaves room for the NUL. The buffer is reused for the
    // score once the frame has been printed.
    char path[48];
    if (s->frame) {
        snprintf(path, sizeof path, "rd->stxt[%d]->frame", j);
        print_frame(path, s->frame);
    }
    if (s->score) {
        snprintf(path, sizeof path, "rd->stxt[%d]->score", j);
        print_score(path, s->score);
    }
}

// Prints terminator symbol i. The symbol does not record whether it belongs to a weld, so the
// caller passes that in from the record's dim_type.
void print_symbol(const dim2_term_symbol *s, int i, bool weld)
{
    // The flag switches the words of both type and sub_type: type 1 with sub_type 1 is "Arrow" and
    // "Open" normally, but "Groove - V" and "above" in a weld record. The starting code differs
    // too, so type -1 is "Undefined" normally and "unknown" in a weld.
    progress_info("<int>    rd->term_symbols[%d]->type = %d %s\n", i, s->type,
                  weld ? word(table(0, kWeldType), s->type) : word(table(-1, kSymbolType), s->type));
    progress_info("<int>    rd->term_symbols[%d]->sub_type = %d %s\n", i, s->sub_type,
                  weld ? word(table(0, kWeldSide), s->sub_type) : word(table(0, kSymbolSubType), s->sub_type));
    progress_info("<int>    rd->term_symbols[%d]->assoc_graphics = %d\n", i, s->assoc_graphics);
    progress_info("<int>    rd->term_symbols[%d]->location = %d %s\n", i, s->location,
                  word(table(0, kLocation), s->location));
    progress_info("<char>   rd->term_symbols[%d]->visible = '%c'\n", i, s->visible);
    progress_info("<double> rd->term_symbols[%d]->length = %f\n", i, s->length);
    progress_info("<double> rd->term_symbols[%d]->diam = %f\n", i, s->diam);
    progress_info("<double> rd->term_symbols[%d]->angle = %f\n", i, s->angle);
    progress_info("<int>    rd->term_symbols[%d]->symbol_in = %d %s\n", i, s->symbol_in,
                  word(table(0, kSymbolIn), s->symbol_in));
    progress_info("<int>    rd->term_symbols[%d]->colour = %d\n", i, s->colour);
    progress_info("<int>    rd->term_symbols[%d]->int_colour = %d\n", i, s->int_colour);
    progress_info("<int>    rd->term_symbols[%d]->line_font = %d %s\n", i, s->line_font,
                  dim2_line_font_word(s->line_font));
    progress_info("<int>    rd->term_symbols[%d]->line_density = %d %s\n", i, s->line_density,
                  dim2_line_density_word(s->line_density));
    progress_info("<double> rd->term_symbols[%d]->line_width = %f\n", i, s->line_width);
    progress_info("<double> rd->term_symbols[%d]->position.x = %f\n", i, s->position.x);
    progress_info("<double> rd->term_symbols[%d]->position.y = %f\n", i, s->position.y);
    progress_info("<int>    rd->term_symbols[%d]->ngraphics = %d\n", i, s->ngraphics);
    for (int k = 0; s->graphics && k < s->ngraphics; k++)
        progress_info("<int>    rd->term_symbols[%d]->graphics[%d] = %d\n", i, k, s->graphics[k]);
}

// The meaning of dim_point depends on the datum type and on its own value, so the tests below are
// ordered and the first match decides.
void print_datum(const dim2_datum *d, int i)
{
    progress_info("<int>    rd->datum[%d]->he_id = %d\n", i, d->he_id);
    progress_info("<int>    rd->datum[%d]->picture = %d\n", i, d->picture);
    progress_info("<int>    rd->datum[%d]->type = %d %s\n", i, d->type, word(table(0, kDatumType), d->type));
    // Must come first: for a tangent point the number is a parameter, and a value of 1 would
    // otherwise be shown as "End 1". The named points 0 to 2 are tried next, even for type -1, so
    // the "(Origin)" text appears only when the number is outside 0 to 2. What remains is taken as
    // a vertex id; an edge (type 8) with 57 prints "57 (= vertex id)".
    if (d->type == 1)
        progress_info("<int>    rd->datum[%d]->dim_point = %d (tangency parameter (0-100))\n", i, d->dim_point);
    else if (d->dim_point >= 0 && d->dim_point <= 2)
        progress_info("<int>    rd->datum[%d]->dim_point = %d %s\n", i, d->dim_point, kDimPoint[d->dim_point]);
    else if (d->type == -1)
        progress_info("<int>    rd->datum[%d]->dim_point = %d (Origin)\n", i, d->dim_point);
    else
        progress_info("<int>    rd->datum[%d]->dim_point = %d (= vertex id)\n", i, d->dim_point);
}

// Prints a row of colons as a sign of omitted output; print_dimension2 puts such rows around its
// notice about shortened graphics.
void print_colons(void)
{
    progress_info("\n    :      :       :       :  \n");
}

}  // namespace

// Defined outside the unnamed namespace so that other printers can share the words. The printers
// above can call it before this definition because the header declares it.
const char *dim2_line_font_word(int value)
{
    return word(table(0, kLineFont), value);
}
// Also used for the text density of sub-texts, which therefore shares its codes with line density:
// 0 "Specified", 1 "Normal", 2 "Heavy" and 3 "Thin".
const char *dim2_line_density_word(int value)
{
    return word(table(0, kLineDensity), value);
}

// The index serves only to build the printed path and is not used to reach the graphic. The
// graphic itself must not be null; print_dimension2 skips empty entries before calling.
void print_dim2_graphics(const dim2_graphics *g, int i, int with_symbols)
{
    progress_info("<int>    rd->graphics[%d]->type = %d %s\n", i, g->type, word(table(-1, kGraphicsType), g->type));
    progress_info("<int>    rd->graphics[%d]->sub_type = %d %s\n", i, g->sub_type,
                  word(table(0, kGraphicsSubType), g->sub_type));
    const dim2_graphics_geometry &geo = g->dim_graphics;
    // The sub-type tells which member of the geometry union holds data, so only that member is
    // read. A new sub-type needs a case here as well as a word in kGraphicsSubType.
    switch (g->sub_type) {
    case DIM2_LINE:
        progress_info("<double> rd->graphics[%d]->dim_graphics.dim_line.start.x = %f \n", i, geo.dim_line.start.x);
        progress_info("<double> rd->graphics[%d]->dim_graphics.dim_line.start.y = %f \n", i, geo.dim_line.start.y);
        progress_info("<double> rd->graphics[%d]->dim_graphics.dim_line.end.x = %f \n", i, geo.dim_line.end.x);
        progress_info("<double> rd->graphics[%d]->dim_graphics.dim_line.end.y = %f \n", i, geo.dim_line.end.y);
        break;
    case DIM2_ARC:
        progress_info("<double> rd->graphics[%d]->dim_graphics.dim_arc.origin.x = %f \n", i, geo.dim_arc.origin.x);
        progress_info("<double> rd->graphics[%d]->dim_graphics.dim_arc.origin.y = %f \n", i, geo.dim_arc.origin.y);
        progress_info("<double> rd->graphics[%d]->dim_graphics.dim_arc.radius = %f \n", i, geo.dim_arc.radius);
        progress_info("<double> rd->graphics[%d]->dim_graphics.dim_arc.start_angle = %f \n", i,
                      geo.dim_arc.start_angle);
        progress_info("<double> rd->graphics[%d]->dim_graphics.dim_arc.end_angle = %f \n", i, geo.dim_arc.end_angle);
        break;
    case DIM2_CONIC:
        progress_info("<int>    rd->graphics[%d]->dim_graphics.dim_conic = %d \n", i, geo.dim_conic);
        break;
    case DIM2_PCURVE:
        progress_info("<int>    rd->graphics[%d]->dim_graphics.dim_pcurve = %d \n", i, geo.dim_pcurve);
        break;
    case DIM2_FSOL:
        progress_info("<int>    rd->graphics[%d]->dim_graphics.dim_fsol = %d \n", i, geo.dim_fsol);
        break;
    // With an unknown sub-type no union member is read at all. Printing continues after the
    // message, because the fields below lie outside the union and do not depend on the sub-type.
    default:
        progress_info("Error - sub_type is not a valid value\n");
        break;
    }
    progress_info("<char>   rd->graphics[%d]->visible = '%c' %s\n", i, g->visible,
                  g->visible == 'n' ? "invisible" : "visible");
    progress_info("<int>    rd->graphics[%d]->colour = %d\n", i, g->colour);
    progress_info("<int>    rd->graphics[%d]->line_font = %d %s\n", i, g->line_font, dim2_line_font_word(g->line_font));
    progress_info("<int>    rd->graphics[%d]->line_density = %d %s\n", i, g->line_density,
                  dim2_line_density_word(g->line_density));
    progress_info("<double> rd->graphics[%d]->line_width = %f\n", i, g->line_width);
    // Callers that pass 0 get neither the symbol count nor the list, so the output does not show
    // whether the graphic has symbols.
    if (!with_symbols)
        return;
    progress_info("<int>    rd->graphics[%d]->nsymbols = %d\n", i, g->nsymbols);
    for (int k = 0; g->term_symbols && k < g->nsymbols; k++)
        progress_info("<int>    rd->graphics[%d]->term_symbols[%d] = %d\n", i, k, g->term_symbols[k]);
}

// Null is accepted and prints nothing, not even the heading. print_dimension2 relies on this and
// passes its text pointers on without testing them.
void print_dim2_text(const Gco_char_block2 *b)
{
    if (!b)
        return;
    progress_info("----------- GCO DIMENSION2 TEXT OBJECT STRUCTURE -----------\n");
    progress_info("<int>    rd->text_type = %d %s\n", b->text_type, word(table(0, kTextType), b->text_type));
    progress_info("<int>    rd->nlines = %d\n", b->nlines);
    progress_info("<int>    rd->nstxt = %d\n", b->nstxt);
    // Empty slots are skipped but keep their number: if slot 1 of 3 is null, the log shows stxt[0]
    // and stxt[2], and nstxt still reads 3.
    for (int j = 0; b->stxt && j < b->nstxt; j++)
        if (b->stxt[j])
            print_subtext(b->stxt[j], j);
    for (int k = 0; k < 3; k++)
        progress_info("<double> rd->origin[%d] = %f\n", k, b->origin[k]);
    progress_info("<char>   rd->params.justification = '%c'\n", b->params.justification);
    progress_info("<char>   rd->params.vjustification = '%c'\n", b->params.vjustification);
    progress_info("<char>   rd->params.horiz_just = '%c'\n", b->params.horiz_just);
    progress_info("<char>   rd->params.proportional = '%c'\n", b->params.proportional);
    progress_info("<char>   rd->params.mirror = '%c'\n", b->params.mirror);
    progress_info("<char>   rd->params.direction = '%c'\n", b->params.direction);
    progress_info("<double> rd->params.base_angle = %f\n", b->params.base_angle);
    for (int r = 0; r < 3; r++)
        for (int c = 0; c < 3; c++)
            progress_info("<double> rd->orient[%d][%d] = %f\n", r, c, b->orient[r][c]);
    progress_info("<int>    rd->orientation_relative_to = %d %s\n", b->orientation_relative_to,
                  word(table(0, kOrientRelative), b->orientation_relative_to));
    progress_info("<int>    rd->text_orientation = %d %s\n", b->text_orientation,
                  word(table(0, kTextOrientation), b->text_orientation));
    progress_info("<double> rd->text_to_dim_line_dist = %f\n", b->text_to_dim_line_dist);
    if (b->frame)
        print_frame("rd->frame", b->frame);
    if (b->score)
        print_score("rd->score", b->score);
    progress_info("---------------------- END ---------------------------\n");
}

// Prints each count before its list, so a missing array or an empty slot shows up as a count with
// fewer entries below it. Null is accepted and prints nothing.
void print_dimension2(const dimension2 *rd)
{
    if (!rd)
        return;
    progress_info("----------- GCO DIMENSION2 OBJECT STRUCTURE ----------\n");
    progress_info("<int>    rd->type = %d\n", rd->type);
    progress_info("<int>    rd->dim_type = %d %s\n", rd->dim_type, word(table(-1, kDimType), rd->dim_type));
    progress_info("<int>    rd->sub_type = %d %s\n", rd->sub_type, sub_type_word(rd->dim_type, rd->sub_type));
    print_appearance(rd->appearance);
    progress_info("<int>    rd->picture_number = %d\n", rd->picture_number);
    progress_info("<int>    rd->nvals = %d\n", rd->nvals);
    progress_info("<double> rd->value_factor= %f\n", rd->value_factor);
    // The dual tolerance arrays are printed only when the appearance has a dual value format,
    // since that format is what switches them on. Without it they are passed over even if their
    // pointers are set.
    bool dual = rd->appearance && rd->appearance->dual_value;
    // The value and tolerance arrays run in parallel, and nvals is the length of each one that is
    // present. Each pointer is tested on its own, so a record with values but no tolerances still
    // prints its values. The output is grouped by index, giving value, lower and upper tolerance
    // together.
    for (int i = 0; i < rd->nvals; i++) {
        if (rd->value)
            progress_info("<double> rd->value[%d] = %f\n", i, rd->value[i]);
        if (rd->lower_tol_value)
            progress_info("<double> rd->lower_tol_value[%d] = %f\n", i, rd->lower_tol_value[i]);
        if (rd->upper_tol_value)
            progress_info("<double> rd->upper_tol_value[%d] = %f\n", i, rd->upper_tol_value[i]);
        if (dual && rd->dual_lower_tol_value)
            progress_info("<double> rd->dual_lower_tol_value[%d] = %f\n", i, rd->dual_lower_tol_value[i]);
        if (dual && rd->dual_upper_tol_value)
            progress_info("<double> rd->dual_upper_tol_value[%d] = %f\n", i, rd->dual_upper_tol_value[i]);
    }
    progress_info("<int>    rd->ntext = %d\n", rd->ntext);
    for (int i = 0; rd->text && i < rd->ntext; i++) {
        progress_info("<Gco_char_block2>  rd->text[%d] ====> \n", i);
        print_dim2_text(rd->text[i]);
    }
    progress_info("<double> rd->dim_angle = %f\n", rd->dim_angle);
    progress_info("<double> rd->proj_angle = %f\n", rd->proj_angle);
    progress_info("<char>   rd->associative = '%c'\n", rd->associative);

    progress_info("<int>    rd->ngraphics = %d\n", rd->ngraphics);
    int shown = rd->ngraphics;
    // More than 100 graphics are cut to the first 100 unless the environment variable exists; its
    // content does not matter, and even an empty value lifts the limit. With 250 graphics,
    // ngraphics prints 250 and indices 0 to 99 follow; with exactly 100 nothing is cut and no
    // notice appears. The variable is looked up again for each long record.
    bool restricted = shown > 100 && !getenv("QX_DIM2_ALL_GRAPHICS");
    if (restricted)
        shown = 100;
    // Null slots are skipped but still use up the limit, because the limit is on the index and not
    // on the number of graphics printed.
    for (int i = 0; rd->graphics && i < shown; i++)
        if (rd->graphics[i])
            print_dim2_graphics(rd->graphics[i], i, 1);
    // Tells the reader that the list stops early, since the entries alone would not match the
    // ngraphics value printed above.
    if (restricted) {
        print_colons();
        print_colons();
        progress_info(" Graphics dump restricted to 1st 100 graphics\n");
        print_colons();
    }

    progress_info("<int>    rd->nsymbols = %d\n", rd->nsymbols);
    // Symbols are printed in full, as the limit above applies to graphics only. The record's kind
    // is turned into the weld flag here, which is why print_symbol does not need the record.
    for (int i = 0; rd->term_symbols && i < rd->nsymbols; i++)
        if (rd->term_symbols[i])
            print_symbol(rd->term_symbols[i], i, rd->dim_type == DIM2_KIND_WELD);

    progress_info("<int>    rd->ndatum = %d\n", rd->ndatum);
    for (int i = 0; rd->datum && i < rd->ndatum; i++)
        if (rd->datum[i])
            print_datum(rd->datum[i], i);
    progress_info("---------------------- END ---------------------------\n");
}
