// The texts CATIA V4 placed around a dimension value attached to the NX
// dimension as appended text at its four sites (before, after, above,
// below), each site of up to ten lines.
#ifndef QX_NX_WRITE_DIMENSIONS_APPENDED_TEXTS_H
#define QX_NX_WRITE_DIMENSIONS_APPENDED_TEXTS_H

#include "nx_write/dimensions/text_controls.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_drf.h"

struct dimension2;
struct dim2_subtext;
struct Gco_char_block2;

const int APPENDED_SITE_ROWS = 10;

// The sites of NX appended text, by location.
enum { APP_SITE_BEFORE = 0, APP_SITE_AFTER = 1, APP_SITE_ABOVE = 2, APP_SITE_BELOW = 3, APP_SITES = 4 };

// The site of a text type (prefix, before and dual before: before; suffix,
// after, dual after: after; above, dual above; below, dual below), or -1.
// Upper and lower limits count as after when `with_limits` is set.
int appended_site_of(int type, bool with_limits);
// The appended-text lettering of a sub-text into the preference reals:
// MPR[41] size, MPR[42] aspect ratio (from a text with a height), MPR[43]
// gap factor (the character spacing / 1.333), MPR[44] line spacing (the
// text's / 1.5, or / the value of `factor_variable` for the customer
// processing).
void app_text_lettering_into(double mpr[UF_DRF_MPR_COUNT], const dim2_subtext *sub, const char *factor_variable);
// The dimension's appended-text lettering from a sub-text: size, aspect
// ratio, gap factor (the character spacing / 1.333) and line spacing (the
// text's / 1.5). NX failures are reported and the dimension keeps its own.
void set_app_text_lettering_ug(tag_t dimension, const dim2_subtext *sub);
// The lettering from the first block of the record that goes to a site
// (limits included) and has a sub-text.
void set_first_app_lettering_ug(tag_t dimension, const dimension2 *record);
// Hands the sites that received text (order[site] their place, -1 none;
// lines[site] their lines, at most APPENDED_SITE_ROWS) to NX, `count` of
// them. NX failures are reported.
void send_appended_sites_ug(tag_t dimension, char (*rows)[APPENDED_SITE_ROWS][TEXT_ROW_BUFSIZE],
                            const int lines[APP_SITES], const int order[APP_SITES], int count);

// Regroups the record's texts by place (regroup_appended_texts), sets the
// dimension's appended-text lettering from its first appended text, writes
// the texts of each site into its rows and hands the sites to NX in the
// order they first receive text. Returns 0; NX failures are reported and
// the dimension may then lack its appended text.
int set_appended_text_ug(tag_t dimension, dimension2 *record);

// Writes one text block into a site's rows from row *row on (at most
// `nrows`), starting a row where the text's position starts a line; *row
// ends one past the last row written. Returns 0.
int build_app_text_rows_ug(char axis, int *row, int nrows, const Gco_char_block2 *block,
                           char (*rows)[TEXT_ROW_BUFSIZE]);

// Closes what is pending in row `row`: ">" after an upper or lower text
// (both cleared), then "<+><&90>" when a frame is open (cleared).
void close_app_text_groups(bool *frame_open, bool *upper, bool *lower, char (*rows)[TEXT_ROW_BUFSIZE], int nrows,
                           int row);

#endif
