// A store open (or B-rep) solid written into the kernel as sheet bodies:
// face by face, or the whole open solid at once by tolerant modelling when
// asked, with the native 2D curves first when `ps_use2d` is on; the sheets
// sewn, tiny and superfluous bodies deleted, the solid's attributes given
// to what remains. Also the explanation of a single face's fault and the
// body summary that picks the superfluous bodies.
#ifndef QX_PARASOLID_WRITE_PS_OPEN_SOLID_WRITER_H
#define QX_PARASOLID_WRITE_PS_OPEN_SOLID_WRITER_H

struct gco_data;

// The bodies of solid gco_id go into tags (room for `capacity`; a body
// beyond it is reported and deleted), their number into *ntags; the run's
// counts of face bodies made (the faces of a whole-solid body) and of
// failed faces grow. A face the kernel finds redundant (state 16402) is
// dropped with a warning and the solid goes on; any other failure counts
// the face as failed and sets the solid error flag. With `ps_use2d`, the
// first failure deletes what was made and starts again with full
// preparation (the option is on again at the end). A body the summary
// drops is deleted from the kernel with a warning. Options: ps_use2d,
// brep_prep, create_osol_topol, fix_degen, create_wire, pssimp, pssew,
// split_brep, keep_bodies; QXL_DEBUG. 0 when at least one tag results,
// else -1.
int put_open_solid_ps(gco_data *entries, int gco_id, int *tags, int capacity, int *ntags, int *nface_bodies,
                      int *nfailed);

// Why the face creator failed: with a non-zero kernel code one line with
// the code, else the face state explained, at the info level. Returns 0.
int report_single_face_fault(int kernel_code, int state);

// One body of the summary.
struct ps_body_record {
    int tag;
    int type;  // 5601 solid, other sheet
    int tiny;  // 1 when its box diagonal is below 0.0254 / units_factor
    int nfaces;
    double area;  // model units squared: a solid's periphery, a sheet's amount
    int keep;     // 1 keep, 0 drop, -1 not classified (its type unknown)
};

// One record per tag into *records (malloc'd, the caller frees), each
// body's type, faces, box and area reported at the debug level; a body is
// kept unless it is tiny or its area is below a thousandth of the largest.
// 0, or -1 when the records cannot be allocated.
int summarize_ps_bodies(int count, const int *tags, ps_body_record **records);

#endif
