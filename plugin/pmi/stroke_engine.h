// The PMI stroke engine: preprocessing of the DIMENSION2 records of the
// store read in NX and their stroking into line graphics, before the store
// is written as the GCO dump of a loaded-part export.
#ifndef QX_PLUGIN_PMI_STROKE_ENGINE_H
#define QX_PLUGIN_PMI_STROKE_ENGINE_H

struct gco_block;

// Runs the passes the options switch on (pp_pmi, stroke_pmi) on the store;
// path is an optional base name for extra files (null: none).
void run_stroke_engine(gco_block *store, const char *path);

#endif
