// Shared pieces of the per-part driver tests: a store built entry by entry,
// options and driver steps put back around each test, the progress file
// captured, and steps that stand in for the writers and record what the
// driver asked of them.
#ifndef QX_TESTS_FRAME_V4WRITE_DRIVER_FIXTURE_H
#define QX_TESTS_FRAME_V4WRITE_DRIVER_FIXTURE_H

#include "frame/log/signal_recovery.h"
#include "frame/log/translator_options.h"
#include "catia4_write/entities/element_id_map.h"
#include "frame/v4write/model_steps.h"
#include "frame/v4write/part_driver.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/attributes.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "tests/gco/capture.h"
#include "tests/support/cat/cat_write_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace driver_test {

inline bool holds(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

inline int count_of(const std::string &text, const std::string &part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        n++;
    return n;
}

// A sub-part an earlier run left: a model of this run's form and units
// (AIX, millimetres), written by the model file writer.
inline void write_earlier_sub_part(const std::string &path)
{
    cwf_model m;
    m.path = path;
    m.title = "EARLIER";
    EXPECT_TRUE(cwf_write_model(m).ok()) << path;
}

// A store of the NX reader's kind, filled entry by entry.
struct test_store {
    gco_block block;
    test_store() { init_gco_block(&block, 5); }
    ~test_store() { free_gco_block(&block); }
    test_store(const test_store &) = delete;
    test_store &operator=(const test_store &) = delete;
    int add(int type, void *record = nullptr)
    {
        int id = add_gco_entry(&block);
        block.gco_data[id].he_id = id + 100;
        block.gco_data[id].header = create_entity_header(HEADER_TYPE, type);
        block.gco_data[id].entity = record;
        return id;
    }
    // A ditto with the rotation rows scaled by row_signs (a mirror when
    // their product is negative).
    int add_ditto(int detail_id, double scale, double row_sign = 1.0)
    {
        double m[12] = {row_sign, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7};
        return add(DITTO, create_ditto(2710, detail_id, scale, m));
    }
    int add_detail(const std::vector<int32_t> &members)
    {
        return add(DETAIL, create_detail(2700, static_cast<int>(members.size()), members.data()));
    }
    // An empty detail with its TAG and part name (none where null).
    int add_named_detail(const char *tag, const char *part_name = nullptr)
    {
        int id = add_detail({});
        if (tag)
            add_tag_attribute(block.gco_data, id, tag);
        if (part_name)
            add_text_attribute_k_u(block.gco_data, id, ATTR_MPARTNAME, "MPARTNAME", part_name, 'k');
        return id;
    }
    // A ditto of the detail by the twelve values (rotation rows, then the
    // translation).
    int add_placed(int detail_id, double scale, const double m[12])
    {
        return add(DITTO, create_ditto(2710, detail_id, scale, m));
    }
    // Makes the entry a member of the detail (used by it: usage 'g').
    void put_in(int detail_id, int member)
    {
        detail *d = static_cast<detail *>(block.gco_data[detail_id].entity);
        d->ents = static_cast<int32_t *>(realloc(d->ents, sizeof(int32_t) * size_t(d->num_ents + 1)));
        d->ents[d->num_ents++] = member;
        block.gco_data[member].header->usage = 'g';
    }
};

// What the driver asked of the steps below.
struct steps_record {
    std::vector<std::string> models;  // path of each model written
    std::vector<int> model_kinds;
    std::vector<std::string> titles;  // title each model was given
    std::vector<int> copied;          // details copied
    std::vector<double> transforms;   // diagonal of each transform
    int sessions = 0, structures = 0;
    int elements_per_model = 3;
    int errors_per_model = 0;  // element errors each model reports
    int fault_in_kind = -1;    // a model of this kind faults
    int fault_signal = SIGSEGV;
    std::string sub_part_dir = ".";
    int detail_name_answer = 1;
    int put_model_answer = 0;  // what put_model answers
};
inline steps_record seen;

// A real fault: a write to a page that allows no access, or a raised signal.
inline void fault(int sig)
{
    if (sig != SIGSEGV) {
        raise(sig);
        return;
    }
    long page = sysconf(_SC_PAGESIZE);
    void *p = mmap(nullptr, static_cast<size_t>(page), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile char *>(p) = 1;
}

inline int recording_put_model(const char *path, char *title, double, int model_kind, int, gco_block *, int *elements,
                               int *errors, int *updated)
{
    seen.models.push_back(path);
    seen.model_kinds.push_back(model_kind);
    seen.titles.push_back(title);
    if (model_kind == seen.fault_in_kind)
        fault(seen.fault_signal);
    *elements += seen.elements_per_model;
    *errors += seen.errors_per_model;
    *updated = 0;
    return seen.put_model_answer;
}

inline int recording_detail_name(const char *, gco_data *, int detail_id, int mirror, double scale, char *name,
                                 detail_file_record **)
{
    snprintf(name, 256, "%s/D%d_%g%s.model", seen.sub_part_dir.c_str(), detail_id, scale, mirror < 0 ? "m" : "");
    return seen.detail_name_answer;
}

inline int recording_copy(gco_data *, int detail_id, gco_block *out)
{
    seen.copied.push_back(detail_id);
    int id = add_gco_entry(out);
    out->gco_data[id].he_id = 1;
    out->gco_data[id].header = create_entity_header(HEADER_TYPE, POINT);
    return 0;
}

inline int recording_transform(gco_data *, int, int, const double matrix[4][3])
{
    seen.transforms.push_back(matrix[0][0]);
    return 0;
}

inline int recording_session(const char *, char *, int, gco_block *, detail_file_record *, int *, int *, int *)
{
    seen.sessions++;
    return 0;
}

inline int recording_structure(const char *, char *, int, gco_block *, detail_file_record *, int *, int *, int *)
{
    seen.structures++;
    return 0;
}

inline void use_recording_steps(void)
{
    seen = steps_record();
    wr_steps.put_model = recording_put_model;
    wr_steps.make_detail_file_name = recording_detail_name;
    wr_steps.copy_detail_block = recording_copy;
    wr_steps.transform_entity_range = recording_transform;
    wr_steps.write_iua_session = recording_session;
    wr_steps.write_product_structure = recording_structure;
}

// Options, steps and the element id map at their defaults around a test;
// the progress file captured.
class DriverTest : public ::testing::Test {
protected:
    ProgressCapture progress;
    void SetUp() override { reset_state(); }
    void TearDown() override { reset_state(); }
    static void reset_state(void)
    {
        set_default_translator_options();
        translator_options.read_status = 0;
        translator_options.write_status = 0;
        reset_wr_model_steps();
        free_catia_tgid_map();
    }
    // wr_model_catia on the store with a writable name and title; the
    // standard output it wrote goes to *out when asked.
    int run_driver(test_store &s, std::string &name, std::string *out = nullptr, const char *title = "T")
    {
        char title_buffer[81];
        snprintf(title_buffer, sizeof title_buffer, "%s", title);
        if (out)
            testing::internal::CaptureStdout();
        int result = wr_model_catia(&name[0], title_buffer, &s.block);
        if (out)
            *out = testing::internal::GetCapturedStdout();
        return result;
    }
};

}  // namespace driver_test

#endif
