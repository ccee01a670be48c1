// Test support: GD&T on the PMI example's block (nx_pmi_example.h), made
// through the NX stand-in's own calls, in the block's part units: datum A
// on the top face (z = 5) shown by a datum feature symbol; datum B on the
// bottom face (z = 0) shown by nothing; a point target A1 at (1, 1.5, 5)
// shown by nothing; a rectangular target B2 of 10 x 5 at (10, 5, 0) shown
// by its symbol; the multiple datum A-B; on the hole's side a position
// frame of three rows (0.1 to A, 0.2 to A and B, 0.3 to A-B) with a
// diameter size 6 +0.1/-0.1 shown in one display instance; and a
// circularity frame of 0.02 on the same side shown in none.
#ifndef QX_TESTS_SUPPORT_NX_GDT_EXAMPLE_H
#define QX_TESTS_SUPPORT_NX_GDT_EXAMPLE_H

#include "platform/nx_ugopen/uf_defs.h"

struct nxb_pmi_example;

// What was made, by the names above.
struct nxb_gdt_example {
    tag_t bottom_face = 0, hole_face = 0;
    tag_t a = 0, b = 0, ab = 0, point_target = 0, rect_target = 0;
    tag_t position = 0, circularity = 0;  // their features
    tag_t datum_symbol = 0, target_symbol = 0, frame_instance = 0;
};

// Adds the GD&T to the open PMI example `pmi` (the work part), nothing
// saved. 0, or the status of the first call that failed.
int nxb_add_gdt_example(const nxb_pmi_example &pmi, nxb_gdt_example *made);

#endif
