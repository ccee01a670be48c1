// A builder of NX Open opened only to be read: destroyed whichever way the
// reader leaves, never committed (a destroy that fails is swallowed: the
// reader is leaving already).
#ifndef QX_NX_READ_PMI_READ_BUILDER_SCOPE_H
#define QX_NX_READ_PMI_READ_BUILDER_SCOPE_H

#include "platform/nx_pmi/nx_open_pmi.h"

template <typename Builder>
struct read_builder_scope {
    Builder builder;
    explicit read_builder_scope(const Builder &b) : builder(b) {}
    ~read_builder_scope()
    {
        try {
            nx_open::destroy(builder);
        } catch (...) {
        }
    }
    read_builder_scope(const read_builder_scope &) = delete;
    read_builder_scope &operator=(const read_builder_scope &) = delete;
};

using pmi_read_builder = read_builder_scope<nx_open::pmi_builder>;

#endif
