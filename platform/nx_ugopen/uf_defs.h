// Basic types shared by every NX Open UF family of the stand-in.
#ifndef QX_PLATFORM_NX_UGOPEN_UF_DEFS_H
#define QX_PLATFORM_NX_UGOPEN_UF_DEFS_H

typedef unsigned int tag_t;
typedef tag_t *tag_p_t;
typedef int logical;

#define NULL_TAG ((tag_t)0)
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Buffer sizes the callers allocate for texts handed back in place.
#define UF_UI_MAX_STRING_NCHARS 132
#define UF_UI_MAX_STRING_BUFSIZE 133  // a fail message, ended by a zero
#define MAX_FSPEC_NCHARS 1156         // a part file name
#define MAX_FSPEC_BUFSIZE 1157
#define UF_OBJ_NAME_NCHARS 128  // an object or view name
#define UF_OBJ_NAME_BUFSIZE 129
#define MAX_ENTITY_NAME_SIZE 128
#define UF_ATTR_MAX_TITLE_NCHARS 50
#define UF_ATTR_MAX_TITLE_BUFSIZE 51
#define UF_ATTR_MAX_STRING_NCHARS 132
#define UF_ATTR_MAX_STRING_BUFSIZE 133

#endif
