// CATIA V4 annotations (element type 98) into DIMENSION2 entries: the
// reader of one annotation or chain, its appearance, its texts, its drawn
// components (lines cut by masks, terminator symbols, free geometry,
// frames), and the move of a finished dimension from its view into the
// drawing. The pieces come from the decoding table of dim_decode.h.
#ifndef QX_CATIA4_READ_DRAFTING_DIM_V4_H
#define QX_CATIA4_READ_DRAFTING_DIM_V4_H
struct gco_data;
struct dimension2;
struct dim2_frame;
struct Gco_char_block2;
struct dim_component;

// dim_type and sub_type of an annotation type and sub-kind (types outside
// 1..6, 9, 15 read as 0); chamfer_measure is the chamfer's measure type
// (0 when it cannot be read).
void dim_v4_kind(int ann_type, int ann_subkind, int chamfer_measure, int *dim_type, int *sub_type);

// One annotation element (element sub-type 3: the chain it heads, one
// entry for all members) appended at *count: 0, or -1 with nothing added.
// The caller keeps room for one entry. colour is the packed RGB default.
int dr_cat_dim_v4(int model, int jent, int element_subtype, int layer, int usage, int back_plane, int colour,
                  int *count, gco_data **entries);
// Counts one V4 annotation read without its values and parents (the
// decoding gives none); report_dims_without_values_cat says how many in
// one information line, after the model is read, and the count starts
// again.
void count_dim_without_values_cat(void);
void report_dims_without_values_cat(void);
// The parents of a dimension: the decoding gives none (1, record as it was).
int dr_cat_dim_par_v4(int model, int jent, int back_plane, int count, gco_data *entries, dimension2 *record);

// Units, dual value, standard and foreshortening of a record that has an
// appearance with a first value format.
void dr_cat_dim_appearance_v4(int model, int jent, dimension2 *record);

// Texts 1..ntexts of the element into the record's text blocks, one block
// per text type.
void dr_cat_dim_texts_v4(int model, int jent, int ntexts, int nframes, dimension2 *record, int colour);
// Justification, mirroring, direction and angle of a new block; size holds
// length, height, slant, spacing and angle (degrees); flags spacing, two
// mirrorings and direction.
void dr_cat_dim_text_just_v4(int model, int jent, Gco_char_block2 *block, const double size[5], const int flags[4],
                             int *horizontal, int *vertical);

// Dimension line and extension or leader components, cut by the masks,
// with the symbols that sit on them.
void dr_cat_dim_lines_v4(int model, int jent, int nlines, int nextensions, int nsymbols, int nmasks, dimension2 *record,
                         int colour, int ann_type);
// One component (points may be changed for an arc cut by a mask).
void dr_cat_dim_store_lines_v4(int model, int jent, int graphics_type, int number, double thickness, int colour,
                               int texture, int plot, double points[6], int nmasks, int nsymbols, int attach,
                               dimension2 *record);
// The symbols on graphics record `graphics` (kind and number of its
// component); graphics -1 is the last pass, which stores every symbol not
// stored yet and ends the annotation's symbol state. 0.
int dr_cat_dim_symbols_v4(int model, int jent, int kind, int nsymbols, int number, int graphics, dimension2 *record,
                          int colour);
void dr_cat_dim_geometry_v4(int model, int jent, int ngeometry, dimension2 *record, int colour);
// The frame of owner (-1 the whole annotation), or null.
dim2_frame *dr_cat_dim_frame_v4(int model, int jent, int nframes, int owner, dimension2 *record, int colour);

// A view-space dimension (or draw arrow) at entries[index] moved into its
// drawing: scaled by the view scale, turned by the view angle, shifted by
// the view's place on the sheet, realm 'd' with the drawing's number. 0
// (also when the plane is a drawing's own), -1 with an error line.
int move_dim_to_draw(int model, gco_data *entries, int index, int back_plane);
#endif
