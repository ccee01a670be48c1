// The option state the facetting tests run under.
#ifndef QX_TESTS_BREP_FACETS_FACET_TEST_OPTIONS_H
#define QX_TESTS_BREP_FACETS_FACET_TEST_OPTIONS_H

#include "frame/log/translator_options.h"

#include <gtest/gtest.h>

// Facetting options of a millimetre model at the facet tolerance 0.01,
// reset after each test.
class FacetOptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        set_default_translator_options();
        translator_options.units_factor = 1.0;
        translator_options.surf_facet_tol = 0.01;
    }
    void TearDown() override { set_default_translator_options(); }
};

#endif
