// Looking up a named drafting standard among those the CATIA V4 reader
// knows. The writers ask for the standard their drafts follow ("ISO"); no
// table of standards is kept, so every name is answered as not found.
#ifndef QX_CATIA4_READ_CSG_STANDARD_LOOKUP_H
#define QX_CATIA4_READ_CSG_STANDARD_LOOKUP_H

// Sets *status to -1 and does nothing else.
void util_no_match(void *context, const char *name, int *status);

#endif
