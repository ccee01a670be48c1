// NX GD&T read as semantic records: the GDT entries of tolerance features
// (one per feature control frame, the size tolerance first), the datum
// feature, datum target and GROUP entries of datums, and the DIMENSION2
// records of their display instances.
#ifndef QX_NX_READ_PMI_GDT_READER_H
#define QX_NX_READ_PMI_GDT_READER_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"

struct gco_block;
struct gco_data;
struct dimension2;

// The name of tolerance type `code`, with its leading blank, into a
// buffer of 50 characters.
void get_gdt_tolerance_type_name(int code, char buffer[50]);

// Frame `frame` (from 1) of GDT entry `index`: value[frame - 1], nvals + 1,
// a 1024 relation for a frame above 1 and a 1023 relation per datum index
// of 0 or more (primary, secondary, tertiary). 0; -1 (reported, nothing
// stored) for an entry that is no DIMENSION2 of dim_type 10.
int add_gdt_frame_value(gco_data *entries, int index, int frame, double value, const int datums[3]);

// The datum of GD&T object `tag` read into the store: the datum feature
// entry of a datum identifier, or the GROUP entry of a multiple datum
// (the last of the two kinds in its tolerance types decides); -1 when it
// is neither.
int RD_GDT_datum_UG(tag_t tag, gco_block *store);
// A datum identifier: its target entries, then its datum feature entry,
// whose index is answered (-1 when it cannot be made).
int read_gdt_datum_identifier(tag_t tag, gco_block *store);

// The record of the first display instance of `tag` of subtype `subtype`
// (type 248), filled by util_gdt_display_instance, or null when there is
// none; later ones are warned of and ignored. The caller owns the record.
// At PMI read level 1, given the entries and their count, every display
// instance of the subtype is rendered into entries instead (null).
dimension2 *read_gdt_display_instances(tag_t tag, int subtype, gco_data *entries = nullptr, int *count = nullptr);
// The texts, annotation data, leaders and frame curves of display instance
// `instance` appended to `record`.
void util_gdt_display_instance(tag_t instance, dimension2 *record);
// The annotation data of the text objects of frame `fcf` appended to
// `record`.
void util_gdt_fcf_display_instance(tag_t fcf, dimension2 *record);
// The reading order of the n NX texts of one text object by the x of their
// origins: each place in turn takes the remaining text of smallest x, the
// earlier of equal ones. order[i] is the index of the text read i-th.
void order_gdt_nx_texts_by_x(int n, const double *x, int *order);
// The name of font `index` of the part's font table as a sub-text keeps
// it: at most 15 characters, "kanji" as "KANJ", empty when NX gives none.
void get_gdt_font_name(tag_t font_table, int index, char name[16]);
// The segments of one leader of a GD&T symbol (model points) as leader
// lines of the record, in the annotation frame of its first text block
// when it has one; the objects it points at (positive tags) as its datums,
// each once.
void add_gdt_symbol_leader(dimension2 *record, const UF_DRF_label_leader_t *leader, int num_objects,
                           const tag_t *objects);
// A frame line or arc of a display instance as a graphics item (type -1)
// in the annotation frame of the record's first text block. 0, or -1
// (reported, read_status set) when NX cannot give the curve.
int add_fcf_line_graphics(tag_t line, dimension2 *record);
int add_fcf_arc_graphics(tag_t arc, dimension2 *record);

#endif
