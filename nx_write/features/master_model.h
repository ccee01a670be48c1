// The master-model stage: each drawing of the master moves into a drawing
// part of its own that holds the master as a component.
#ifndef QX_NX_WRITE_FEATURES_MASTER_MODEL_H
#define QX_NX_WRITE_FEATURES_MASTER_MODEL_H

// Bytes of the date text, its end included: "YYYYMMDD".
enum { DATE_STRING_BYTES = 9 };

// Today's local date as "%Y%m%d" in date (DATE_STRING_BYTES bytes). 0, or
// -1 (an empty text) when the clock or the calendar cannot give it.
int get_date_string(char date[DATE_STRING_BYTES]);

#endif
