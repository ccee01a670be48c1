// A store B-rep or open solid written into the kernel face by face: each
// face separated into a one-face open solid, fixed, made a sheet (or a
// sheet and wires), and the sheets sewn into checked solids.
#ifndef QX_PARASOLID_WRITE_PS_BREP_SOLID_WRITER_H
#define QX_PARASOLID_WRITE_PS_BREP_SOLID_WRITER_H

struct gco_data;

// The bodies made for solid gco_id go into tags (room for `capacity`; a
// body beyond it is reported and deleted), their number into *ntags; the
// run's counts of face bodies made and of failed faces grow. The lines of
// each one-face solid stay in temporary captures until its outcome is
// known: a face that succeeds drops the lines of its earlier attempts, a
// solid that succeeds drops its preparation lines. The solid error flag is
// cleared for each one-face solid and put back when it succeeded; it stays
// set after a failure. 0 when at least one tag was made, else -1.
int put_brep_solid_ps(gco_data *entries, int gco_id, int *tags, int capacity, int *ntags, int *nface_bodies,
                      int *nfailed);

// The body's geometry simplified (SIMPEN 13681): a failure or the number
// of items simplified reported.
void simplify_ps_body(int body);

// The closed faces and edges of a body made without the kernel's checks
// split (SPLTEN), the list of new entities deleted. The kernel's code.
int split_closed_ps_body(int body);

#endif
