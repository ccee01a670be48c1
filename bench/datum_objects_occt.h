// Open CASCADE side of the datum objects benchmark (built only when Open
// CASCADE is found): the two extension line feet of each dimension carried
// from the drawing into the model by a scale and a translation, each made a
// vertex.
#ifndef QX_BENCH_DATUM_OBJECTS_OCCT_H
#define QX_BENCH_DATUM_OBJECTS_OCCT_H

// Two vertices for each of n dimensions (millimetres): how many were made.
int occt_datum_vertices(int n);

#endif
