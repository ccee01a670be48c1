// A PMI annotation as the drafting calls see it. A PMI note or dimension
// is a drafting object in NX and answers the drafting enquiries in its
// annotation plane; the stand-in keeps its data with the PMI
// (platform/nx_pmi), which defines these functions. What they give is made
// from that data at each call and kept nowhere else. The declarations sit
// with the drafting, whose calls they serve, below the PMI; the one the
// geometry calls, pmi_matrix_object, is in nx_pmi_calls.h of
// platform/nx_core.
#ifndef QX_PLATFORM_NX_DRAFTING_NX_PMI_DRAFTING_H
#define QX_PLATFORM_NX_DRAFTING_NX_PMI_DRAFTING_H

#include "platform/nx_core/nx_drf_data.h"
#include "platform/nx_core/nx_pmi_calls.h"

#include <string>
#include <vector>

namespace nx {

struct PmiDrafting {
    double origin[3] = {0, 0, 0};                    // absolute
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // rows: the plane's X, Y and normal
    // The part's drafting preferences with the annotation's lettering.
    DraftPrefs prefs;
    // lines: its texts; runs: its text, line components and leaders in
    // its plane (the rows of `matrix` applied to absolute points).
    Note note;
    // Notes: the lines of each draft-aid text entry (empty: one entry).
    std::vector<int> text_entries;
    // Dimensions: the nominal value and the first two associated objects
    // with the views they were picked in.
    double value = 0;
    int num_objects = 0;
    tag_t objects[2] = {0, 0};
    tag_t views[2] = {0, 0};
    // A line weld: a label that is a weld symbol.
    bool weld = false;
    // Every live associated object with the view and point it was picked
    // at, in the annotation's order.
    struct Assoc {
        tag_t object = 0, view = 0;
        double point[3] = {0, 0, 0};
    };
    std::vector<Assoc> assocs;
    // A datum's label (empty for anything else).
    std::string datum_label;
};

// Whether a live object is a PMI display instance of a drafting type (25
// or 26) or an attribute note (158); fills `out` when it is.
bool pmi_drafting_view(const Object *obj, PmiDrafting &out);

// Keeps a preference set for such a display instance, for the session
// only (never saved): the drafting calls answer it from then on. 0, or -1
// for any other object.
int pmi_set_prefs(const Object *obj, const DraftPrefs &prefs);

// The matrix object of a GD&T display instance (type 248), as
// pmi_matrix_object gives that of a PMI display instance: the plane its GD&T
// symbols were made in (the WCS's then), so a turned view's instance gives
// its turn. 0, -1 for any other object or an instance without a live
// symbol, or NX_ERR_NO_MEMORY.
int gdt_instance_matrix_object(Object *obj, Object **matrix);

// Puts the matrix object `matrix` on a PMI display instance of a drafting
// type or an attribute note: its annotation plane takes the matrix's X and
// Y rows about the same origin, so its texts, text box and runs are laid
// out in the new plane. 0, -1 for any other object.
int pmi_edit_matrix(Object *obj, Object *matrix);

}  // namespace nx

#endif
