// The CAD property mapping file: how each source attribute name becomes a
// target property (passed on under a name, suppressed or hidden, with a
// default value, value type and units). Named by cad_prop_map_file; a file
// that does not exist is created with a comment header and then collects
// the names met, for the user to edit before the next run. Loaded at the
// first lookup and kept for the run.
//
// A line holds six comma-separated fields: source name, target name, data
// derived from (0 do not convert, 1 as given, 6 as given and hidden; 2 to 5
// are not accepted), default value, value type, default units. In the two
// names a comma after an odd number of backslashes is part of the name.
#ifndef QX_GCO_CAD_PROPERTY_MAP_H
#define QX_GCO_CAD_PROPERTY_MAP_H

// Longest mapping line taken; longer lines are ignored with a message.
enum { CAD_PROPERTY_LINE_MAX = 1023 };

// 1 when name is mapped (the outputs set, texts owned by the table), 0
// when not (a null path too); the caller then keeps the name as it is.
int lookup_cad_property(const char *path, const char *name, const char **target, int *derive,
                        const char **default_value, const char **value_type, const char **default_units);
// Loads the table (or creates the file with its header only) and returns
// its state: the number of mappings, -1 when this run created the file, 0
// when nothing is loaded (a null path, a file of comments only, an
// unreadable file).
int cad_property_map_count(const char *path);
// 1 and the fields of mapping `index`, or 0 when there is none.
int get_cad_property_mapping(int index, const char **source, const char **target, int *derive,
                             const char **default_value, const char **value_type, const char **default_units);
void free_cad_property_map(void);

#endif
