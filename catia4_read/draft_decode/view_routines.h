// The views of the drafts of a CATIA V4 model, in the form of the CATIA V4
// interface routines: every argument by address, the first (the model) not
// read, an error code out. gisvi1 steps through the views of a sheet (or of
// every sheet from the first) of the current workspace; girvie reads one
// view: its sheet, workspace, background plane, scale, angle, translation,
// clip box and show state from its sub-record 6.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_VIEW_ROUTINES_H
#define QX_CATIA4_READ_DRAFT_DECODE_VIEW_ROUTINES_H

// The code of the view routines beside the element interface's
// (catia4_read/file/element_interface_codes.h).
enum {
    CAT_DRAFT_UNKNOWN_VIEW = 5061,
};

// numpln 0: any background plane; jsht 0: from the first sheet of the
// table on; jadp the view found before (0 to start). jadf the next view (0
// none), iend 1 when none was found without an error. A sheet the table
// does not hold has no views. ier 0, 1994 (the table cannot be built) or
// 5061 (jadp is not a view of the sheets searched).
void gisvi1(const int *mnum, const int *numpln, const int *jsht, const int *jadp, int *jadf, int *iend, int *ier);

// The view jview (an element id): its sheet and workspace (element ids),
// type 1, background plane, axis 0, scale, symmetry 0, angle in degrees,
// translation, clip box (x minimum, x maximum, y maximum, y minimum) and
// show state (byte 0 of sub-record 6). ier 0 or 1994.
void girvie(const int *mnum, const int *jview, int *jsht, int *jwsp, int *ityp, int *npl, int *jaxs, double *scale,
            int *isym, double *ang, double tr[2], double clip[4], int *ishow, int *ier);

// The angle in degrees of the view whose stored cosine and sine are c, s:
// the direction of (c, s), in (-180, 180]; 0 for (0, 0).
double view_angle_catia(double c, double s);

#endif
