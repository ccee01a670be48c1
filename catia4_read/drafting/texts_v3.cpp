// Older drafting texts and notes: the sub-texts of a text element laid out
// line by line into one text block, and a note's leaders and terminators.
#include "catia4_read/drafting/texts_v3.h"

#include "catia4_read/draft_decode/dim_routines.h"
#include "catia4_read/drafting/dim_graphics.h"
#include "catia4_read/drafting/dim_texts_v3.h"
#include "catia4_read/file/char_tables.h"
#include "catia4_read/file/ebcdic_text.h"
#include "catia4_read/file/element_interface_codes.h"
#include "catia4_read/wire/kanji_convert.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/records/rec_dimension2.h"
#include "platform/os/math_constants.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The level is compared for equality, so a run at level 20 prints the traces of level 20 but not
// those of 4 or 25.
bool text_debug_at(int level)
{
    return translator_options.debug_level == level;
}

// Fixed sizes such as the 0.2 line width are divided by this factor, so it must not be zero.
double text_units()
{
    const double u = translator_options.units_factor;
    return effective_units_factor(u);
}

// Four characters are compared because font_of_set cuts names to that length; an empty name is not
// a Kanji font.
bool text_kanji_font(const char *name)
{
    return strncmp(name, "KANK", 4) == 0 || strncmp(name, "KANJ", 4) == 0;
}

// The font name of character set k (1 to 4), cut to 4 characters; a set
// outside them takes the first set's font.
void font_of_set(const char fonts[16], int k, char out[16])
{
    // Clearing the whole buffer first leaves a zero after the four copied characters, so the name
    // can be printed and compared as a string.
    memset(out, 0, 16);
    if (k < 1 || k > 4)
        k = 1;
    // The names stand side by side without terminators: set 3 is bytes 8 to 11.
    memcpy(out, fonts + 4 * (k - 1), 4);
}

// A code other than 2 or 3, zero included, counts as left.
char horizontal(int k)
{
    return k == 2 ? 'c' : k == 3 ? 'r' : 'l';
}

char vertical(int k)
{
    return k == 2 ? 'm' : k == 3 ? 't' : 'b';
}

// Fills sub-text s from sub; its characters' advance along the line.
bool fill_sub_text(dim2_subtext *s, const cat_sub_text &sub, const char fonts[16], double line_spacing, int colour,
                   int host, double *advance)
{
    s->nline = sub.numlin;
    s->origin_in_use = 1;
    s->params.height = sub.size[0];
    s->params.width = sub.size[1];
    // The model gives the slant in degrees and the block keeps it in radians.
    s->params.slant = sub.slant * QX_PI / 180;
    s->params.line_spacing = line_spacing;
    s->params.inter_char_spacing = sub.cspa;
    s->params.colour = colour;
    s->params.font_id = -1;
    font_of_set(fonts, sub.icset, s->params.font_name);
    s->params.text_density = 0;
    s->params.text_width = 0.2 / text_units();
    // The count comes from the model, so it is held between 0 and one less than the buffer before
    // it sizes the copy.
    const int n = sub.nbchar < 0 ? 0 : sub.nbchar >= CAT_SUB_TEXT_BUFFER ? CAT_SUB_TEXT_BUFFER - 1 : sub.nbchar;
    // The conversions work in place and sub is const, so they are given a copy.
    char bytes[CAT_SUB_TEXT_BUFFER];
    memcpy(bytes, sub.bytes, size_t(n));
    // The font decides first: Kanji bytes take the Kanji conversion whatever host says, and other
    // bytes go through EBCDIC when host is set. No text goes through both.
    const bool kanji = text_kanji_font(s->params.font_name);
    if (kanji)
        util_kanji_host_to_pc(bytes, n);
    else if (host)
        util_ebcdic_ascii(bytes, n, 0);
    // At least one cell is asked for, so that a null pointer means lack of memory and not an empty
    // sub-text.
    int32_t *codes = static_cast<int32_t *>(calloc(size_t(n > 0 ? n : 1), sizeof(int32_t)));
    if (!codes || !s->string) {
        free(codes);
        return false;
    }
    util_map_text_chars(6, bytes, n, -1, s->params.font_name, codes);
    // The sub-text owns its character array: the one it had is released, and codes passes to it
    // and must not be freed here afterwards.
    free(s->string->gco_chars);
    s->string->gco_chars = codes;
    // The advance is the byte count times the character width, halved for Kanji, where a character
    // takes two bytes. Four bytes at width 3 advance 12, or 6 in a Kanji font.
    s->string->nchars = n;
    *advance = n * sub.size[1] / (kanji ? 2.0 : 1.0);
    if (text_debug_at(4))
        progress_debug("Debug: using text font icset %d %s\n", sub.icset, s->params.font_name);
    return true;
}

