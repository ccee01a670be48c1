// The CATIA V4 assembly file reader.
#ifndef QX_CATIA4_READ_ASSEMBLY_READ_H
#define QX_CATIA4_READ_ASSEMBLY_READ_H

struct gco_block;

// Reads the assembly file path and the tree it names into the store: 0, or
// -1 with read_status set when the file cannot be used or nothing was read.
int read_cat_assembly(const char *path, gco_block *store);

#endif
