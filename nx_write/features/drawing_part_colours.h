// The master's colour table, copied into its drawing parts.
#ifndef QX_NX_WRITE_FEATURES_DRAWING_PART_COLOURS_H
#define QX_NX_WRITE_FEATURES_DRAWING_PART_COLOURS_H

// One colour: its number, the colour model (always 0), its name (NX's, for
// UF_free) and its three values in that model.
struct colour_entry {
    int index;
    int model;
    char *name;
    double values[3];
};

// The display part's colours from 0 up, into a new table (free it with
// free_colour_table). 0; the failing NX status when a colour cannot be read
// (the table holds those read before it); 1 when the count cannot be asked
// or the table cannot be made (no table).
int read_master_colour_table(colour_entry **table, int *count);
// Writes colours 1 to count - 1 into the display part (colour 0, the
// background, stays the part's own); a failure is reported and the next
// colour follows. The status of the last write.
int set_colour_table_ug(const colour_entry *table, int count);
// Releases a table and the names it holds.
void free_colour_table(colour_entry **table, int count);

#endif
