// One sub-record of a CATIA V4 drafting element read as a bounded span:
// every field read is checked against the sub-record's length and returns
// a code, so that a short or damaged sub-record is a failure of the routine
// that reads it, never a read outside the copy. Numbers are big-endian;
// reals are IBM System/370 hexadecimal in MVS models, IEEE otherwise.
//
// Elements are given by their element offset, (element id - 1) x 8, the
// byte offset of their DATA block.
#ifndef QX_CATIA4_READ_DRAFT_DECODE_DRAFT_SPAN_H
#define QX_CATIA4_READ_DRAFT_DECODE_DRAFT_SPAN_H

// Codes of the span: a sub-record that is missing and a field outside it,
// both "could not be read".
enum { SPAN_MISSING = -2, SPAN_SHORT = -2 };

struct draft_span {
    unsigned char *data;  // the heap copy; null when missing
    int length;           // in bytes
    int cache_slot = 0;   // 0 for a copy of its own, else its decode cache slot + 1
};

// Fetches occurrence 1 of the sub-record; 0, or SPAN_MISSING with an empty
// span. Every fetched span is released with free_draft_span on every path.
int fetch_draft_span(int offset, int number, draft_span *span);
// The same, giving on failure the code of the file access (-5 for an element
// without that sub-record).
int fetch_draft_span_code(int offset, int number, draft_span *span);
void free_draft_span(draft_span *span);
// One byte of the sub-record; when it is missing or too short: the code given.
int fetch_draft_byte(int offset, int number, int at, int *out, int missing);

// The decode cache: every sub-record fetched is copied from the model once
// and lent to the later fetches of the same element offset, sub-record and
// access serial (cat_access_serial, which changes with every model closed
// and every description held or let go), so that all the routines that
// decode one element share one copy of each of its sub-records. While a
// description is held in memory (the caller's, which it may change) every
// fetch is a fresh copy. It keeps
// the last 32 sub-records fetched; a copy is never reused while it is lent.
// Forgetting it frees the copies not lent out.
void forget_draft_decode_cache(void);
// Sub-record copies made from the model file since the program started.
long draft_span_copies(void);

// Checked reads at a byte offset: 0, or SPAN_SHORT with the output unset.
int span_byte(const draft_span *s, int at, int *out);
int span_signed_byte(const draft_span *s, int at, int *out);
int span_half(const draft_span *s, int at, int *out);  // signed
int span_unsigned_half(const draft_span *s, int at, int *out);
// 4-byte and 8-byte reals in the model's form (IBM hexadecimal in MVS
// models, big-endian IEEE otherwise).
int span_real4(const draft_span *s, int at, double *out);
int span_real8(const draft_span *s, int at, double *out);

#endif
