// Byte offsets of the sections of a new model file with the initial
// elements only: the MODEL section, the DATA pointer record and section,
// the INDEX pointer record and section.
#ifndef QX_TESTS_CATIA4_WRITE_NEW_MODEL_OFFSETS_H
#define QX_TESTS_CATIA4_WRITE_NEW_MODEL_OFFSETS_H

enum { MODEL = 320, DATA_PTR = 1920, DATA = 2000, INDEX_PTR = 4000, INDEX = 4080 };

#endif
