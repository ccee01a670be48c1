// The CATIA V4 volume reader: a volume element (shells of faces) becomes a
// store B-rep solid, BREPSOL with shared edges and vertices and outward
// faces, or OPENSOL when one of its checks fails.
#ifndef QX_CATIA4_READ_SOLIDS_VOLUME_READER_H
#define QX_CATIA4_READ_SOLIDS_VOLUME_READER_H

#include <cstddef>
#include <cstdint>
#include "catia4_read/file/element_id_map.h"

struct gco_block;
struct gco_data;

// The shell table of a volume: per shell its face count, per face (shell
// after shell) its element and its sense (1 used in its own direction, 2
// reversed). Heap arrays, released by free_volume_shell_table.
struct volume_shell_table {
    int nshells;
    int nfaces;       // the sum of counts
    int32_t *counts;  // [nshells]
    int32_t *faces;   // [nfaces] face element numbers, 0 when not known
    int32_t *senses;  // [nfaces]
};
void free_volume_shell_table(volume_shell_table *table);

// Decodes a shell table: 16-bit big-endian words, the shell count, then
// each shell's face count; one sense byte per face from byte
// ((shells + 1) / 4) * 8 + 8 (non-zero: sense 1). Face elements stay 0.
// 0, or -1 for a table shorter than it says.
int decode_volume_shell_table(const unsigned char *bytes, size_t length, volume_shell_table *table);

// The volume's shell table (sub-record 59, else 2) with its faces from the
// reference list in the same order. *ier 0; 1 no table; 2 a table that does
// not fit its data; 3 the reference list fails or is shorter than the table.
void get_volume_shell_table(int model, int jvol, volume_shell_table *table, int *ier);

// The per-face colour table of a volume container (reader type -2,
// subtype 0): group count, count, six values and one colour per face
// position (heap, *ncolours long; 0 none, else colour c + 1 for the pair
// 128, c). *ier 0; -1 not such a container; -2 no sub-record 2; -3 data
// not read.
void get_volume_face_colours(int model, int jvol, int *ngroups, int *count, double values[6], int **colours,
                             int *ncolours, int *ier);

// Faces i < j whose base surfaces are psurfaces read from the same element:
// both copies closed exactly where face i's is closed. Always 0.
int align_shared_closed_surfaces(int nfaces, const int32_t *faces, gco_data *entries, int ngco);

// Compares the solid's shells with the volume's shell table: -1 shell
// count differs, -2 a shell's face count differs; a shell whose faces all
// disagree with their senses has every dirn negated; else the gco id of
// the first face that disagrees with its shell's first face, or 0.
int check_volume_domains(gco_data *entries, int solid_id, const volume_shell_table *table);

// Orients the first shell of the solid outward from the vertex of largest
// x: the face there whose edges stay nearest that vertex's x decides by its
// normal's x component. 0, or -1 when a curve or surface cannot be
// evaluated.
int orient_volume_by_extreme_vertex(gco_data *entries, int ngco, int solid_id);

// Reads volume element jvol (caller's colour `colour`) into the store at
// num_ents. 0 BREPSOL; 1 to 4 OPENSOL (1 edge merge, 2 shell split or
// sewing, 3 or 4 orientation failed); -2 faces were skipped (OPENSOL);
// -1 a check failed under QX_ALLOW_CATIA_SOLIDE_FAILURE or the reference
// list failed; -19 / -20 a face element without information / not a face;
// the face reader's code minus 100 when a face failed. Only with a solid
// written (0 to 4, -2) does num_ents move; otherwise nothing is left.
int RD_volume_CATIA(int model, int jvol, cat_id_map *gco_ids, int colour, gco_block *store);

#endif
