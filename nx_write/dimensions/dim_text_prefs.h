// NX drafting preferences for the next created annotation, from a DIMENSION2
// record: the lettering of each text kind, arrows, extension lines, leader
// side, tolerance style and values, units, precision, text orientation and
// justification, line fonts, densities and colours. The preferences stay
// set: every annotation created next takes them.
#ifndef QX_NX_WRITE_DIMENSIONS_DIM_TEXT_PREFS_H
#define QX_NX_WRITE_DIMENSIONS_DIM_TEXT_PREFS_H

struct Gco_char_block2;
struct dimension2;
struct gco_data;

// The zero-based MPI and MPR indexes of the first entries of each text kind.
enum {
    DIM_TEXT_MPI = 78,
    DIM_TEXT_MPR = 32,
    TOL_TEXT_MPI = 81,
    TOL_TEXT_MPR = 36,
    APP_TEXT_MPI = 84,
    APP_TEXT_MPR = 40,
    AID_TEXT_MPI = 87,
    AID_TEXT_MPR = 44
};

// Element `index` of the integer preferences gets the NX line font of a GCO
// line font, the next element its density.
void set_line_style_prefs_ug(int *mpi, int index, int line_font, int line_density, double line_width);

// The lettering of one text kind (its MPI and MPR indexes) from the block's
// first sub-text (with krw, the first of a usable aspect). 0; -99 when
// with krw no sub-text had the minimum aspect (the preferences are still
// set); -1 when NX failed or the block has no sub-text. A null block: 0.
int set_dim_text_prefs_ug(const Gco_char_block2 *block, int mpi_index, int mpr_index, int unused, int tolerance_type);

// Every preference the record gives for the next NX dimension. `value`
// selects the tolerance values (-1: none); `arc_id` the arc of a radius
// dimension (-1 or 0: none); `site` the appended text site (0 none, 1 to
// 6); `record` replaces the entry's own record when given. 0 or -1.
int set_dim_prefs_ug(gco_data *entries, int unused, int id, int value, int arc_id, int site, dimension2 *record);

// The environment factors are read once per run; this reads them again.
void reload_dim_text_env_ug(void);

#endif
