// The sample store of the solid converter's tests and of
// `write_gco_dump PATH text|binary solids`: a 2 x 3 x 4 box (one of its
// faces on a flat psurface), a cylinder of radius 1.5 and height 2 about z
// at (10, 0, 0) (two half faces on one cylinder, plane caps bounded by
// arcs) as B-rep solids, and an open box 1 x 1 x 1 at (20, 0, 0) without
// its top face. Lengths are millimetres; every entry's he_id is its id + 1000.
#ifndef QX_TESTS_PARASOLID_CONVERT_CONVERTER_SAMPLE_STORE_H
#define QX_TESTS_PARASOLID_CONVERT_CONVERTER_SAMPLE_STORE_H

struct gco_block;

// Fills an empty store (init_gco_block done by the caller); 0 or -1.
int make_converter_sample_store(gco_block *store);

// The parts one by one, appended to a store: their solid's id, or -1.
int add_sample_box(gco_block *store, const double corner[3], const double lengths[3], bool psurface_face);
int add_sample_cylinder(gco_block *store, const double centre[3], double radius, double height);
// A box whose face on its top plane is taken out: an OPENSOL.
int add_sample_open_box(gco_block *store, const double corner[3], const double lengths[3]);

#endif
