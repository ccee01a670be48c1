// A new kernel body whose check still finds faults, explained in terms of
// the store solid it was made from, and the decision whether it stays.
#ifndef QX_PARASOLID_WRITE_PS_BODY_CHECK_H
#define QX_PARASOLID_WRITE_PS_BODY_CHECK_H

struct gco_data;

// The three lists as CHCKEN hands them out (tokens, the entity each fault
// names, per fault a real list of its position in metres or 0) with their
// count; the store solid and the tag array of its topology (faces at
// tags[face_offset ..], edges at tags[edge_offset ..] with their store ids
// in edge_ids). The entity of a face-face fault (13816, 13829) is a tag
// list of its two faces. Each fault is explained in the progress file. A single
// inside-out fault on a body of negative volume turns the body inside out
// (NEGENT). Answers 10 when the body stays, 0 when it is given up. Faults
// that are all face-face faults (13816, 13829) keep the body, but the run
// is marked as having had errors and says so.
int check_ps_body_against_store(int body, int tokens, int entities, int positions, int n_faults, gco_data *entries,
                                int solid_id, const int *tags, int face_offset, int face_count, int edge_offset,
                                int edge_count, const int *edge_ids);

#endif
