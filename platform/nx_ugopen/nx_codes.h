// Status codes of the NX stand-in. Every UF call returns 0 on success or one
// of these; UF_get_fail_message gives each its text.
#ifndef QX_PLATFORM_NX_UGOPEN_NX_CODES_H
#define QX_PLATFORM_NX_UGOPEN_NX_CODES_H

enum {
    NX_ERR_NOT_INITIALIZED = 1001,  // NX Open not initialised
    NX_ERR_BAD_TAG = 1002,          // no live object has this tag
    NX_ERR_WRONG_TYPE = 1003,       // the object is not of the kind the call needs
    NX_ERR_BAD_ARGUMENT = 1004,     // a null pointer or a value out of range
    NX_ERR_NO_MEMORY = 1005,
    NX_ERR_NOT_SUPPORTED = 1006,  // needs a modelling kernel the stand-in has not
    NX_ERR_NO_PART = 1007,        // no work or display part
    NX_ERR_FILE_NOT_FOUND = 1010,
    NX_ERR_NOT_A_PART_FILE = 1011,    // the first line is not a stand-in part header
    NX_ERR_DAMAGED_PART_FILE = 1012,  // cut short or malformed records
    NX_ERR_NEWER_VERSION = 1013,
    NX_ERR_WRITE_FAILED = 1014,
    NX_ERR_PART_LOADED = 1015,  // a part of that name is already in the session
    NX_ERR_NAME_TOO_LONG = 1016,
    NX_ERR_NO_ATTRIBUTE = 1017,
    NX_ERR_BAD_LAYER = 1018,
    NX_ERR_BAD_COLOR = 1019,
    NX_ERR_NOT_FOUND = 1020,  // no view, default or variable of that name
    NX_ERR_BAD_FILE_NAME = 1021,
    NX_ERR_BAD_GEOMETRY = 1022,  // degenerate curve data (zero radius, bad knots ...)
    NX_ERR_READ_FAILED = 1023,
    NX_ERR_BAD_STATE = 1024,              // the session or part is in no state for the call
    NX_ERR_EXISTS = 1025,                 // the file exists and the call must not overwrite it
    NX_ERR_NO_NAME = 1026,                // the object has no name
    NX_ERR_ATTR_LOCKED = 1027,            // the attribute is locked against changes
    NX_ERR_EMPTY_GROUP = 1028,            // a group needs at least one member
    NX_ERR_KNOTS_DECREASE = 1029,         // a knot vector runs backwards somewhere
    NX_ERR_BAD_WEIGHT = 1030,             // a pole weight is not above zero
    NX_ERR_BAD_FORMULA = 1031,            // an expression's formula cannot be evaluated
    NX_ERR_NO_DRAWING = 1041,             // a drafting call in the drawing display without a drawing
    NX_ERR_UNKNOWN_FONT = 1042,           // the session knows no font of that name
    NX_ERR_TEXT_TOO_LONG = 1043,          // a note line longer than the call takes
    NX_ERR_OPEN_BOUNDARY = 1048,          // a crosshatch boundary is not a closed chain
    NX_ERR_BAD_TRANSMIT_FILE = 1061,      // not a kernel transmit file, or a damaged one
    NX_ERR_KERNEL_FAILED = 1062,          // the modelling kernel refused the body
    NX_ERR_BODY_DAMAGED = 1063,           // the part file's text of this body was refused
    NX_ERR_BODIES_LEFT_OUT = 1064,        // saved, less bodies whose kernel text could not be made
    NX_ERR_ATTR_TITLE_EXISTS = 512035,    // the title exists with another kind or array form
    NX_ERR_ATTR_RESERVED_TITLE = 512093,  // one of NX's reserved attribute titles
    NX_ERR_TOOL_OUTSIDE_TARGET = 670030,  // a boolean's tool does not meet its target
    NX_ERR_NO_LOCATION = 672179,          // the feature has no location
    NX_ERR_NO_DIRECTION = 672180,         // the feature has no directions
    NX_ERR_UNITE_REFUSED = 875283,        // NX refused a union in this order of the bodies
    NX_ERR_NOT_WELD = 1175404,            // the label is no weld symbol
    NX_ERR_SO_NOT_XFORM = 1105043,        // the object is not a smart transform
};

#endif
