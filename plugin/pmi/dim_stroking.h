// The stroking pass of the stroke engine: the fonts a store's dimensions
// need, chosen and loaded once per pass, and every model dimension turned
// into a rendered record (sub_type 99) whose texts, frames and symbols are
// line graphics; general dimensions with their framed texts fitted to the
// frame boxes the reader recorded, surface finishes drawn with their
// symbols and tolerance texts.
#ifndef QX_PLUGIN_PMI_DIM_STROKING_H
#define QX_PLUGIN_PMI_DIM_STROKING_H

#include <cstdint>

struct dimension2;
struct gco_block;
struct gco_data;
struct stroke_font_file_table;
struct stroke_font_record;

// ---- the driver and the entry -------------------------------------------

// 1 for a record that is rendered already (sub_type 99 or -2, dim_type 23 or
// 24), else 0.
int is_dim2_rendered(const dimension2 *dim2);
// The value texts of every model roughness symbol not rendered yet written
// from its tolerance. 0.
int prepare_sfinish_texts(gco_block *store);
// Loads the fonts and strokes every eligible model dimension of the store:
// 0, or -1 when the stroke data of some font could not be loaded (the
// dimensions are stroked all the same; texts of that font draw nothing).
int stroke_dim2_entities(gco_block *store);
// The stroking pass: 1 when it ran (the store had a model dimension), 0
// when it did nothing. Every font table is emptied at its end.
int stroke_gco_block(gco_block *store);
// Empties the font file table and the font records (and their counts). 0.
int free_stroked_fonts(stroke_font_file_table *files, stroke_font_record **fonts, int32_t *nfonts);

// ---- fonts ------------------------------------------------------------------

// A new copy (the caller frees it) of the font mapping file to use:
// QX_MAP_FONT_STROKED_FILE when it names a file, else
// QX_INST/data/stroked_data/font_map.txt (without QX_INST font_map.txt in
// the temporary directory). 0, or -1 with *path null when none exists.
int get_stroked_font_map_file(char **path);
// Fills the run-wide font tables for the store's model dimensions: the
// mapping named by the option state (or the four language fonts without
// one), the font file table and the strokes of the characters the texts
// use, with the white square. The number of fonts whose stroke data could
// not be loaded (0 when all were).
int load_stroke_char_data(gco_block *store);

// ---- general dimensions ---------------------------------------------------------

// Strokes entry id (a DIMENSION2) into its rendered record, framed texts
// fitted to their frame boxes: 0, or -1 for another entity (unchanged).
int stroke_dim2_general(gco_data *entries, int id);
// The last step of both strokers: the graphics and symbols of a record
// stroked turned to its base angle turned back by -angle (radians) when
// `rotated`, and every text and sub-text origin set to (0, 0).
void finish_stroked_dim2(dimension2 *stroked, bool rotated, double angle);
// Adds dx to the x origin of every absolute sub-text of text t; nothing for
// a text index outside the record.
void shift_text_subtexts_x(dimension2 *dim2, int t, double dx);
// Adds dy to the y origin of every absolute sub-text: of text t when n > 0,
// else of every text.
void shift_text_subtexts_y(dimension2 *dim2, int n, int t, double dy);
// Gives to a copy of each datum of from when it has none. 0.
int copy_dim2_datums(const dimension2 *from, dimension2 *to);

// ---- surface finishes -----------------------------------------------------------

// The symbol kind of a roughness record's sub_type (11 .. 33 and 1 .. 3 as
// tens digit 0 .. 3 and units digit 1 .. 3): 0 to 11, else -1.
int sfinish_kind_from_sub_type(const dimension2 *dim2);
// Writes the value and tolerance of a closed-mark symbol into its texts as
// its tolerance type asks: 1 when handled or nothing is needed, -1 for a
// record that is no roughness symbol or an invalid tolerance type.
int set_sfinish_tolerance_text(dimension2 *dim2);
// Strokes entry id (a roughness DIMENSION2) into its rendered record with
// its symbol's polylines: 0, or -1 with the entry unchanged.
int stroke_dim2_sfinish(gco_data *entries, int id);
// Places the symbol's sub-texts (slots 0 to 8 of the first text) around it
// and strokes each into stroked. 0.
int stroke_sfinish_texts(dimension2 *dim2, struct attributes *attrs, dimension2 *stroked);

#endif
