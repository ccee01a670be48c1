// Kernel bodies read into store solids: solid bodies into B-rep solids
// grouped by external and void shells, sheets into open solids, wires and
// minimum bodies into wireframe, with the label, merging, the body check
// and the mass and density attributes.
#ifndef QX_PARASOLID_READ_PS_BODY_READER_H
#define QX_PARASOLID_READ_PS_BODY_READER_H

struct gco_block;
struct gco_data;

// Reads the body into the store (entries appended). *merge_status 1 when
// MERGEN did not run, else its code (0 merged, 48 nothing merged). 0, -1,
// or the failure of the last region read; a failure sets the read status.
int RD_body(int body_tag, gco_block *store, int *merge_status);
// True when RD_body merges the faces and edges of the bodies it reads into
// this store (MERGEN): the read then changes the kernel's body.
bool rd_body_merges(const gco_block *store);

// A group of shells (an external shell and its voids, or one open shell)
// read into one BREPSOL or OPENSOL entry; area, volume (square and cubic
// metres) and centre (metres) of its region for MPROPS. 0, -2 when the
// shells have no faces, -1 or a step's failure.
int rd_shells_to_solid(int body_tag, int nshells, const int *shells, int body_type, gco_block *store, double area,
                       double volume, const double centre[3]);

// Every face of a shell read as a one-face open solid. 0, -2 for a shell
// without faces, or the code of the last face's surface enquiry.
int RD_shell_faces(int shell_tag, gco_block *store);
// A wire body's shell (its one face's loops, or its edges) as curves.
int RD_wire_shell(int body_tag, int shell_tag, gco_block *store);
// A minimum body's shell as a point.
int RD_minimal_shell(int body_tag, int shell_tag, gco_block *store);

// The kernel's check of the body before reading, reported; faults set the
// read status.
void check_read_body(int body_tag);

// The one- and two-face open solids of entries first to end - 1 merged
// into the first of them; the others erased (he_id -1) and their faces
// pointed at the kept one.
void regroup_liteprep_open_solids(gco_data *entries, int first, int end);

// The accuracy of mass properties from QX_UG_MASS_PROP_ACC: its value when
// it is a number from 0 to 1, else 0.99 (a value that is no number, such
// as "abc", is refused with a warning).
double ps_mass_prop_accuracy(void);

#endif
