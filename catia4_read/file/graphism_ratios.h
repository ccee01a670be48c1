// The graphism of a CATIA V4 text by name, as the writers of drafting texts
// choose it: its number, type and the three size ratios from the font map,
// and the list of font ids used so far in the run.
#ifndef QX_CATIA4_READ_GRAPHISM_RATIOS_H
#define QX_CATIA4_READ_GRAPHISM_RATIOS_H

// The number of the last font map entry of the name (a whole "CHR_DSUS"),
// stopping early at one whose id is also font_id, with its style as the type
// and its ratios; 1 with type 1 and ratios 1.0 when no entry has the name.
// Loads the font map on first use and records font_id among the fonts used.
int get_graphism_font_ratios(const char *name, int font_id, int *type, double *ratio1, double *ratio2, double *ratio3);
// The font ids recorded so far, in the order first used.
int used_graphism_font_count(void);
int used_graphism_font_at(int position);

#endif
