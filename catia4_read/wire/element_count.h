// How many store entries a CATIA V4 model will need, counted before the
// read from the element scan (more than one for conics, faces, composite
// curves, pipes and CSG solids, the content of a detail for a ditto), and
// the switches of the current workspace to a detail and back.
#ifndef QX_CATIA4_READ_ELEMENT_COUNT_H
#define QX_CATIA4_READ_ELEMENT_COUNT_H

enum {
    CAT_COUNT_ROUNDS = 50000,   // elements one counting walk visits at most
    CAT_COUNT_DEPTH = 64,       // details nested in details at most
    CAT_COUNT_NO_INDEX = 8001,  // get_cat_index_ident: no INDEX address
};

// Entries the current workspace needs; *highest becomes the largest element
// address the walk passed.
int count_ents_catia(int model, int *highest);
// Entries of the detail a ditto places (its own entry included), or -1 when
// the detail cannot be found or entered or places itself again.
int count_ents_ditto(int model, int *highest, int ditto, int spare, int return_wsp);
int cnt_ents_dditto(int model, int *highest, int dditto, int return_wsp);
int count_ents_csg(int model, int solid, int wsp);
void count_csg_operand(int model, int solid, int operand, int wsp, int *count, int *ier);
int count_cat_solid_bodies(int model, int element, int operand);
void count_pipe_segments_catia(int context, int element, int *count, int *ier);
// The identifier (text of CAT_IDENT_SIZE bytes, ASCII) of the element whose
// INDEX entry is at INDEX address n.
void get_cat_index_ident(int context, int n, int *length, char *text, int *ier);

// The current workspace (and its background plane) becomes wsp, an INDEX
// address; enter_cat_main_wsp goes back to the model's master workspace.
void enter_cat_wsp(int context, int wsp, int *ier);
void enter_cat_main_wsp(int context, int *ier);
void get_cat_wsp_bpln(int wsp, int *plane);
// The model's highest element address.
void get_cat_last_jent(int *highest);

#endif
