// Drafts and views of the model being written: a draft (a named sheet)
// with its first view, further views each with their axis element and a
// background plane of their own, and the current view, whose plane every
// 2D element is placed in. Chain row 3 holds each draft (negated) followed
// by its views.
#ifndef QX_CATIA4_WRITE_ELEMENTS_VIEW_ELEMENTS_H
#define QX_CATIA4_WRITE_ELEMENTS_VIEW_ELEMENTS_H

#include "catia4_write/elements/element_status.h"
#include "catia4_write/file/write_state.h"

// Codes of the routines besides CAT_ELEMENT_FAILED.
enum { CAT_VIEW_UNKNOWN = 5014 };

// A draft of the name (1 to 16 characters; a name a start part's draft
// begins with takes "_00", "_01" ... at its 14th character at most) and its
// first view, on the plane of the model's initial view and current. ier 0
// or CAT_ELEMENT_FAILED.
void create_cat_draft(cat_write_state *ws, int *model, const int *name_length, const char *name, int *draft, int *view,
                      int *ier);
// A view of the latest draft through origin with the axes u and v, on a new
// background plane (out), with its axis element; it becomes the current
// view. show 1 shows it. ier 0 or CAT_ELEMENT_FAILED.
void create_cat_view(cat_write_state *ws, int *model, const double origin[3], const double u[3], const double v[3],
                     const int *show, int *plane, int *view, int *axis, int *ier);
// ier 0, or 5014 for a view not in the view table or an INDEX update that
// failed (the current view stays).
void set_cat_cur_view(cat_write_state *ws, int *model, const int *view, int *ier);
// Writes the translation, the scale (when above 1e-5) and the clip box
// (x minimum, x maximum, y maximum, y minimum; written when any of them
// differs from 0 by more than 1e-5) into the view's record, and a view
// angle in degrees other than 0 as the view's turn. The caller's values are
// not changed. ier 0 or CAT_ELEMENT_FAILED.
void modify_cat_view(cat_write_state *ws, int *model, const int *view, const double *scale, const void *unused,
                     const double *angle, const double translation[2], const double clip[4], const int *show, int *ier);
// Every output 0, ier 0.
void get_cat_view_parms(cat_write_state *ws, int *model, const int *view, double *scale, double *angle,
                        double translation[2], double clip[4], int *show, int *ier);

// Builders: 0, or -1 when memory runs out.
int build_cat_draft_rec(cat_write_state *ws, int name_length, const char *name, unsigned char **record, int *size);
int build_cat_draft_index(cat_write_state *ws, unsigned char **entry, int data_size, int *draft);
// The identifier of the next view: the pending view name (cut to 70,
// blank-padded to a multiple of 8) or "*VU" and view_counter + 1. ident:
// room for 97 bytes.
int make_cat_view_ident(cat_write_state *ws, int *length, char *ident);
// body: the kind-6 flags and 13 floats.
struct cat_view_body {
    int flags;
    double f[13];
};
int build_cat_view_rec(cat_write_state *ws, int ident_length, const char *ident, const cat_view_body *body,
                       unsigned char **record, int *size);
// plane: 0 a new plane (view not current, not registered), below 0 the
// plane of the first view of the table, above 0 kept (both registered and
// current). -3 when the draft's serial could not be written (the view is
// still registered).
int build_cat_view_index(cat_write_state *ws, unsigned char **entry, int data_size, int *plane, int *view);
int build_cat_view_axis_rec(cat_write_state *ws, const double m[6], unsigned char **record, int *size);
int build_cat_view_axis_index(cat_write_state *ws, int plane, unsigned char **entry, int data_size, int *axis);
// m: the view matrix (u.u', u.v', v.u', v.v', u.o, v.o) of the unit axes
// u', v'; placement: origin x, u' x, v' x, origin y, ... as the plane table
// holds it.
void calc_cat_view_axes(const double origin[3], const double u[3], const double v[3], double m[6], double placement[9]);
// Moves the current-view mark (byte 5 of the entries) from the old view to
// the new one, whose INDEX address comes back: 0, -3 read, -4 write.
int switch_cat_cur_view(cat_write_state *ws, int32_t old_view, int32_t new_view, int32_t *new_index);
// The plane's entry in the plane table of the master workspace record,
// overwritten or appended: 0, or -1.
int add_cat_plane_entry(cat_write_state *ws, int plane, const double placement[9]);

#endif
