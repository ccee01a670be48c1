// The product-structure output of ps_assy: the CATIA output path names a
// folder, and its text file "_ps" lists the components of the assembly,
// the root first, then a component for the root's own geometry, then one
// for every placed instance of a detail, recursively, each with its
// parent, the CATIA model it refers to and its placement.
#ifndef QX_FRAME_V4WRITE_PRODUCT_STRUCTURE_H
#define QX_FRAME_V4WRITE_PRODUCT_STRUCTURE_H

#include "frame/v4write/detail_list.h"

#include <cstdio>

struct gco_block;

enum { PS_NAME_SIZE = 256 };

// One distinct pair of detail and mirroring met among the dittos.
struct ps_reference {
    int detail_id;
    int instance_counter;  // 1 while the first instance is being written
    int instance_number;   // written in the name of the next instance
    int reference_kind;    // 0 TAG, -1 part name; then the count of the detail's own members
    int mirrored;
    char tag[PS_NAME_SIZE];             // the detail's TAG as read
    char reference_name[PS_NAME_SIZE];  // the item the component refers to
    char node_name[PS_NAME_SIZE];       // the component's class name
};

// The "_ps" file in the folder catia_file names (made when missing) and the
// final status box; always 0. title, models, elements, errors and updated
// are not used (the per-part driver hands every step the same counters).
int write_product_structure_catia(const char *catia_file, char *title, int models, gco_block *store,
                                  detail_file_record *details, int *elements, int *errors, int *updated);

// The table of the store's dittos in table (room entries): 0 and *count,
// or -1 after the error.
int build_ps_reference_table(gco_block *store, ps_reference *table, int room, int *count);

// The name in encoded (encode 1) or decoded (0) form into out (out_size
// bytes); returns out.
char *ps_name_form(const char *name, char *out, int out_size, int encode);

// The "_ps" file: 0, the open failure, -1 when it cannot be closed, or the
// status of the component walk.
int write_ps_file(const char *output_path, gco_block *store, ps_reference *table, int count, int root_geometry);

// One component; *component goes up by one and numbers its lines. parent
// "NULL" marks the root.
void write_ps_component(const char *node_name, const char *item_name, int instance, const char *parent,
                        const double orientation[6], int reference_kind, int *component, FILE *f);

// The component of a ditto and, below it, those of the dittos of its
// detail: 0, 1 when its angles cannot be found, -1 when its detail is not
// in the table.
int write_ps_ditto_component(gco_block *store, int ditto_id, ps_reference *table, int count, const char *parent,
                             int *component, FILE *f);

// The replacement character (CADDS_REP_CHAR) and the root item name are
// kept for the run; this forgets them.
void reset_ps_name_forms(void);

#endif
