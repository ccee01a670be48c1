// What the stand-in keeps of assemblies beside the objects: the placement
// of each component instance (type 68) and the members and orientation of
// each reference set (type 64), by the object's slot in its part. Part
// occurrences (63/1) live only in the session (nx_assem_tree.cpp). Beside
// them, the assembly calls the core and the features make (the part file's
// assembly records, components loaded and the occurrence tree made with a
// part opened, object occurrences), whose bodies are with the assemblies
// (platform/nx_assemblies, whose nx_assem.h holds the rest). Private to
// platform/nx.
#ifndef QX_PLATFORM_NX_CORE_NX_ASSEM_MODEL_H
#define QX_PLATFORM_NX_CORE_NX_ASSEM_MODEL_H

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_part.h"

namespace nx {

struct Part;
struct Object;

const int COMPONENT_TYPE = 63;  // part occurrences are subtype 1
const int PART_OCC_SUBTYPE = 1;
const int REFSET_TYPE = 64;
const int INSTANCE_TYPE = 68;
// Arrangements are named objects of their part; the number is the
// stand-in's own.
const int ARRANGEMENT_TYPE = 194;

// A component's position: origin in the parent's units, matrix rows = the
// component's X, Y, Z axes in the parent.
struct Pose {
    double origin[3] = {0, 0, 0};
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// A component instance: the component's file (a name in the assembly's
// folder), the reference set it is shown by ("None" for the whole part),
// its placement (origin in the parent's units; matrix rows = the
// component's X, Y, Z axes in the parent) and its layer option (-1 its
// objects keep their layers, 0 the work layer, 1-256 that layer). The
// instance's name, layer, colour and blank status are the object's own; a
// colour other than its part's default is the component's own.
struct Instance {
    std::string part_file;
    std::string refset = "None";
    double origin[3] = {0, 0, 0};
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int layer_option = -1;
    // Positions of its own in arrangements of the parent, by the
    // arrangement's slot; an arrangement without one places the
    // component at origin and matrix above.
    std::map<uint32_t, Pose> positions;
    // The arrangement of the component part that the component is shown
    // in (its name there); empty: that part's default arrangement.
    std::string used_arrangement;
};

// A reference set: member slots in its part, its origin and matrix.
struct RefSet {
    std::vector<uint32_t> members;
    double origin[3] = {0, 0, 0};
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

// The part file's assembly records: one line per instance, reference set
// and arrangement, after the objects. read_assembly_line: 1 when the line was such a
// record (stored in the part), 0 when it is no assembly record, -1 when it
// is damaged. check_assembly_records: 0 when every instance and reference
// set object of the part got its record. put_assembly_lines: false when a
// write failed.
int read_assembly_line(const char *begin, const char *end, Part *part);
int check_assembly_records(const Part *part);
bool put_assembly_lines(FILE *f, const Part *part);

// The object of a part being read with that persistent id, or null.
Object *object_by_pid(const Part *p, long long pid);
// Fills an open's load status: the file itself when it failed, then the
// session's pending entries (components that did not load, test entries).
void fill_load_status(UF_PART_load_status_t *ls, const std::string &name, int status);

// Loads the components of a part just opened, and theirs, from the part's
// folder (when the session's options load components); each file that
// cannot be loaded becomes an entry of the open's load status.
void load_component_parts(Part *part);
// Makes the part occurrence tree of a part just opened, as NX shows an
// assembly's components once it is loaded.
void build_occurrence_tree(Part *part);

// Object occurrences (nx_assem_occ_ents.cpp): true when the tag is a live
// one, with its part occurrence and prototype object (either may be null).
bool object_occurrence(tag_t tag, tag_t *part_occurrence, tag_t *prototype);

}  // namespace nx

#endif
