// Graphism runs of dimension texts.
#include "catia4_write/entities/dim2_text_runs.h"

#include "catia4_write/entities/char_mapping.h"
#include "frame/log/run_log.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Cuts the characters of a subtext into runs that one graphism shows and works out where runs,
// frames and score lines go. A caller fetches the graphism list once, cuts run after run by
// passing each run's next as the following start, and frees the list at the end. For each text
// block it starts a pen, which carries the position from run to run. The geometry functions
// compute points from the pen and create no elements themselves. The caller has to move the pen by
// the run's width and clear its first mark after a run is written.
int get_cat_graphism_list(int system, cat_graphism_list *list)
{
    list->count = get_graphism_names(system, &list->numbers, &list->names);
    // A table with entries but without one of its arrays counts as failed. The list is then
    // released and zeroed here, so the caller has nothing to free after -1.
    if (list->count < 0 || (list->count > 0 && (!list->numbers || !list->names))) {
        free_cat_graphism_list(list);
        return -1;
    }
    return 0;
}

void free_cat_graphism_list(cat_graphism_list *list)
{
    // The zeroed list left at the end makes a second call harmless.
    if (list->names)
        for (int i = 0; i < list->count; ++i)
            free(list->names[i]);
    free(list->names);
    free(list->numbers);
    *list = cat_graphism_list{0, nullptr, nullptr};
}

void cat_graphism_run_name(const char *table_name, char *out)
{
    const bool chr = table_name[0] == 'D' || table_name[0] == 'K';
    // At most 16 characters of the table name are taken: with the four of the prefix and the
    // closing zero that is 21, within the 24 of the buffer.
    snprintf(out, 24, "%s%.16s", chr ? "CHR_" : "NLS_", table_name);
}

namespace {
// The Greek letters of these graphisms stand on the CATIA codes 98 to 122
// and are wider than the other characters.
bool wide_letter(const char *table_name, int code)
{
    return code >= 98 && code <= 122 &&
           (strcmp(table_name, "DSFT") == 0 || strcmp(table_name, "DSIS") == 0 || strcmp(table_name, "DSES") == 0);
}

bool maps(const char *name, int32_t ch, int *code)
{
    return map_gco_char_catia(6, code, 0, name, ch) == 0;
}

bool any_maps(const cat_graphism_list *g, int32_t ch)
{
    int code = 0;
    for (int k = 0; k < g->count; ++k)
        if (maps(g->names[k], ch, &code))
            return true;
    return false;
}

void start_run(dim2_text_run *run, int start)
{
    // Until characters are taken next equals start. The zeroed buffer is one longer than the
    // longest run, so the codes stay zero-terminated.
    run->start = run->next = start;
    run->length = 0;
    run->width = 0.0;
    run->graphism[0] = '\0';
    memset(run->chars, 0, sizeof run->chars);
}

// Maps from the run's start in graphism k for as long as it shows the
// characters: the number taken (0 when it does not show the first).
int map_in_graphism(int32_t *chars, int nchars, const cat_graphism_list *g, int k, double advance, dim2_text_run *run)
{
    const char *name = g->names[k];
    int i = run->start;
    while (i < nchars && run->length < CAT_ANN_MAX_CHARS) {
        int code = 0;
        if (!maps(name, chars[i], &code)) {
            // Stopping at the first character returns 0 and lets the caller try the next graphism.
            // Stopping later leaves a character that another graphism shows to the next run: from
            // start 5 with 5 to 7 shown and 8 found elsewhere, 3 is returned and the next run
            // starts at 8.
            if (i == run->start || any_maps(g, chars[i]))
                break;
            // No graphism shows it: a blank stands in its place.
            progress_warning("Warning character %d cannot be shown in a CATIA text - written as a blank\n",
                             int(chars[i]));
            // The blank is stored in chars itself, so a run that starts again at this place meets
            // an ordinary blank and not the unknown character.
            chars[i] = 32;
            // Where this graphism has no blank either, the run ends here
            // and the blank starts the next one.
            if (!maps(name, chars[i], &code))
                break;
        }
        run->chars[run->length++] = static_cast<char>(code);
        // With width 3 and spacing 1.2 the advance is 3.6, and a wide letter takes 4.5.
        run->width += wide_letter(name, code) ? 1.25 * advance : advance;
        ++i;
    }
    return i - run->start;
}
}  // namespace

