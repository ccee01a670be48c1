// Kernel shells, single faces, wire edges and points read into the store,
// and the density of a body.
#ifndef QX_PARASOLID_READ_PS_SHELL_READER_H
#define QX_PARASOLID_READ_PS_SHELL_READER_H

struct gco_block;
struct ps_read_index;

// Reads every face of a shell (rd_face). A face that fails is taken out
// again (its entries freed, its edges off the vertices read before it) and
// read alone afterwards (rd_single_face_ps). *count the number of faces
// stored here, face_ids and surface_types one value each (room for as many
// as the shell has faces). 0, -1 on a kernel failure before the faces are
// read, or the sum of the failed faces' results.
int RD_shell(int shell_tag, gco_block *store, ps_read_index *index, int *nfaces, int *face_ids, int *surface_types);

// One face read alone and defined as a one-face open solid (OPENSOL). 0,
// or -1 with every entry made since the call freed.
int rd_single_face_ps(int face_tag, gco_block *store);

// The edges of a wire body's shell as standalone curves (usage 'n', he_id
// the kernel curve's tag; circles as arcs, lines as two-point strings).
// 0, or -1 with every entry made since the call freed.
int rd_wire_shell_edges(int body_tag, int shell_tag, gco_block *store);

// A kernel point as a POINT entry. 0 or -1.
int rd_point(int point_tag, gco_block *store);

// The body's "SDL/TYSA_DENSITY" (kilograms per cubic metre) in the store's
// mass per cubic model unit: kilograms per cubic millimetre for a
// millimetre model (scale_factor 1000), pounds per cubic inch for an inch
// model. 0, or -1 when the body has none.
int read_ps_density(int body_tag, double *density);

#endif
