// The write state of one CATIA V4 model: the options the writer follows,
// the work files, the next DATA and INDEX addresses, the running counter,
// the identifier counters, the display settings of new elements, the eight
// chain rows, the view table and what the initial records leave for the
// header. The per-part driver makes one with create_cat_write_state, hands
// it down to every routine that writes elements, and frees it at the end;
// it serves one model after another (cat_create_model_wr sets it up anew).
#ifndef QX_CATIA4_WRITE_ELEMENTS_WRITE_STATE_H
#define QX_CATIA4_WRITE_ELEMENTS_WRITE_STATE_H

#include "catia4_write/file/work_file_io.h"

#include <cstdint>

struct cat_start_part;

// Options of the run that the writer reads; the per-part driver fills them
// from its option state before the first model.
struct cat_write_options {
    int mvs_model;     // MVS form: IBM doubles and floats, EBCDIC text
    int v3_model;      // a CATIA Version 3 model
    char version[4];   // "version" option text (3 characters), empty when not given
    int draft;         // drafts are written
    int draw_symbols;  // dimension symbol mode: 0 none, 1 draw_symbols, 2 draw_symbol_texts
    int draw_nfigs;
    int rux_options;
    int override_colour;
    int mdim_given;         // the model dimension was given on the command line
    int keep_tmp_files;     // work files stay in the temporary directory
    int export_file;        // the output is an export file
    char *export_header;    // heap path of the export_header option; none when not given
    int noshow_axis;        // noshow entities file slot of the axis systems: -1, 0 OFF, 1 ON
    int noshow_draft_axis;  // noshow entities file slot of the drafting axes: -1, 0 OFF, 1 ON
    int use_tag;            // element identifiers from the entity's TAG
    int solide_mode;        // 0; -2 solidv, -3 solide; 2 or 3 while a solid's elements are written
    int nurbs;              // curves and surfaces may be written as NURBS elements
    int surfopt;            // surface optimisation of rational conversions
    double surfopt_tolerance;
    int debug_level;
    int text_angle;  // texts carry their angle and axes (QX_CATIAV4_USE_TEXT_ANGLE, read once)
    // Display defaults of new elements (option table words).
    int point_type;  // 0 dot, 1 plus, 2 cross, 3 star
    int point_ids;
    int thickness;   // thickness in tenths of a millimetre
    int curve_type;  // line type code 0-4
    int plane_ids;
    int plane_boundary;  // plane boundary visible
    int plane_boundary_type;
    int surface_boundary;
    int surface_boundary_type;
    int surface_boundary_pick;
    int surface_isoparm_type;
    int surface_isoparm_pick;
    int surface_isoparms_nopick;  // isoparametric lines not pickable
    int shade_surf;
    int surface_iso_nu;
    int surface_iso_nv;
    int face_ids;
    int face_boundary;
    int face_boundary_type;
    int face_boundary_pick;
    int face_isoparm_type;
    int face_isoparm_pick;
    int face_iso_nu;
    int face_iso_nv;
    int draw_thickness;
    int draw_curve_type;
    int draw_point_type;
    int draw_line_type;
};

// Sets every option to its default.
void set_default_cat_write_options(cat_write_options *o);

// The writer's display defaults, written into the model standards element
// and read back from a start part's (bytes of its kinds 46 and 47).
struct cat_display_defaults {
    int point_type, curve_type, plane_boundary_type, thickness, line_type;
    int face_boundary_pick, face_isoparm_pick;
    int point_ids, plane_ids, plane_boundary, face_ids;
    int surface_boundary, surface_boundary_pick, surface_isoparm_pick, face_boundary;
    int surface_boundary_type, surface_isoparm_type, surface_iso_nu, surface_iso_nv;
    int face_boundary_type, face_isoparm_type, face_iso_nu, face_iso_nv;
    int draw_thickness, draw_curve_type, draw_point_type, draw_line_type;
};

// Identifier families, each with its own counter.
enum cat_ident_family {
    CAT_ID_PT,
    CAT_ID_LN,
    CAT_ID_CRV,
    CAT_ID_PLN,
    CAT_ID_SUR,
    CAT_ID_FAC,
    CAT_ID_SKI,
    CAT_ID_CST,
    CAT_ID_VOL,
    CAT_ID_SOL,
    CAT_ID_DET,
    CAT_ID_DIT,
    CAT_ID_SYM,
    CAT_ID_AXI,
    CAT_ID_VU,
    CAT_ID_AXS,
    CAT_ID_SET,
    CAT_ID_COUNT
};

// Work files T1 to T6 by index 0 to 5.
enum { CAT_T1 = 0, CAT_T2, CAT_T3, CAT_T4, CAT_T5, CAT_T6, CAT_WORK_FILES };
// Where the DATA section begins in a model file without an export header:
// behind the 24 header records and the DATA pointer record, 80 bytes each.
enum { CAT_DATA_IN_OUTPUT_AT = 25 * 80 };
enum { CAT_CHAIN_ROWS = 8 };

