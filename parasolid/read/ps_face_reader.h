// Kernel faces read into store faces: the face's surface (natively or as a
// B-spline bounded as the trimming options say), its loops of edges (read
// through the edge reader and shared through the body's read index) and
// vertex loops, its colour and translucency; and the attribute readers and
// room check the body reader shares.
#ifndef QX_PARASOLID_READ_PS_FACE_READER_H
#define QX_PARASOLID_READ_PS_FACE_READER_H

struct gco_block;
struct face;
struct ps_read_index;

// Reports "Error in entity input - %d allocated, %d input\n", sets the
// read status to 1 and returns -1.
int report_entity_overflow(int capacity, int needed);
// Room for `count` more entries (the store grows); 0, or -1 after
// report_entity_overflow when it cannot.
int reserve_ps_read_entries(gco_block *store, int count);

// Packed colour trunc(255 R) 65536 + trunc(255 G) 256 + trunc(255 B) of the
// entity's "SDL/TYSA_COLOUR" attribute (black is 0), or -1 when it has
// none or it cannot be read.
int get_ps_colour(int entity_tag);
// The first real of the entity's "SDL/TYSA_TRANSLUCENCY" attribute, or -1.
double get_ps_translucency(int entity_tag);

// The kernel surface type of a face (OUTSUR of its surface). 0 or -1.
int rd_face_surf_ps(int face_tag, int *surface_type);

// The face's surface entry appended (usage 'g' is the caller's): natively
// where the options allow, else as a B-spline psurface with PSSURFTYPE.
// *dirn 1, or -1 when a native surface runs against the face. 0 or -1.
int rd_face_surface(int face_tag, int surface_type, gco_block *store, int *dirn);

// One loop of edges from position `offset` of the face's entries; *count
// (in and out) the loop's edge count after repeated pairs are dropped. 0
// or -1.
int rd_loop_edges_ps(int face_tag, int loop_tag, int *count, const int *edge_tags, int offset, gco_block *store,
                     ps_read_index *index, face *f);
// One loop without edges: 0 (a vertex entry made, the entry minus its id),
// -1 failure, -2 the surface has no collapsed side there, -3 a plane or
// cylinder.
int rd_vertex_loop_ps(int face_tag, int loop_tag, int offset, gco_block *store, face *f);

// Reads the face: its surface entry, its edges, curves and vertices, then
// the FACE entry (he_id the face tag, COLOUR and OPACITY where the kernel
// has them); each edge takes the face into its face list. *face_id its id,
// *surface_type the kernel's surface type. 0 or -1 (entries already
// appended stay; the caller removes them).
int rd_face(int face_tag, gco_block *store, ps_read_index *index, int *face_id, int *surface_type);

#endif
