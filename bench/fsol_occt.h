// Open CASCADE side of the facetted solid benchmark (built only when Open
// CASCADE is found): the closed cylinder and sphere of the bench's solids
// meshed whole by BRepMesh_IncrementalMesh.
#ifndef QX_BENCH_FSOL_OCCT_H
#define QX_BENCH_FSOL_OCCT_H

// kind 0: cylinder of radius 5 and height 10; 1: sphere of radius 5.
// Meshes it afresh at the absolute linear deflection, one thread: the
// triangle count.
long occt_mesh_bench_solid(int kind, double deflection);

#endif
