// write_gco_dump's `gdt` store (tools/write_gco_dump_gdt.cpp).
#ifndef QX_TOOLS_WRITE_GCO_DUMP_GDT_H
#define QX_TOOLS_WRITE_GCO_DUMP_GDT_H

struct gco_block;

// Adds an entity of the sample stores in the given realm ('m' model,
// 'd' drawing): its index, or -1 (tools/write_gco_dump_pmi.cpp).
int add_model_entry(gco_block *store, int type, void *record, char realm = 'm');

// Fills an empty store: 0 or -1.
int make_gdt_sample_store(gco_block *store);
// The same with 3D views and a dimension shown in two of them
// (tools/write_gco_dump_pmi.cpp).
int make_pmi_sample_store(gco_block *store);
// A drafting model whose drawing holds a ditto standing for an outside
// drawing symbol (tools/write_gco_dump_patterns.cpp).
int make_pattern_sample_store(gco_block *store);
// One detail (TAG BRACKET: a line and a point) placed first mirrored, then
// turned (tools/write_gco_dump_patterns.cpp).
int make_details_sample_store(gco_block *store);
// Model dimensions for the PMI stroking tools: a linear dimension with two
// arrowed leaders and an arc, a toleranced one in a frame, a note of three
// lines (tools/write_gco_dump_stroke.cpp).
int make_stroke_sample_store(gco_block *store);
// A box in a front view cut by a simple and a stepped section line, each
// with its section view (tools/write_gco_dump_section.cpp).
int make_section_sample_store(gco_block *store);

#endif
