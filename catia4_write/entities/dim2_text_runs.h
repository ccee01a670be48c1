// Graphism runs of dimension texts: the characters of a subtext cut into
// the longest stretches that one CATIA V4 graphism (character set) shows,
// each with its CATIA character codes, its graphism name and its width.
// Shared by the drafting text writer and the texts of 2D symbols.
#ifndef QX_CATIA4_WRITE_ENTITIES_DIM2_TEXT_RUNS_H
#define QX_CATIA4_WRITE_ENTITIES_DIM2_TEXT_RUNS_H

#include "catia4_write/elements/annotation_elements.h"

#include <cstdint>

// The graphisms of one system in table order, as get_graphism_names gives
// them.
struct cat_graphism_list {
    int count;
    int *numbers;
    char **names;
};
// 0, or -1 when the table is not set up or the lists cannot be held.
int get_cat_graphism_list(int system, cat_graphism_list *list);
void free_cat_graphism_list(cat_graphism_list *list);

struct dim2_text_run {
    int start;   // index of the run's first character
    int next;    // index after the last character taken
    int length;  // codes in chars, 1 to 132
    char chars[CAT_ANN_MAX_CHARS + 1];
    char graphism[24];  // "CHR_DSUS", "NLS_ISO1", "CHR_KANJ" ...
    double width;       // the advance of its characters
};

// The run's graphism name of a table name: "CHR_" before a name that
// begins with D or K, else "NLS_". out: room for 24.
void cat_graphism_run_name(const char *table_name, char *out);

// Cuts the run that starts at start from nchars store characters. A
// character that no graphism shows becomes a blank in chars (the caller's
// own copy) with a warning. w and cs: character width and spacing. Kanji
// characters are taken whole as bytes, followed by two blanks.
void cut_dim2_text_run(const cat_write_state *ws, int32_t *chars, int nchars, int start, int kanji, double w, double cs,
                       const cat_graphism_list *graphisms, dim2_text_run *run);

// The pen that places the runs of one text block: where the next run
// goes, the start of its line, the block's directions along and across the
// text, and the line of the last run.
struct dim2_text_pen {
    double at[2], line_start[2], dir[2], up[2];
    bool first;
    int prev_nline;
};
void start_dim2_text_pen(const double origin[3], double angle, dim2_text_pen *pen);
// p += by v.
void move_dim2_point(double p[2], const double v[2], double by);
// The line pitch of a run of height h and line spacing ls; a framed run's
// pitch leaves room for the frame, and its height in the wide graphisms
// is scaled by *height_factor (1 otherwise).
double dim2_run_pitch(double h, double ls, int framed, const char *graphism, double *height_factor);
// Where a run of a relative subtext on line nline goes: the first text of
// the block stands (nlines - 1) pitches above the origin, a later line one
// pitch below the one before, a run on the same line where the last ended.
void place_dim2_relative_run(dim2_text_pen *pen, int nlines, int nline, double p, double o[2]);
// The corners of the frame around a run at o of width W and pitch p (gw,
// gh: the character and line gaps), and the ends of its score line at the
// given fraction of the pitch.
void dim2_frame_corners(const dim2_text_pen *pen, const double o[2], double gw, double gh, double W, double p,
                        double q[4][2]);
void dim2_score_ends(const dim2_text_pen *pen, const double o[2], double gw, double gh, double W, double lift,
                     double a[2], double b[2]);

#endif