// Sets the fields that do not depend on the text read. Angle, justification and frame are filled
// in later by cat_text_v3_block.
void fixed_fields(Gco_char_block2 *b)
{
    b->text_type = 0;
    b->params.horiz_just = 'l';
    b->params.direction = 'l';
    b->params.proportional = 'n';
    b->params.mirror = 'n';
    // The matrix holds no turn; the text's direction is carried by params.base_angle.
    const double identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    memcpy(b->orient, identity, sizeof identity);
    b->orientation_relative_to = 1;
    b->text_orientation = 3;
}

// The rectangle round the text: its longest line, its lines' height.
dim2_frame *text_frame(double length, double height, int colour)
{
    dim2_frame *f = static_cast<dim2_frame *>(calloc(1, sizeof(dim2_frame)));
    if (!f)
        return nullptr;
    f->type = 0;
    f->length = length;
    f->height = height;
    f->end_size = 0.0;
    f->colour = colour;
    f->int_colour = 0;
    f->line_font = 0;  // the CATIA solid texture
    f->line_density = 0;
    f->line_width = 0.2 / text_units();
    return f;
}

// Packs two plane points into the six coordinates the graphics call takes, the last two unused and
// zero. The result is the new line's index in the record, which add_leader treats as a failure
// when negative.
int add_leader_line(dimension2 *record, int colour, const double *a, const double *b)
{
    const double p[6] = {a[0], a[1], b[0], b[1], 0, 0};
    return dr_cat_dim_grapics(2, 0.2, colour, 1, 1, p, &record->ngraphics, &record->graphics);
}

// The symbol at the leader's last point, on its last line g from `from`.
void add_note_terminator(dimension2 *record, int isymb, int g, const double *from, const double *tip, int colour)
{
    dim2_term_symbol *s = static_cast<dim2_term_symbol *>(calloc(1, sizeof(dim2_term_symbol)));
    if (!s)
        return;
    // Codes beyond the three known ones draw no symbol.
    s->type = isymb == 1 ? 1 : isymb == 2 ? 4 : 0;
    s->sub_type = isymb == 1 ? 1 : isymb == 2 ? 2 : 0;
    s->location = 1;
    s->visible = 'y';
    s->length = 3 / text_units();
    s->diam = 2 / text_units();
    // The symbol points back along the leader. A last line from (0, 0) to (10, 0) gives 180, one
    // to (0, 10) gives 270.
    s->angle = 180 + std::atan2(tip[1] - from[1], tip[0] - from[0]) * 180 / QX_PI;
    s->symbol_in = 0;
    s->colour = colour;
    s->line_font = 1;
    s->line_width = 0.2;
    s->position = {tip[0], tip[1]};
    // The symbol count tells whether the record took the symbol. If it has not grown, the symbol
    // still belongs to this function and is freed.
    const int before = record->nsymbols;
    add_dim_graphic_item(record, s, g);
    if (record->nsymbols == before)
        free(s);
}

