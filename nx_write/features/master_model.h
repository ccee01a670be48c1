// The master-model stage: each drawing of the master moves into a drawing
// part of its own that holds the master as a component.
#ifndef QX_NX_WRITE_FEATURES_MASTER_MODEL_H
#define QX_NX_WRITE_FEATURES_MASTER_MODEL_H

// Bytes of the date text, its end included: "YYYYMMDD".
enum { DATE_STRING_BYTES = 9 };

// Today's local date as "%Y%m%d" in date (DATE_STRING_BYTES bytes). 0, or
// -1 (an empty text) when the clock or the calendar cannot give it.
int get_date_string(char date[DATE_STRING_BYTES]);
// The master (the display part) keeps its model and loses its drawings:
// each drawing, with its views, the objects drawn on its sheet and in its
// member views, the
// master's model drafting objects and its groups' members, is exported into
// a drawing part "<master>_<id>" made from the drawing seed that holds the
// master as a component (its sheet named "SHT1", the master's layers,
// colours and view display carried over, AUTOANN notes as attributes);
// the drawing parts follow the master onto their final names when it is
// committed. A drawing is deleted from the master only when it reached
// its drawing part. *count the drawings handled. The status of the
// master's last save (or of showing its model view), the failing status
// when processing stopped, -1 when the drawings cannot be counted.
int process_master_model(int *count);
// The same with every drawing in one drawing part "<master>_<prefix>".
int process_master_model_1part(int *count);

#endif
