// Names and default views of details and dittos, prepared before the
// entities of a model are written: detail names of at most 16 characters,
// ditto names of at most 68, both upper case, ditto names made unique.
#ifndef QX_CATIA4_WRITE_ENTITIES_DETAIL_NAMES_H
#define QX_CATIA4_WRITE_ENTITIES_DETAIL_NAMES_H

#include "catia4_write/file/write_state.h"

struct gco_data;

enum { CAT_DETAIL_NAME_MAX = 16, CAT_DITTO_NAME_MAX = 68 };

// Upper-cases the terminated name and fits it to its limit: trailing blanks
// from the limit on go first, then inner blanks, then underscores (each
// pass skips the character that moves into a freed place), then the rest is
// cut.
void fit_cat_detail_name(char *name);
void fit_cat_ditto_name(char *name);
// The default view of the detail (or group) id: view[0] the scale, view[1
// to 3] the centre, from the box of its members in model units. Ids at or
// beyond the model's count entries add nothing.
void calc_detail_view(const cat_write_state *ws, gco_data *entries, int count, int id, double view[4]);
// Gives every DITTO with a TAG a fitted name that no ditto before it has:
// a repeated name takes the first free suffix "-1", "-2", ..., its stem cut
// so that it stays within 68 characters. Dittos without a TAG stay so.
void make_ditto_names_unique(gco_data *entries, int count);

#endif