struct cat_chain_row {
    int32_t *entries;  // INDEX addresses; a negative one starts a run
    int capacity;
    int last;         // index of the last entry in use (-1: none)
    int link_cursor;  // first entry whose links are not written yet
    int run_first;    // the run of the link cursor in a row of runs
    int run_last;     // (entries), -1 when not known yet
};

// MODEL addresses of the nine initial elements, kept for the header.
enum {
    CAT_HEAD_STD,
    CAT_HEAD_COLOUR,
    CAT_HEAD_MASTER,
    CAT_HEAD_DRAFT,
    CAT_HEAD_VIEW,
    CAT_HEAD_SET,
    CAT_HEAD_AXIS,
    CAT_HEAD_AXIS2D,
    CAT_HEAD_VISU,
    CAT_HEADS
};

// The model colour table: entries 0 to 125 (0 is no colour), its load
// state (-1 not looked at, 0 none in the start part, 1 from the start part,
// 2 default) and the kept first half-word of each of the 128 slots.
enum { CAT_COLOURS = 126, CAT_COLOUR_SLOTS = 128 };
struct cat_colour_table {
    double rgb[CAT_COLOURS][3];
    int state;
    uint16_t kept[CAT_COLOUR_SLOTS];
    uint32_t generation;  // raised whenever rgb changes, so lookups know when to forget
};

// Where the output model goes: written under a temporary name beside the
// final one and renamed over it only when the whole file was written.
struct cat_output_file {
    FILE *file;
    char *path;       // final path
    char *temp_path;  // the name it is written under
};

// A detail written into the model: its store entity, the INDEX addresses of
// the detail, its axis system and its set, its element (DATA address), the
// byte position in the DATA work file of the serial word that the detail's
// close fills in, and its name.
struct cat_detail_item {
    int32_t gco_id;
    int32_t detail_addr, axis_addr, set_addr;
    int32_t element;
    int64_t serial_word_pos;
    char name[20];
};

// Display settings of one element class: the integer settings (identifiers,
// boundary, edge and isoparametric display, pick and line type, display
// mode, mask, isoparametric counts) and the double ones (sags and steps).
enum { CAT_VISU_CLASSES = 8, CAT_VISU_INTS = 16, CAT_VISU_DOUBLES = 4 };
struct cat_visu_class {
    int ints[CAT_VISU_INTS];
    double doubles[CAT_VISU_DOUBLES];
};

// The curve elements written for the edges of faces, so that a curve
// shared by two faces is written once: per entry the store curve's GCO id,
// the display point count of its element and its two element ids (normal
// and exact-solid copy). Emptied when a model's work files are opened.
struct cat_edge_curve_cache {
    int32_t *gco_ids;
    int32_t *npts;
    int32_t *ids0;
    int32_t *ids1;
    int count;
    int capacity;
};

// What the volume writer leaves for the volume and solide routines of one
// B-rep solid: its box, the sense and colour of each face written, and
// (in a solide mode) the shell table the volume was made with.
struct cat_solid_ctx {
    double sol_extents[6];     // xmin, ymin, zmin, xmax, ymax, zmax
    int32_t *sol_face_sense;   // per face written: its dirn
    int32_t *sol_face_colour;  // per face written: its colour index, 0 none
    int sol_shell_count;
    int32_t *sol_shell_faces;  // faces per shell
    int sol_face_total;
};

struct cat_write_state {
    cat_write_options opts;
    // Per element class: 0 the model, 1 faces, 2 planes, 3 points and
    // curves, 4 skins, 5 solids, 6 surfaces, 7 volumes.
    cat_visu_class visu_settings[CAT_VISU_CLASSES];
    cat_start_part *start_part;  // the run's start part when one is open; not owned
    char logon_name[9];

    // Files.
    char *temp_dir;
    cat_work_file work[CAT_WORK_FILES];
    cat_output_file output;
    int model_open;  // a model is created and not yet assembled
    // The DATA section is written straight into the output behind the
    // header and pointer records (its own work file stays empty), so that
    // its bytes are not written twice; data_bytes: its size once closed.
    int data_in_output;
    int64_t data_bytes;

    // Sizes and counters.
    int32_t next_data_addr;
    int32_t next_index_addr;
    int32_t rec_serial;
    int32_t ident_counters[CAT_ID_COUNT];
    int32_t edge_counter;
    int32_t view_counter;
    int32_t draft_counter;
    int32_t last_view_stamp;   // running counter of the last view created, 0 none
    int32_t solidv_head;       // INDEX address kept for the solidv option, 0 none
    int32_t skipped_geometry;  // pieces of entities left out as degenerate (reported each)
    int32_t last_crv_npts;     // display points of the last polynomial curve
    // The face being written: its isoparametric display data (8-byte
    // items, taken and freed by the face routine), its reference point, its
    // box (solide modes) and whether it is shaded; and the sum of the
    // reference points of the faces written since a skin or volume writer
    // last cleared it.
    unsigned char *face_iso_data;
    int face_iso_items;
    double face_ref_point[3];
    double face_box[6];
    int face_shaded;
    double face_point_sum[3];
    cat_edge_curve_cache edge_curve_cache;
    cat_solid_ctx solid_ctx;
    // Side files of the run, owned by the part driver: the validation
    // properties file and the face check points file (none when not asked).
    FILE *props_file;
    FILE *fcp_file;
    struct pcurve *cur_src_pcurve;      // the curve being written as a NURBS element
    struct psurface *cur_src_psurface;  // the surface being written as a NURBS element

