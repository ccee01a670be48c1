// A store filled entry by entry and one listing run over it with the run
// log writing into a progress file of its own, for the listing's tests.
#ifndef QX_TESTS_GCO_REPORTS_LISTING_FIXTURE_H
#define QX_TESTS_GCO_REPORTS_LISTING_FIXTURE_H

#include <gtest/gtest.h>

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/reports/entity_listing.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "tests/frame/log_fixture.h"

#include <cstdio>
#include <string>

namespace qx_test {

// Ends the run's progress file (the XML root closed in the XML form) and
// gives its text; the run log and the options go back to their defaults.
inline std::string close_progress_file(const std::string &path, bool xml)
{
    if (xml)
        fputs("</qx_progress>\n", g_run_log.progress_file);
    fclose(g_run_log.progress_file);
    g_run_log.progress_file = nullptr;
    reset_run_log_state();
    set_default_translator_options();
    return read_file(path);
}

// A store filled entry by entry with a header of the given kind and usage.
struct test_store {
    gco_block block;
    test_store() { init_gco_block(&block, 1); }
    ~test_store() { free_gco_block(&block); }
    int add(int type, char usage, void *record)
    {
        int id = add_gco_entry(&block);
        gco_data &e = block.gco_data[id];
        e.he_id = id;
        e.header = create_entity_header(HEADER_FIELDS, type, 1, 'm', 'y', 'y', usage);
        e.entity = record;
        return id;
    }
    void points(int n, char usage)
    {
        for (int i = 0; i < n; i++)
            add(POINT, usage, create_point(100, 1.0 * i, 0.0, 0.0));
    }
    void line(char usage) { add(STRING, usage, create_string(302, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 304)); }
};

// The run log writes into a progress file of its own; standard output is
// captured. The form is set before the listing runs.
struct listing_run {
    scratch_dir dir;
    std::string path = dir.file("progress.log");
    std::string screen, log;
    bool xml = false;
    listing_run(bool classify, bool xml_form, bool list_on = true) : xml(xml_form)
    {
        reset_run_log_state();
        set_default_translator_options();
        g_run_log.progress_file = fopen(path.c_str(), "w");
        g_run_log.progress_classify = classify;
        g_run_log.progress_xml = xml_form;
        g_run_log.progress_list_ents_enabled = list_on;
        if (xml)
            fputs("<?xml version=\"1.0\" ?>\n<qx_progress>\n", g_run_log.progress_file);
    }
    void list(gco_block *b)
    {
        testing::internal::CaptureStdout();
        list_gco_entities(b->gco_data, &b->num_ents);
        screen = testing::internal::GetCapturedStdout();
        log = close_progress_file(path, xml);
    }
};

}  // namespace qx_test

#endif
