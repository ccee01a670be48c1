// Inside the stand-in: the PMI a part holds (nx_pmi.cpp) and its place in
// the part file (nx_pmi_file.cpp). A PMI is a session object of type
// PMI_OBJECT_TYPE with its sequence number and display instances; each
// display instance is an object of its class's type and subtype holding
// the annotation's data. Neither has a persistent id: the part record
// carries them.
#ifndef QX_PLATFORM_NX_PMI_NX_PMI_MODEL_H
#define QX_PLATFORM_NX_PMI_NX_PMI_MODEL_H

#include "platform/nx_core/nx_model.h"
#include "platform/nx_drafting/nx_drf.h"
#include "platform/nx_pmi/nx_open_pmi.h"

#include <map>
#include <vector>

namespace nx {

// The stand-in's own type number of a PMI (subtype 0).
const int PMI_OBJECT_TYPE = 247;

struct PmiRecord {
    int sequence = 0;
    std::vector<uint32_t> instances;  // display instance slots
};

struct PmiInstance {
    uint32_t pmi = NO_OBJECT;
    nx_open::pmi_annotation_data data;
};

// An annotation's data as it was before a commit made inside an undo mark.
struct PmiUndoNote {
    int mark_id = 0;
    uint32_t slot = NO_OBJECT;
    nx_open::pmi_annotation_data data;
};

struct PmiPart {
    int next_sequence = 1;
    std::map<uint32_t, PmiRecord> pmis;
    std::map<uint32_t, PmiInstance> instances;
    std::vector<PmiUndoNote> undo;
    // Preference sets given to display instances by the drafting calls:
    // session only, never written to the part file.
    std::map<uint32_t, DraftPrefs> prefs;
    // The annotation data GD&T symbols answer with, by the symbol's slot
    // (session only: made again from the GD&T at each ask).
    std::map<uint32_t, PmiInstance> gdt_texts;
};

PmiPart &pmi_of(Part *part);
// A new session-only object of the part, or null.
Object *new_pmi_object(Part *part, int type, int subtype);
// A new sequence number of the part's PMI: above every number given so
// far, the GD&T display instances' included (they are PMIs of the part's
// PMI manager too). Instances of parts saved before they were numbered get
// theirs first, in creation order.
int take_pmi_sequence(Part *part);
// Gives the GD&T display instances without a number theirs (those of parts
// saved before), after every number given.
void number_gdt_instances(Part *part);
// Makes a PMI of the class with one display instance holding the data;
// the instance, or null when out of memory.
Object *make_pmi(Part *part, const nx_open::pmi_annotation_data &data, int sequence);
// A 3D centre line's data as a commit takes it (a live cylindrical or
// conical face of the part, extensions of 0 or more, a colour in [0, 1]);
// nothing for another class. Throws the status.
void check_centerline(Part *part, const nx_open::pmi_annotation_data &data);
// A custom symbol's sketch as a commit takes it: none, or a live sketch of
// the part (another class with a sketch: NX_ERR_BAD_ARGUMENT).
void check_custom_symbol(Part *part, const nx_open::pmi_annotation_data &data);
// A region's origin and curves as a commit takes them: live points and
// curves (lines, arcs, conics, splines) of the part; another class with
// any of them: NX_ERR_BAD_ARGUMENT.
void check_region(Part *part, const nx_open::pmi_annotation_data &data);
// A line weld's origin point as a commit takes it: none, or a live point of
// the part (another class with one: NX_ERR_BAD_ARGUMENT).
void check_weld(Part *part, const nx_open::pmi_annotation_data &data);
// Makes an annotation dependent in a view (a cutting-plane symbol in its
// section view: uc6409).
void depend_in_view(Object *annotation, Object *view);

}  // namespace nx

#endif
