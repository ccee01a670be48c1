// What the element readers share with the read passes above them: the
// background plane test and the plane sets of the element loop, the
// element's tag text and the dimension setting. The readers below the
// passes call them, so they are declared here; their bodies sit with the
// passes (catia4_read/driver, read_passes.h).
#ifndef QX_CATIA4_READ_READ_PASS_H
#define QX_CATIA4_READ_READ_PASS_H

#include <unordered_set>

struct gco_data;

// Whether a drafting element on background plane bpln is wanted: 1 for a
// model element (plane 0), for the plane of the store's first DRAWING and
// for the plane of any VIEW; else 0.
int check_bpln_wanted(int bpln, const gco_data *entries, int num_ents);
// The same rule over the planes of the drawings and views that a pass has
// seen so far: update_bpln_planes looks only at the entries added since its
// last call, so that placing each drafting element costs no scan of the
// store.
struct cat_bpln_planes {
    int scanned = 0;
    // Number of the first DRAWING (-2 for the first draft read: drawing
    // numbers are negative until a drawing takes its sheet view's plane).
    bool drawing_seen = false;
    int first_drawing = 0;
    std::unordered_set<int> drawing_planes;
    std::unordered_set<int> view_planes;
};
void update_bpln_planes(cat_bpln_planes *planes, const gco_data *entries, int num_ents);
int bpln_planes_wanted(const cat_bpln_planes *planes, int bpln);
// 1 when bpln is the plane of a DRAWING: its elements keep drawing
// coordinates.
int bpln_on_drawing(const cat_bpln_planes *planes, int bpln);
// The plane sets of the element loop while it runs (null outside it), so
// that the readers it calls place their entries without a scan of the
// store.
cat_bpln_planes *cat_loop_bpln_planes(void);

// The element's identifier without its blank padding, as the entity's
// name: its length (0 when it has none or it cannot be read).
int get_cat_tag_text(int model, int jent, char text[81]);

// The dimension setting that the drafting decoders read.
extern int cat_dim_setting;

#endif
