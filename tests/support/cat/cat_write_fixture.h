// Test support: writes a CATIA V4 model with the project's model file writer
// the way the per-model steps do (logon, output file, create, the caller's
// element writes, close), in AIX or MVS form, so that tests and tools can
// read the result back with the project's reader.
#ifndef QX_TESTS_SUPPORT_CAT_WRITE_FIXTURE_H
#define QX_TESTS_SUPPORT_CAT_WRITE_FIXTURE_H

#include "catia4_write/file/write_state.h"

#include <functional>
#include <string>

struct cwf_model {
    std::string path;
    std::string title;  // upper-cased into the header
    int mvs = 0;
    double units = 1.0;                    // millimetres per model unit
    double dimension = 0.0;                // 0: 10000 / units (400 for inches)
    cat_start_part *start_part = nullptr;  // open start part of the run, not owned
    // Options set on top of the defaults before the model is created.
    std::function<void(cat_write_options *)> options;
    // The caller's element writes between create and close; a nonzero
    // answer is kept and the model is still closed.
    std::function<int(cat_write_state *)> writes;
};

struct cwf_result {
    int allocate = 0;  // output file: 0 or the open code
    int create = 0;    // ier of cat_create_model_wr
    int writes = 0;    // answer of the caller's writes
    int close = 0;     // ier of cat_close_model_wr
    bool ok() const { return allocate == 0 && create == 0 && writes == 0 && close == 0; }
};

// Writes one model with a write state of its own.
cwf_result cwf_write_model(const cwf_model &m);
// Writes it with the given state (several models may share one state).
cwf_result cwf_write_model_with(cat_write_state *ws, const cwf_model &m);

#endif
