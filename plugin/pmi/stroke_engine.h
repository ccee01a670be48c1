// The PMI stroke engine: preprocessing of the DIMENSION2 records of the
// store read in NX and their stroking into line graphics, before the store
// is written as the GCO dump of a loaded-part export.
#ifndef QX_PLUGIN_PMI_STROKE_ENGINE_H
#define QX_PLUGIN_PMI_STROKE_ENGINE_H

struct gco_block;

// Runs the passes the options switch on on the store: pp_pmi the
// preprocessing pass, then stroke_pmi the stroking pass ("INFO : PMI has
// been stroked" when it found model dimensions). Debug output follows
// stroke_debug for the call and is restored afterwards. With a path, the
// store is written after each pass as the binary dumps "<path>.pp" and
// "<path>.stroked". A stroking pass that could not load all its fonts
// reports an error and sets read_status 1. Answers the number of error
// lines the passes reported; when there were any, the engine says so in one
// more error line ("ERROR : PMI stroking reported N error lines ...", not
// counted) and sets read_status 1, so that the export is not summarised as
// clean.
int run_stroke_engine(gco_block *store, const char *path);

#endif
