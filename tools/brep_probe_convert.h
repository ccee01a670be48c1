// The probe's convert stage: brep_probe KIND convert [values] [--xmt FILE]
// builds a primitive of the kind in a store, converts it to a B-rep entity
// table and prints the table's entry count, its linkage check and its
// Euler value; with --xmt the table's solid is filed through the kernel
// bridge (read it with tools/kernel_list --mm).
#ifndef QX_TOOLS_BREP_PROBE_CONVERT_H
#define QX_TOOLS_BREP_PROBE_CONVERT_H

#include <map>
#include <string>

struct gco_block;

// The values given as --name value pairs.
typedef std::map<std::string, double> probe_values;

// One kind of primitive: its name, the values it takes (with defaults),
// a line of help, and the conversion: the primitive built into `store`
// and converted into `table`; 0, or -1 after its message.
struct probe_convert_kind {
    const char *name;
    const char *values;  // "name=default name=default ..."
    const char *help;
    int (*convert)(const probe_values &values, const std::map<std::string, std::string> &words, gco_block *store,
                   gco_block *table);
};

// The pyramid (brep_probe_convert.cpp); the closed tube and the open patches
// of the close primitive (brep_probe_close.cpp).
extern const probe_convert_kind probe_pyramid_kind;
extern const probe_convert_kind probe_close_tube_kind;
extern const probe_convert_kind probe_close_patch_kind;
// The project primitive over a square face (brep_probe_project.cpp).
extern const probe_convert_kind probe_project_kind;

// Appends a store entry of a used-by-another header holding the record;
// its id, or -1.
int probe_add_entry(gco_block *store, int type, void *record);

// Every probe's run log: default options in millimetres, errors and
// warnings to stderr.
void probe_log_to_stderr();

// Files the table's solids as kernel bodies in `xmt` and says so, or says
// why not on stderr; 0 or -1.
int probe_file_bodies(gco_block *table, const char *xmt);

// brep_probe KIND convert ...: the exit code (0 converted and, when asked,
// filed; 1 the conversion or the filing failed; 2 a bad command line).
int probe_convert_main(int argc, char **argv);

#endif
