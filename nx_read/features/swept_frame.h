// What the readers of the older revolved and guided sweeps share: the
// feature's suppression while its curves are read, its profile and guide
// curves placed in the store with the profile's plane, and the texts of
// its parameters.
#ifndef QX_NX_READ_FEATURES_SWEPT_FRAME_H
#define QX_NX_READ_FEATURES_SWEPT_FRAME_H

#include "nx_read/features/feature_readers.h"
#include "platform/nx_ugopen/uf_defs.h"
#include "platform/nx_ugopen/uf_exp.h"

#include <string>
#include <vector>

// The feature's references read with the feature suppressed, given back
// when the reader ends (outside face feature mode, with a row).
struct swept_suppression {
    feat_reader_args *a;
    bool held = false;
    uf_list_p_t suppressed = nullptr;
    explicit swept_suppression(feat_reader_args *args);
    ~swept_suppression();
    swept_suppression(const swept_suppression &) = delete;
    swept_suppression &operator=(const swept_suppression &) = delete;
};

// The feature's profile curves placed in the store (*curves, in NX's
// order) and their plane (origin, u, v; the plane left as it was and
// *plane_known false with a warning when none fits), and the guide tags
// NX gives. 0 with every curve placed, -1 with some, or the reader's
// status when nothing can be swept (NX gives no profile, none could be
// placed, or the curves cannot be asked).
int read_swept_profile(feat_reader_args *a, std::vector<int> *curves, double plane[9], bool *plane_known,
                       std::vector<tag_t> *guide_tags);

// The guide tags placed in the store (*ids); 0, or minus the number not
// placed (with its debug line).
int read_swept_guides(feat_reader_args *a, const std::vector<tag_t> &tags, std::vector<int> *ids);

// "<FEAT> - <what> = n, Tags = t1 t2 ..." when tracing.
void trace_swept_tags(const char *what, int n, const tag_t *tags);

// A parameter of a swept feature as its messages name it: `what` beside
// the feature's expression, `missing` when it has none; `value_shown`
// whether that message prints the value.
struct swept_parameter {
    const char *what;
    const char *missing;
    bool value_shown;
};
// The texts of the parameters: expression k of the feature where it has
// one (the value stays the evaluated one; a disagreement is an error
// line), else the value as "%.17g". `context` names a failed expression
// enquiry (null: not checked). The feature's expression count.
int swept_parameter_texts(tag_t feature, const char *context, int n, const swept_parameter *params,
                          const double *values, std::string *texts);

// The feature's two limits as UF_MODL_ask_sweep_parms gives them (texts
// "name=formula") evaluated in part units into values (0 when NX gives
// none), with "<FEAT> -   <word> taper_angle = " and "... limits " traces.
void read_swept_limits(tag_t feature, const char *word, double values[2]);

#endif
