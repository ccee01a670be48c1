// A count of the changes to what a view's fit reads, so that a fit over
// nothing changed can answer its last result at once.
#ifndef QX_PLATFORM_NX_CORE_NX_VIEW_INPUTS_H
#define QX_PLATFORM_NX_CORE_NX_VIEW_INPUTS_H

#include "platform/nx_ugopen/uf_obj.h"

namespace nx {

// What a fit (uc6432) reads beside the view itself: which points, lines,
// arcs, conics and splines the session's parts hold, their values, poles,
// matrices (and those matrices' values), blanking and layers, the parts'
// layer status as far as it shows a layer or not, the views' own layer
// visibility and the objects' per-view states (dependent in a view, erased
// from it). Every change to any of these counts one; a change elsewhere
// (colours, names, attributes, bodies, the view's centre) need not. The
// count is of the session, not of one part: a change in any part counts
// for all.
extern unsigned long long view_input_changes;
// The changes of those that the drafting's fit index does not follow object
// by object (all but an object's per-view states and a view's own layers):
// the index is made again after any of them.
extern unsigned long long view_index_changes;

inline void note_view_input_change()
{
    view_input_changes++;
    view_index_changes++;
}

// A count of the places where a view may become a member view that is not
// out of date (a member view made or read, a drawing's views updated, views
// exported into a part), so that a list of those views can be kept between
// changes of one object's view dependency.
extern unsigned long long member_view_changes;

inline void note_member_view_change()
{
    member_view_changes++;
}

// A count of the names given to views (set_object_name), so that a view
// found by its name can be kept until a view is named again.
extern unsigned long long view_name_changes;

// A change to an object's per-view states or a view's own layers, whose
// caller tells the fit index which slots to take again.
inline void note_view_state_change()
{
    view_input_changes++;
}

// The kinds a fit takes the points of.
inline bool fit_reads_kind(int type)
{
    return type == UF_point_type || type == UF_line_type || type == UF_circle_type || type == UF_conic_type ||
           type == UF_spline_type;
}

}  // namespace nx

#endif
