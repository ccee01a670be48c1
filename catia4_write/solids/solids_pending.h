// Stages the solid preparation reaches that are not built yet. Each
// stand-in writes one "not built yet" line, counts a failure and answers
// failure; delete it when the real function lands.
#ifndef QX_CATIA4_WRITE_SOLIDS_SOLIDS_PENDING_H
#define QX_CATIA4_WRITE_SOLIDS_SOLIDS_PENDING_H

struct gco_data;

#endif
