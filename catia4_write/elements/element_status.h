// The status every element routine of the CATIA V4 writer gives when an
// element cannot be made: a body, the record or its index entry could not be
// built or appended, so nothing of the element is in the model. 0 is
// success; the few other statuses a routine can give are named beside it.
#ifndef QX_CATIA4_WRITE_ELEMENTS_ELEMENT_STATUS_H
#define QX_CATIA4_WRITE_ELEMENTS_ELEMENT_STATUS_H

enum { CAT_ELEMENT_FAILED = 1994 };

#endif
