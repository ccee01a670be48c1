// The codes the CATIA V4 element interface answers with besides 0: every
// routine that reads an element for the drafting, solid and CSG readers
// gives these same numbers for the same faults, so they are written here
// once and each room names them from here.
#ifndef QX_CATIA4_READ_FILE_ELEMENT_INTERFACE_CODES_H
#define QX_CATIA4_READ_FILE_ELEMENT_INTERFACE_CODES_H

enum {
    CAT_ELEMENT_OFF_PLANE = 14,     // the element lies on another background plane than the current one
    CAT_ELEMENT_UNREADABLE = 1994,  // the element's data cannot be read, or a part of it cannot be built
    CAT_ELEMENT_NO_MEMORY = 1998,   // a work buffer cannot be allocated (or is too small for the element)
};

#endif
