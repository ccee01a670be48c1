// The objects an NX section outputs (an EXTRUDE's profile) and the report
// of the section in the progress file: its rules with their inputs,
// tolerances, connectors and outputs, its start, and the geometry of every
// output curve. Object types are named from NX's own type header when the
// installation has one.
#ifndef QX_NX_READ_FEATURES_SECTION_DATA_H
#define QX_NX_READ_FEATURES_SECTION_DATA_H

#include "platform/nx_ugopen/uf_defs.h"

struct UF_SC_input_data_s;
struct UF_CURVE_struct_s;

// The section's output objects of every rule, rules and outputs in NX's
// order: *count tags (malloc) and as many malloc'ed copies of "Extrude
// Section" (malloc'ed array). 0 and null arrays when there are none.
// Always 0.
int get_section_data(tag_t section, int *count, tag_t **tags, char ***names);
// Reports the section's rules and collects their output objects; the
// out-values are set only when at least one was found.
void read_section_rules(tag_t section, int *count, tag_t **tags, char ***names);
// Releases what get_section_data gave.
void free_section_data(int count, tag_t **tags, char ***names);

// Reports selection-intent rules (count, types, inputs).
void report_section_rules(int n_rules, const int *rule_types, const struct UF_SC_input_data_s *rules);
// Reports one output curve's type and geometry.
void report_curve_struct_data(struct UF_CURVE_struct_s *curve);

// The name of an NX object type and subtype, at most `size` bytes with the
// end: built in for arcs, expressions and parts, else from
// UGII_BASE_DIR/ugopen/uf_object_types.h ("(uf_object_types.h not found)"
// without one). The file is read once and kept for the run.
void lookup_ug_object_type_name(int type, int subtype, char *name, int size);
// Forgets the kept type file (tests give each case a file of its own).
void reset_ug_object_type_names(void);

// For a nonzero status: the error report of the NX call `call` made at
// `line` of `unit`. Returns the status.
int report_uf_call_error(const char *unit, int line, const char *call, int status);

// The report lines.
void report_int(const char *label, int value);
void report_double(const char *label, double value);
void report_logical(const char *label, int value);
void report_section_object(const char *label, tag_t object);
void report_double_array(const char *label, const double *values, int rows, int columns);

#endif