// One leader from the anchor through its points; the symbol at its end.
void add_leader(dimension2 *record, int isymb, int colour, const double *anchor, const double *points, int n,
                const char *label)
{
    const double *from = anchor;
    // Index of the last line really made; -1 while there is none, and then no terminator is added.
    int g = -1;
    for (int i = 0; i < n; ++i) {
        const double *to = points + 2 * i;
        if (text_debug_at(20))
            progress_continue("                : %s end %f %f\n", label, to[0], to[1]);
        // A line that fails does not end the leader: the next is still tried, and g keeps the last
        // good index for the terminator.
        const int made = add_leader_line(record, colour, from, to);
        if (made >= 0)
            g = made;
        if (i + 1 < n)
            from = to;
    }
    // The terminator's direction is that of the last stretch. With three points it runs from the
    // second to the third; with a single point it starts at the anchor.
    if (n > 0 && g >= 0)
        add_note_terminator(record, isymb, g, n > 1 ? points + 2 * (n - 2) : anchor, points + 2 * (n - 1), colour);
}
}  // namespace

// Examples: 359.5 gives 0, 370 gives 10, -30 gives 330, 120 gives 300, 200 gives 20.
double cat_text_v3_angle(double a)
{
    if (std::fabs(360 - a) < 1)
        a = 0;
    // One turn at most is taken off or added, so the angle is expected between -360 and 720.
    if (a > 360)
        a -= 360;
    else if (a < 0)
        a += 360;
    // Exactly 90 stays as it is, and 180 is left to the next test. What this step yields lies
    // above 270, so the next test does not turn it back.
    if (a > 90 && a < 180)
        a += 180;
    if (a >= 180 && a < 270)
        a -= 180;
    return a;
}

// Lays the sub-texts out in the order given and returns a block the caller owns. On a failure the
// partly built block is freed with all it holds.
Gco_char_block2 *cat_text_v3_block(const char fonts[16], const cat_text_general &g, const cat_sub_text *subs, int count,
                                   double view_angle, int colour, int host)
{
    Gco_char_block2 *b = create_dim2_text(0);
    if (!b)
        return nullptr;
    fixed_fields(b);
    const int n = count > 0 ? count : 0;
    dim2_subtext **list = static_cast<dim2_subtext **>(calloc(size_t(n > 0 ? n : 1), sizeof(dim2_subtext *)));
    if (!list) {
        free_dim2_text(&b);
        return nullptr;
    }
    free(b->stxt);
    b->stxt = list;
    // The count grows with the list, so freeing the block midway meets filled slots only.
    b->nstxt = 0;
    int line = -1, previous = -1;
    double dx = 0, dy = 0, longest = 0, run = 0, height = 0;
    // A view-relative text runs at its angle less the view's: its lines
    // step across and its sub-texts along that direction, so that the
    // view's turn on the sheet leaves them one below the other.
    const double turn = g.istand == 1 ? view_angle * QX_PI / 180 : 0;
    for (int l = 0; l < n; ++l) {
        const cat_sub_text &sub = subs[l];
        dim2_subtext *s = create_dim2_subtext(0);
        if (!s) {
            free_dim2_text(&b);
            return nullptr;
        }
        // Entered in the list before it is filled, so that a failed fill frees it along with the
        // block.
        b->stxt[b->nstxt++] = s;
        const double a = cat_text_v3_angle(sub.ang) * QX_PI / 180;
        if (l == 0)
            b->params.base_angle = a;
        const double h = sub.size[0];
        // The gap between lines becomes a factor of the character height: height 4 with a gap of 2
        // gives 1.5. A zero height takes 1 and avoids the division.
        const double spacing = h != 0 ? 1 + g.xlinsp / h : 1;
        const double along = a - turn;
        if (sub.numlin != previous) {
            line += l == 0 ? 1 : std::abs(sub.numlin - previous);
            const double d = spacing * line * h;
            dx = d * std::sin(along);
            dy = -d * std::cos(along);
            run = 0;
        }
        previous = sub.numlin;
        // The offset is added to the sub-text's own first point; dx and dy hold the line step plus
        // the advance of earlier sub-texts on that line.
        s->origin.x = sub.pt1[0] + dx;
        s->origin.y = sub.pt1[1] + dy;
        if (l == 0) {
            b->origin[0] = s->origin.x;
            b->origin[1] = s->origin.y;
            b->origin[2] = 0;
        }
        double w = 0;
        if (!fill_sub_text(s, sub, fonts, spacing, colour, host, &w)) {
            free_dim2_text(&b);
            return nullptr;
        }
        // Moves the start of the next sub-text on this line past this one; a new line number sets
        // dx and dy afresh.
        dx += w * std::cos(along);
        dy += w * std::sin(along);
        run += w;
        longest = run > longest ? run : longest;
        height = spacing * line * h + h > height ? spacing * line * h + h : height;
    }
    // Skipped line numbers count as lines too; without sub-texts this is 0.
    b->nlines = line + 1;
    b->params.justification = horizontal(g.iusth);
    b->params.vjustification = vertical(g.iustv);
    // The sub-texts were placed with the view's turn taken off, and the stored angle has to match
    // them.
    if (g.istand == 1)
        b->params.base_angle -= view_angle * QX_PI / 180;
    // A missing frame is not fatal: the text is still returned, without its box.
    if (g.iboxed == 1) {
        b->frame = text_frame(longest, height, colour);
        if (!b->frame)
            progress_warning("Warning: unable to malloc frame structure\n");
    }
    return b;
}

