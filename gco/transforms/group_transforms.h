// The transform of a group's members, each once in a walk, and the
// clearing of the marks that make it so.
#ifndef QX_GCO_GROUP_TRANSFORMS_H
#define QX_GCO_GROUP_TRANSFORMS_H

struct gco_data;

// Every member whose usage is not 't' is transformed (a group member
// through its own members) and marked 't', so an entity in several groups
// of one walk moves once; a group that holds itself, directly or through
// others, is walked once. The sum of the members' results; -1 when the
// entry is not a GROUP.
int transform_group(gco_data *entries, int index, const double matrix[12]);

// Turns the 't' marks of the group's members, nested groups first, back
// into 'g'. The sum of the nested results; -1 when the entry is not a
// GROUP.
int clear_group_marks(gco_data *entries, int index);

// The same for a store whose entry count is known: a member id at or
// beyond `count` is reported and counted as a failure, never read.
int transform_group_in(gco_data *entries, int count, int index, const double matrix[12]);
int clear_group_marks_in(gco_data *entries, int count, int index);

#endif
