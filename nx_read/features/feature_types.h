// The classes of NX features for the feature history (what each feature
// of a body becomes in the CSG history: a primitive, a boolean, an
// operation on the body, nothing, or unsupported), and the sequence number
// of a feature's name.
#ifndef QX_NX_READ_FEATURES_FEATURE_TYPES_H
#define QX_NX_READ_FEATURES_FEATURE_TYPES_H

#include "platform/nx_ugopen/uf_defs.h"

#include <string>

// Feature classes (`ftype_id`).
enum {
    FEAT_OPER = 0,
    FEAT_PRIM = 1,
    FEAT_BOOL = 2,
    FEAT_PRIMBOOL = 3,
    FEAT_UNSUPPORTED = -1,
    FEAT_SUPPRESSED = -2,
    FEAT_NOPROCESS = -3
};

// The class of a feature by its type and name; the first instance of an
// instance set is classed as the feature it repeats (asked of NX through
// the feature's tag). QXL_OFF_EXTRACT_BODY takes EXTRACT_BODY out of the
// primitives.
int get_feat_type_id(tag_t feature, const char *type, const char *name);
// The number in a feature's name ("EXTRUDE(12)" gives 12); -1, with an
// error line, for a name without "(". The text after "(" is taken up to 29
// characters at most.
int get_feat_sequence_number(const char *name);
// A text NX gives of a feature (its type, its name) through `ask`; "" when
// the enquiry fails, which is reported under `context`.
std::string ask_feat_text(int (*ask)(tag_t, char **), tag_t feature, const char *context);

#endif