// Reads the model's fonts, the text's general data and its sub-texts, then builds one block and
// hands it to the record. The count argument serves the trace alone.
int dr_cat_text(int model, int jent, int layer, int usage, double view_angle, int back_plane, int colour, int *count,
                gco_data **, dimension2 *record)
{
    const int mnum = model;
    if (text_debug_at(25))
        progress_debug("Debug: in dr_cat_text mnum %d,jent %d, layer %d, usage %d, ingco %d,bpln %d\n", model, jent,
                       layer, usage, *count, back_plane);
    char fonts[16];
    memset(fonts, 0, sizeof fonts);
    int ivisu = 0, ier = 0;
    double symang = 0, symlen = 0;
    if (text_debug_at(4))
        progress_debug("Debug: calling cinrgc - mnum %d\n", model);
    cinrgc(&mnum, fonts, &ivisu, &symang, &symlen, &ier);
    if (ier != 0)
        memset(fonts, 0, sizeof fonts);  // no model fonts: the names stay empty
    if (translator_options.debug_level > 2)
        progress_debug("Debug: cinrgc - mnum %d ivisu %d symang %f symlen %f\n", model, ivisu, symang, symlen);
    if (text_debug_at(4)) {
        for (int k = 0; k < 4; ++k) {
            // The names in fonts have no terminator, so each is copied with a zero for printing.
            char name[5] = {fonts[4 * k], fonts[4 * k + 1], fonts[4 * k + 2], fonts[4 * k + 3], 0};
            progress_debug("Debug: font name %d is %s\n", k + 1, name);
        }
        progress_debug("Debug: calling cirdtg - mnum %d\n", model);
    }
    cat_text_general g = {};
    ier = 0;
    cirdtg(&mnum, &jent, &g.ityptx, &g.iboxed, &g.nstext, &g.ipar, g.pt, &g.ang, &g.istand, &g.xlinsp, &g.iustv,
           &g.iusth, &ier);
    if (text_debug_at(4)) {
        progress_debug(
            "Debug: cirdtg - mnum %d jent %d ityptx %d iboxed %d nstext %d ipar %d pt %f %f ang %f istand "
            "%d xlinsp %f iustv %d iusth %d\n",
            model, jent, g.ityptx, g.iboxed, g.nstext, g.ipar, g.pt[0], g.pt[1], g.ang, g.istand, g.xlinsp, g.iustv,
            g.iusth);
        progress_debug("Debug: returned nstext %d\n", g.nstext);
    }
    std::vector<cat_sub_text> subs(size_t(g.nstext > 0 ? g.nstext : 0));
    // The element routine numbers sub-texts from 1, the vector from 0.
    for (int l = 1; l <= g.nstext; ++l) {
        cat_sub_text &s = subs[size_t(l - 1)];
        s = cat_sub_text{};
        ier = 0;
        cirdts(&mnum, &jent, &l, &s.numlin, &s.nbchar, s.bytes, s.pt1, &s.ang, &s.icset, s.size, &s.cspa, &s.slant,
               &ier);
        if (ier != 0)
            s.nbchar = 0;  // what the routine left is used as it stands; no characters
        if (text_debug_at(4)) {
            progress_debug(
                "Debug: cirdts - mnum %d jent %d, l %d, numlin %d, nbchar %d, ltext[0] %c, pt1 %f %f, ang "
                "%f, icset1 %d, size[] %f,%f, cspa1 %f, slant %f\n",
                model, jent, l, s.numlin, s.nbchar, s.nbchar > 0 ? s.bytes[0] : ' ', s.pt1[0], s.pt1[1], s.ang, s.icset,
                s.size[0], s.size[1], s.cspa, s.slant);
            progress_debug("Debug: cirdts returned nbchar %d\n", s.nbchar);
        }
    }
    Gco_char_block2 *b =
        cat_text_v3_block(fonts, g, subs.data(), int(subs.size()), view_angle, colour, translator_options.mvs == 1);
    if (!b) {
        progress_warning("Warning: mallocing memory for text\n");
        return -1;
    }
    // Once appended, the block belongs to the record; until then a failure must free it here.
    if (!cat_append_text_block(record, b)) {
        free_dim2_text(&b);
        progress_warning("Warning: mallocing memory for text\n");
        return -1;
    }
    // Later blocks leave the angle alone. It is stored in degrees, while the block keeps radians.
    if (record->ntext == 1)
        record->dim_angle = b->params.base_angle * 180 / QX_PI;
    return 0;
}

