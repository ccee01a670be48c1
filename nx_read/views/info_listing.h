// NX's information listing of one object, sent to a temporary file and
// searched for a labelled value (some properties, such as a component's
// layer option, are given only there).
#ifndef QX_NX_READ_VIEWS_INFO_LISTING_H
#define QX_NX_READ_VIEWS_INFO_LISTING_H

#include "platform/nx_ugopen/uf_defs.h"

const int INFO_LISTING_LINE = 396;  // a listing line, its end included

// 1 when a line of the object's listing has the label as its key (the
// value after it copied to `out`, INFO_LISTING_LINE characters), else 0.
int get_info_listing_value(tag_t object, const char *label, char *out);
// The file-reading half: the first line that opens with the label (after
// blanks) followed by a blank, ':', '=' or the line's end; a line that
// only holds the word elsewhere is passed over.
int read_listing_value(const char *path, const char *label, char *out);
// A unique temporary path of the file type in NX's temporary folder.
void make_temp_listing_path(char path[MAX_FSPEC_BUFSIZE], int file_type);

#endif