void cut_dim2_text_run(const cat_write_state *ws, int32_t *chars, int nchars, int start, int kanji, double w, double cs,
                       const cat_graphism_list *graphisms, dim2_text_run *run)
{
    start_run(run, start);
    const double advance = w * cs;
    if (kanji) {
        // Stopping two short of the limit keeps room for the two blanks. The system's graphism
        // list is not consulted for Kanji.
        for (int i = start; i < nchars && run->length < CAT_ANN_MAX_CHARS - 2; ++i)
            run->chars[run->length++] = static_cast<char>(chars[i] & 0xFF);
        run->chars[run->length++] = ' ';
        run->chars[run->length++] = ' ';
        run->next = nchars;
        strcpy(run->graphism, "CHR_KANJ");
        return;
    }
    // An empty subtext gives one blank of width 0. chars is not read here, so it may be null when
    // nchars is 0.
    if (start >= nchars) {
        run->chars[run->length++] = ' ';
        cat_graphism_run_name(graphisms->count > 0 ? graphisms->names[0] : "DSUS", run->graphism);
        return;
    }
    // The first graphism in table order that shows the first character wins, without comparing how
    // far later ones would reach. An attempt that takes nothing has stored nothing, so the run
    // needs no reset between attempts.
    for (int k = 0; k < graphisms->count; ++k) {
        const int taken = map_in_graphism(chars, nchars, graphisms, k, advance, run);
        if (taken > 0) {
            run->next = start + taken;
            cat_graphism_run_name(graphisms->names[k], run->graphism);
            return;
        }
    }
    // No graphism shows the first character: the rest of the subtext in
    // the DSUS codes where it has them, '*' elsewhere.
    if (ws->opts.debug_level == 20)
        progress_debug("Warning unable to map text\n");
    int i = start;
    for (; i < nchars && run->length < CAT_ANN_MAX_CHARS; ++i) {
        int code = 0;
        run->chars[run->length++] = maps("DSUS", chars[i], &code) ? static_cast<char>(code) : '*';
    }
    run->width = run->length * advance;
    run->next = i;
    strcpy(run->graphism, "CHR_DSFT");
}

void start_dim2_text_pen(const double origin[3], double angle, dim2_text_pen *pen)
{
    pen->at[0] = pen->line_start[0] = origin[0];
    pen->at[1] = pen->line_start[1] = origin[1];
    pen->dir[0] = std::cos(angle);
    pen->dir[1] = std::sin(angle);
    // up is dir turned a quarter counterclockwise: at angle 0 dir is (1, 0) and up is (0, 1).
    pen->up[0] = -pen->dir[1];
    pen->up[1] = pen->dir[0];
    pen->first = true;
    pen->prev_nline = 0;
}

void move_dim2_point(double p[2], const double v[2], double by)
{
    p[0] += by * v[0];
    p[1] += by * v[1];
}

double dim2_run_pitch(double h, double ls, int framed, const char *graphism, double *height_factor)
{
    *height_factor = 1.0;
    if (!framed)
        return h * ls;
    if (!strcmp(graphism, "CHR_DSFT") || !strcmp(graphism, "CHR_DSIS") || !strcmp(graphism, "CHR_DSES"))
        *height_factor = 0.75;
    // A frame widens the gap between lines by half and leaves the character height alone: height
    // 10 at spacing 1.4 gives a pitch of 14 without a frame and 16 with one.
    return h * (1.0 + 1.5 * (ls - 1.0));
}

void place_dim2_relative_run(dim2_text_pen *pen, int nlines, int nline, double p, double o[2])
{
    // The line a run begins is the line the later runs test against.
    if (pen->first) {
        // With three lines at pitch 14 the first text is raised by 28, so that the last line comes
        // to stand on the origin. first is not cleared here; the caller does that once the run is
        // written, or the lift would be applied again.
        move_dim2_point(pen->at, pen->up, (nlines - 1) * p);
        memcpy(pen->line_start, pen->at, sizeof pen->at);
        pen->prev_nline = nline;
    } else if (nline > pen->prev_nline) {
        // The step starts from line_start and not from at, which has moved along the text with the
        // runs already written.
        move_dim2_point(pen->line_start, pen->up, -p);
        memcpy(pen->at, pen->line_start, sizeof pen->at);
        pen->prev_nline = nline;
    }
    o[0] = pen->at[0];
    o[1] = pen->at[1];
}

void dim2_frame_corners(const dim2_text_pen *pen, const double o[2], double gw, double gh, double W, double p,
                        double q[4][2])
{
    for (int k = 0; k < 2; ++k) {
        // The corners go round from lower left to lower right, upper right and upper left, so
        // neighbours in the array are sides of the frame. For height 10 and spacing 1.4 the frame
        // reaches from 4 below the baseline to 12 above it.
        q[0][k] = o[k] - gw * pen->dir[k] - gh * pen->up[k];
        q[1][k] = q[0][k] + W * pen->dir[k];
        q[2][k] = q[1][k] + p * pen->up[k];
        q[3][k] = q[0][k] + p * pen->up[k];
    }
}

void dim2_score_ends(const dim2_text_pen *pen, const double o[2], double gw, double gh, double W, double lift,
                     double a[2], double b[2])
{
    for (int k = 0; k < 2; ++k) {
        a[k] = o[k] - gw / 2 * pen->dir[k] - gh / 2 * pen->up[k] + lift * pen->up[k];
        b[k] = a[k] + W * pen->dir[k];
    }
}
