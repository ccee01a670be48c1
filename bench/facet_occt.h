// Open CASCADE side of the face facetting benchmark (built only when Open
// CASCADE is found): the bench faces built from the same parameters as the
// store fixtures and meshed by BRepMesh_IncrementalMesh.
#ifndef QX_BENCH_FACET_OCCT_H
#define QX_BENCH_FACET_OCCT_H

struct occt_bench_face;

// Kinds in the order of the bench's fixture names: plate with a hole,
// cylinder, cone and torus patches, the trimmed twisted patch.
occt_bench_face *make_occt_bench_face(int kind);
void free_occt_bench_face(occt_bench_face *f);
// Meshes the face afresh at the absolute linear deflection, one thread,
// the angular deflection wide enough that the linear one governs: the
// triangle count.
long occt_mesh_bench_face(occt_bench_face *f, double deflection);
// Largest distance of a triangle centroid of the last mesh from the surface.
double occt_bench_centroid_deviation(occt_bench_face *f);

#endif
