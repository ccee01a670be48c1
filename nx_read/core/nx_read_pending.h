// Stages the NX reader calls that are not built yet: the feature history,
// drafting, PMI, views, drawings and assemblies readers, and the block
// operations and store services they stand for. Each stand-in in
// nx_read_pending.cpp writes one "not built yet" line (at error level,
// counted as a read error, when the part holds what it would read or an
// option asks for it; else at debug level) and answers what its caller
// takes for a failure or for "nothing there". Delete each as the real one
// lands.
#ifndef QX_NX_READ_CORE_NX_READ_PENDING_H
#define QX_NX_READ_CORE_NX_READ_PENDING_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;
struct gco_data;

// Writes the "not built yet" line of `what`; `asked` makes it an error.
void nx_read_not_built(const char *what, bool asked);

// Views, drawings and assemblies reader.
// Built in nx_read/views (drawing_read.cpp): every drawing draft_mode
// selects, its member views and what they show. A failure is reported and
// the others are read; read_status is set and the failing status returned.
int RD_drawings_UG(gco_block *store);
int process_pmi_cutting_planes(gco_block *store, int view_start);

// Built in nx_read/views (view_std_tests.cpp, view_3d_read.cpp): the
// standard and section view tests, and one VIEW_3D entry per model view
// of the part (the store grown for each).
int is_a_std_view(tag_t view, const char *name, int drafting_test);
int is_a_section_view(tag_t view);
int read_3d_views(tag_t part, gco_block *store);
// Built in nx_read/views (view_dep_ents.cpp, view_dep_pmi.cpp,
// view_explosions.cpp): per view the bit string of the entries it shows
// (VIEW_3D entries view_start .. count - 1) and its listing, the PMI items
// linked to the views of the part whose entries start at `first` (the
// store grown for what it reads), and the exploded positions of dittos.
int process_3d_view_dep_ents(gco_data *entries, int view_start, int count);
int print_view_ent_vis_bitmask(gco_data *entries, int index);
int process_view_explosions(gco_block *store, int view_start);
int check_view_dependent_pmi(tag_t part, gco_block *store, int first);

// PMI reader.
int add_pmi_datum_attributes(gco_data *entries, int first, int count);
int RD_drafting_region_UG(tag_t tag, int subtype, gco_data *entries, int *count);
int RD_smart_model_instance_UG(tag_t tag, int subtype, int layer, gco_data *entries, int *count,
                               int input_part_flag);
int RD_GDT_info_UG(tag_t tag, int subtype, gco_data *entries, int *count);
int RD_GDT_stroke_info_UG(tag_t tag, int subtype, gco_data *entries, int *count);
int get_pmi_instance_names(gco_data *entries, int count, const int *skipped, int n_skipped);

// Drafting annotation reader by stroking.
int RD_drafting_aid2_stroke_UG(tag_t tag, int subtype, gco_data *entries, int *count);
int RD_drafting_aid2_UG(tag_t tag, int subtype, gco_data *entries, int *count);
int RD_dimension2_UG(tag_t tag, gco_data *entries, int *count);
int RD_dimension2_stroke_UG(tag_t tag, int subtype, gco_data *entries, int *count);
int RD_tabular_note_stroke_UG(tag_t tag, int subtype, gco_data *entries, int *count);
int get_annotation_extenst(tag_t tag, const void *dimension2_record, double extents[8]);

// The PMI polylines of an annotation as store attributes.
int put_pmi_polyline_attrs(tag_t tag, gco_data *entries, int gco_id);


#endif
