// The model analysis report: a quality check of the store's B-rep and open
// solids and of its pcurves, written as "#AMSG" lines at the info level of
// the run log. A solid that fails the topology check is counted and gets
// no measurement; the others are measured (check_viewer_tols) and every
// face is tested (face_exception_tests.h, loop_checks.h).
#ifndef QX_GCO_REPORTS_MODEL_ANALYSIS_H
#define QX_GCO_REPORTS_MODEL_ANALYSIS_H

struct gco_block;

// The report for every solid (solid_id below 0) or one; tol in model
// units. The store may grow (edges split at surface poles) and gains the
// measurement attributes; a solid without faces is cleared. Returns 0.
int analyse_gco_model(gco_block *store, double tol, int solid_id);

// Every live B-rep and open solid prepared: the sum of
// prepare_solid_for_analysis over them, 0 when each was prepared.
int prepare_gco_analysis(gco_block *store);

// The edges of the solid's sphere faces and faces of revolution of a conic
// split at their poles. The sum of the splits' results (0 or -1 each), or
// -1 when the entry is erased, no solid, or the store cannot grow.
int prepare_solid_for_analysis(gco_block *store, int solid_id);

#endif
