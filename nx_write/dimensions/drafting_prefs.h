// Drafting preferences around the creation of dimensions, labels and notes:
// the session's saved defaults, the create width of dimensions, the leader
// stub of a multi-leader label, re-applying a label's own preferences, and
// the drafting text parameters of a text record.
#ifndef QX_NX_WRITE_DIMENSIONS_DRAFTING_PREFS_H
#define QX_NX_WRITE_DIMENSIONS_DRAFTING_PREFS_H

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_drf.h"

struct gco_data;
struct text;

// The run's copy of the session's drafting defaults.
struct saved_drf_defaults {
    int mpi[UF_DRF_MPI_COUNT];
    double mpr[UF_DRF_MPR_COUNT];
    char radius[UF_DRF_SYMBOL_BUFSIZE];
    char diameter[UF_DRF_SYMBOL_BUFSIZE];
    int char_ints[UF_DRF_CHAR_INTS];
    double char_reals[UF_DRF_CHAR_REALS];
};
extern saved_drf_defaults drf_defaults;

// Reads the session's drafting defaults into drf_defaults. 0 or -1.
int save_drf_defaults_ug(void);
// Creation width of dimensions and drafting texts from the writer's width
// code (0 normal, 1 thick, 2 thin): the last NX status.
int set_dim2_create_width_ug(int width);
// The leader stub length (MPR[10]) of a record with more than one leader.
int set_leader_stub_length_ug(gco_data *entries, int id);
// Writes a label's own preferences back unchanged, so that NX applies them.
int reapply_label_prefs_ug(tag_t tag);
// The drafting text parameters of a text record for one text kind (its MPI
// and MPR indexes); a null record gives 0.
int set_text_drafting_params_ug(const struct text *record, int mpi_index, int mpr_index);

#endif
