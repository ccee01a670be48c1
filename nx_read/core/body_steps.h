// Solid bodies, facet models and bodies read as faces in the main loop:
// which of them are read, read through the kernel body reader or as facets,
// linked with each other, and the B-reps that facets replace dropped.
#ifndef QX_NX_READ_CORE_BODY_STEPS_H
#define QX_NX_READ_CORE_BODY_STEPS_H

#include "platform/nx_ugopen/uf_defs.h"

struct gco_block;
struct gco_data;

// The loop's values for one body object, shared with the body steps.
struct body_step {
    gco_block *store = nullptr;
    int first_item = 0;  // the first entry of this read
    int layer = 0;
    int status = 0;  // 0: the loop completes the object
    int error = 1;   // 1: a failure is reported
    const char *label = "";
    int gco_type = 0;
    int item = -1;                                    // the B-rep item of a solid
    int *fsols = nullptr;                             // the loop's Fsols counter
    tag_t facet_model = NULL_TAG;                     // made for the solid, read at completion
    struct Feature_process_list *features = nullptr;  // the pre-pass's nodes (smart)
    int colour = 0;                                   // the object's NX colour
};

// Set-up and end of one read: the facet parameters and the session's facet
// defaults (restored at the end, whatever changed them).
void begin_body_reads_ug(void);
void end_body_reads_ug(void);
int prepare_facet_parameters_ug(void);

// Reads a solid (70), facet model (139) or body read as faces (201).
int read_body_ug(tag_t tag, int nx_type, body_step *step);
// What follows the loop's completion of the object (status 0): the facets
// of a solid and the links between B-reps and facetted bodies.
void complete_body_ug(tag_t tag, int nx_type, body_step *step);
// Drops the B-reps that facetted bodies of this read replace.
void drop_replaced_breps_ug(gco_block *store, int first_item, int fsols, int solids);

// 0 read the body, 1 not required or handled elsewhere, 2 already in the
// store as a B-rep.
int check_solid_required_ug(tag_t tag, const gco_data *entries, int count);
// Mass properties of the body (volume, area, centre x y z, in part units)
// with the work coordinate system set to abs_csys while they are asked:
// the status of the last NX call.
int set_wcs_absolute_ug(tag_t body, tag_t abs_csys, const double abs_matrix[9], const double abs_origin[3],
                        double out[5]);

#endif