int dr_cat_note(int model, int jent, int layer, int usage, double view_angle, double view_scale, int back_plane,
                int colour, int *count, gco_data **entries, dimension2 *record)
{
    if (text_debug_at(20))
        progress_debug("Debug: in dr_cat_note \n");
    // The text goes in first, and if it fails no leader is read.
    const int status = dr_cat_text(model, jent, layer, usage, view_angle, back_plane, colour, count, entries, record);
    if (status != 0)
        return status;
    const int mnum = model;
    int isymb = 0, naleft = 0, naright = 0, ier = 0;
    // The first cell of left carries the view scale into the geometry call and the left anchor's x
    // out of it, which is why it is set again before the second call.
    double left[2] = {view_scale, 0}, right[2] = {0, 0};
    std::vector<double> points;
    std::vector<int> parents;
    // Asked first with no room, which gives the leader counts.
    get_note_geometry_catia(&mnum, &jent, &isymb, left, right, &naleft, &naright, nullptr, nullptr, 0, &ier);
    if (ier == CAT_ELEMENT_NO_MEMORY && naleft >= 0 && naright >= 0) {
        const int leaders = naleft + naright;
        // Two coordinates for each leader point, those of the left side first.
        points.assign(size_t(2 * leaders), 0.0);
        parents.assign(size_t(leaders), 0);
        left[0] = view_scale;
        left[1] = 0;
        ier = 0;
        get_note_geometry_catia(&mnum, &jent, &isymb, left, right, &naleft, &naright, points.data(), parents.data(),
                                leaders, &ier);
    }
    // The text is already in the record at this point and stays there when the code is returned.
    if (ier != 0) {
        progress_error("Error: %d reading note geometry \n", ier);
        return ier;
    }
    if (naleft + naright <= 0)
        return 0;
    if (text_debug_at(20)) {
        progress_continue("Debug: note geom : isymb %d, naleft %d, naright %d\n", isymb, naleft, naright);
        progress_continue("                : ptleft  %f %f\n", left[0], left[1]);
        progress_continue("                : ptright %f %f\n", right[0], right[1]);
    }
    // This line joins the two anchors; the leaders then start from its ends.
    add_leader_line(record, colour, left, right);
    add_leader(record, isymb, colour, left, points.data(), naleft, "left");
    // The right side's points follow the left's: with two on the left they start at cell 4.
    add_leader(record, isymb, colour, right, points.data() + 2 * naleft, naright, "right");
    return 0;
}