    // Identifier of the entity being written (from its TAG).
    char tag_ident[96];
    int tag_ident_len;
    // Set while a view's or sheet's own point, line or arc is written: its
    // 2D element takes the TAG identifier (construction elements never do).
    bool tag_ident_2d;
    // Name of the axis system being written, taken as its identifier; heap
    // copy, null otherwise.
    char *pending_axis_name;
    // Name of the ditto being written, taken as its identifier; empty
    // otherwise.
    char ditto_name[81];

    // Pending visibility lists of the entity being written: the view list
    // goes into the first DATA record built for it, the curve portions into
    // the next geometry record of a line, curve or conic (kind 44).
    unsigned char *view_vis_list;
    int view_vis_size;
    unsigned char *crv_vis_list;
    int crv_vis_size;

    // Display settings of new INDEX entries and the display defaults.
    int cur_layer, cur_pick, cur_show, cur_colour;
    // Settings of the next annotation text, set by the dimension text
    // writers: justification code 1-9, writing rule 1-3, and the type and
    // third ratio of the graphism of the run being written.
    int text_just_code, text_writing_rule;
    int ann_font_kind;
    double ann_font_ratio;
    // The graphism number and the height and width ratios of that run's
    // graphism, which the text amendments read.
    int ann_graphism;
    double ann_ratio1, ann_ratio2;
    // QX_DONT_CONCAT_STXT and QX_NO_CUM_WIDTH_CALC, read once per run for
    // the texts of 2D symbols.
    int symbol_text_words_read;
    int dont_concat_stxt, no_cum_width_calc;
    cat_display_defaults display;

    cat_chain_row chains[CAT_CHAIN_ROWS];
    // The master workspace's rows 0 and 1, kept while a detail's members
    // are written into the detail's own rows (master_saved set).
    cat_chain_row saved_rows[2];
    int master_saved;

    // The details written into the model, in the order written.
    cat_detail_item *details;
    int detail_count, detail_capacity;

    // View table: pairs of DATA address and view number.
    int32_t *view_table;
    int view_count;
    int view_capacity;
    int cur_view_number;      // background plane of the current view
    int32_t cur_view_id;      // DATA address of the current view, 0 none
    int32_t cur_view_index;   // its INDEX address
    int32_t cur_draft_index;  // INDEX address of the current draft, 0 none
    // Name that the next view created takes as its identifier, while
    // pending_view_named is 1 (an empty name gives an empty identifier);
    // with 0 the view is numbered.
    char pending_view_name[81];
    int pending_view_named;

    // What the initial records leave behind.
    unsigned char *master_rec;  // "*MASTER " DATA record, written at close
    int master_rec_size;
    int32_t heads[CAT_HEADS];
    int32_t cur_axis_addr;
    int32_t colour_data_addr;
    int32_t cur_std_addr;

    // Model values and the fixed texts of the header.
    double units;  // millimetres per model unit
    double model_dim;
    double one;
    double view_scale;  // view fit of the model: scale and centre
    double view_centre[3];
    char title[80];  // EBCDIC title of record 1
    unsigned char code_mark[4];
    unsigned char filler[2];
    char date_text[15];  // EBCDIC date of record 3
    char date_copy[15];  // the date for the model standards element
    unsigned char release_text[48];

    cat_colour_table colours;

    // From the start part: the names of its drafts, and the symbol address
    // table (pairs of its INDEX address and the new one).
    char **draft_names;
    int draft_name_count;
    int32_t *symbol_map;
    int symbol_map_count;
    int symbol_map_capacity;
};

// printf-style lines written straight into the progress file, whatever
// levels are on, and flushed.
void cat_progress_direct(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Appends a pair to a growable table of pairs (count pairs held, room for
// capacity): 0, or 1 when it cannot grow.
int append_cat_pair(int32_t **table, int *count, int *capacity, int32_t first, int32_t second);

// The display defaults of new elements from the options, and the face,
// skin and volume display settings from the run's option words.
void set_cat_display_defaults(cat_write_state *ws);

// Empties the edge curve cache (its arrays stay for the next model).
void clear_cat_edge_curve_cache(cat_write_state *ws);
// Releases the per-solid face tables of the solid context.
void free_cat_solid_tables(cat_write_state *ws);

// new: a state with the default options, no model and no start part.
cat_write_state *create_cat_write_state(void);
// Removes what an unfinished model left (work files, the output under its
// temporary name), releases everything and clears the pointer.
void free_cat_write_state(cat_write_state **ws);

#endif
