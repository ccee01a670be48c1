// Stand-ins of the services the kernel writers call whose owners are not
// built yet. Each says "not built yet"; see ps_write_pending.cpp.
#ifndef QX_PARASOLID_WRITE_PS_WRITE_PENDING_H
#define QX_PARASOLID_WRITE_PS_WRITE_PENDING_H

struct gco_data;
struct face;

// The diagnostic print of a face with its loops, edge curves and the gaps
// at a 3D tolerance (mode 2). A diagnostic only: the stand-in writes its
// line at the debug level and nothing is counted.
void print_face_diagnostics(gco_data *entries, int face_id, const face *record, int mode,
                            double tolerance);


#endif
