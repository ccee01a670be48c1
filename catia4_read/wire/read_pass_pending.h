// What the CATIA V4 read pass reports for readers that are not built yet:
// each element such a reader leaves unread is named in one line and
// counted, and the counts are reported when the model is read. The
// reporters are in read_pass_pending.cpp; when the last reader lands, they
// go and the read pass stays as it is.
#ifndef QX_CATIA4_READ_READ_PASS_PENDING_H
#define QX_CATIA4_READ_READ_PASS_PENDING_H

// One line per reader not built yet that left elements unread in the
// model just read: "Error: N <kind> not read - the <kind> reader is not
// built yet"; the counts start again.
void report_not_built_cat(void);
// Names one element that the named reader is not built to
// read as not read, counts it under plural and sets the read status.
void count_not_built_cat(const char *reader, const char *plural, int model, int jent);

#endif
