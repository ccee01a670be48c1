// Shared fixture of the CATIA V4 writer tests: a scratch directory for the
// models, work files kept in a directory of their own (so that a test sees
// what a model leaves behind), the progress file captured, and the reader
// set back to its start between models.
#ifndef QX_TESTS_CATIA4_WRITE_WRITE_TEST_H
#define QX_TESTS_CATIA4_WRITE_WRITE_TEST_H

#include "catia4_read/file/cat_state.h"
#include "catia4_read/file/model_file.h"
#include "catia4_read/wire/element_identity.h"
#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "tests/apps/run_program.h"
#include "tests/support/cat/cat_write_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

class CatWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        work_dir_ = scratch_.path("work");
        std::filesystem::create_directory(work_dir_);
        set_env("QXC_TEMP_DIR", work_dir_.c_str());
        set_default_translator_options();
        reset_run_log_state();
        reset_cat_state();
        progress_ = tmpfile();
        g_run_log.progress_file = progress_;
    }

    void TearDown() override
    {
        reset_cat_state();
        g_run_log.progress_file = nullptr;
        fclose(progress_);
        set_default_translator_options();
        for (auto it = saved_env_.rbegin(); it != saved_env_.rend(); ++it) {
            if (it->second.first)
                setenv(it->first.c_str(), it->second.second.c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

    // Sets (or with none, unsets) a variable for the rest of the test.
    void set_env(const char *name, const char *value)
    {
        const char *old = getenv(name);
        saved_env_.push_back({name, {old != nullptr, old ? old : ""}});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    std::string path(const std::string &name) const { return scratch_.path(name); }

    // A model written with the fixture into the scratch directory.
    cwf_model model(const std::string &name, int mvs = 0, double units = 1.0)
    {
        cwf_model m;
        m.path = path(name);
        m.title = name;
        m.mvs = mvs;
        m.units = units;
        return m;
    }

    std::string progress_text()
    {
        fflush(progress_);
        long size = ftell(progress_);
        std::string out(size_t(size > 0 ? size : 0), '\0');
        rewind(progress_);
        out.resize(fread(&out[0], 1, out.size(), progress_));
        fseek(progress_, 0, SEEK_END);
        return out;
    }

    // Names of the files in the work directory.
    std::vector<std::string> work_files() const
    {
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(work_dir_))
            names.push_back(e.path().filename().string());
        return names;
    }

    // Opens model n of the file with the project's reader.
    int open_model(const std::string &file, int n = 1, std::string *title = nullptr)
    {
        reset_cat_state();
        set_default_translator_options();
        char buffer[CAT_TITLE_SIZE] = "";
        int status = open_cat_model("MODEL   ", buffer, file.c_str(), n);
        if (title)
            *title = buffer;
        return status;
    }

    scratch_dir scratch_;
    std::string work_dir_;
    FILE *progress_ = nullptr;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved_env_;
};

// The identifier of an element of the model opened last, as the reader
// finds it, or "(unreadable)".
inline std::string read_cat_ident(int element)
{
    char text[CAT_IDENT_SIZE + 8] = "";
    int model = 1, length = 0, status = 0;
    get_ident(&model, &element, &length, text, &status);
    return status == 0 ? std::string(text, size_t(length > 0 ? length : 0)) : "(unreadable)";
}

// Big-endian reads of file bytes.
inline int32_t be32(const std::string &b, size_t at)
{
    return int32_t((uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
                   (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3])));
}
inline int be16(const std::string &b, size_t at)
{
    return (uint8_t(b[at]) << 8) | uint8_t(b[at + 1]);
}
inline std::string hex(const std::string &b, size_t at, size_t n)
{
    static const char *digits = "0123456789ABCDEF";
    std::string out;
    for (size_t i = at; i < at + n && i < b.size(); ++i) {
        out += digits[uint8_t(b[i]) >> 4];
        out += digits[uint8_t(b[i]) & 15];
    }
    return out;
}

#include "catia4_write/elements/display_settings.h"
#include "catia4_write/elements/element_idents.h"
#include "catia4_write/file/element_records.h"
#include "catia4_write/file/record_frame.h"

#include "catia4_read/file/element_desc.h"
#include "catia4_read/file/ibm_float.h"
#include "catia4_read/wire/element_decode.h"
#include "catia4_read/wire/element_iteration.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"

#include <cstring>

// An element of the model opened last, decoded by the reader into a store
// entry as the read pass does: 0, or the reader's status.
inline int read_back_entity(int element, gco_data *e)
{
    *e = gco_data{-1, -1, nullptr, nullptr, nullptr, nullptr};
    int model = 1, type = 0, subtype = 0, spare = 0, lmat = 0, status = 0;
    cirtps(&model, &element, &type, &subtype, &spare, &status);
    if (status == 0)
        cirsiz(0, element, &lmat, &status);
    if (status != 0 || lmat <= 0)
        return status != 0 ? status : -1;
    void *xmat = calloc(size_t(lmat), 8);
    if (!xmat)
        return -1;
    dr_cat_data(&model, &element, &lmat, xmat, &status);
    if (status == 0)
        status = dr_cat_ent(model, element, xmat, lmat, type, subtype, 0, 'n', e);
    free(xmat);
    return status;
}

inline void free_read_back(gco_data *e)
{
    if (e->header) {
        free_gco_entity(e, 0);
        free_entity_header(&e->header);
    }
    if (e->attributes)
        free_attributes(&e->attributes);
}

// The DATA record of element e and the INDEX entry at an INDEX address, as
// written so far to the work files of the model being written.
inline std::string written_record(cat_write_state *ws, int element)
{
    unsigned char head[8];
    cat_work_read(&ws->work[CAT_T3], (int64_t(element) - 1) * 8, head, 8);
    std::string b(size_t(get_cat_word(head + 4)) * 8, '\0');
    cat_work_read(&ws->work[CAT_T3], (int64_t(element) - 1) * 8, &b[0], b.size());
    return b;
}

inline std::string written_entry(cat_write_state *ws, int address)
{
    unsigned char head[2];
    cat_work_read(&ws->work[CAT_T5], (int64_t(address) - 1) * 8, head, 2);
    std::string b(size_t(get_cat_half(head)) * 8, '\0');
    cat_work_read(&ws->work[CAT_T5], (int64_t(address) - 1) * 8, &b[0], b.size());
    return b;
}

// Byte offset of the body of sub-record k (0 the first) of a DATA record.
inline size_t sub_record_body(const std::string &rec, int k)
{
    size_t at = 16;
    for (int i = 0; i < k; ++i)
        at += size_t(be32(rec, at + 4)) * 8;
    return at + 8;
}

// The kinds of the sub-records of a DATA record, in order.
inline std::vector<int> sub_record_kinds(const std::string &rec)
{
    std::vector<int> kinds;
    size_t at = 16;
    for (int i = 0; i < be16(rec, 10) && at + 8 <= rec.size(); ++i) {
        kinds.push_back(be16(rec, at + 2));
        at += size_t(be32(rec, at + 4)) * 8;
    }
    return kinds;
}

// A float or double of a record in the model's form.
inline float model_float(const std::string &b, size_t at, int mvs)
{
    if (mvs)
        return float(util_ibm_float_to_ieee(&b[at]));
    uint32_t w = uint32_t(be32(b, at));
    float f;
    memcpy(&f, &w, 4);
    return f;
}

inline double model_double(const std::string &b, size_t at, int mvs = 0)
{
    return get_cat_double(reinterpret_cast<const unsigned char *>(&b[at]), mvs);
}

// A small store of entries made by the tests, freed with it.
struct test_store {
    std::vector<gco_data> entries;
    ~test_store()
    {
        for (gco_data &e : entries)
            free_read_back(&e);
    }
    // Adds a record of the type with a header (layer, shown or hidden);
    // returns its GCO id.
    int add(int type, void *record, int layer = 0, char visible = 'y')
    {
        gco_data e{int32_t(entries.size()), -1, nullptr, nullptr, nullptr, record};
        e.header = create_entity_header(HEADER_FIELDS, type, layer, 'm', 'y', visible, 'n');
        entries.push_back(e);
        return int(entries.size()) - 1;
    }
    gco_data *at(int id) { return &entries[size_t(id)]; }
};

// A point written with the element record builders as the point routine
// does: identifier, coordinates in the model's form, DATA record, INDEX
// entry, both appended; then its colour and show state. 0 or the first
// failure; the element id goes to *element.
inline int write_test_point(cat_write_state *ws, const double xyz[3], int layer, int colour, int show, int *element)
{
    int model = 1, ier = 0;
    set_cat_layer(ws, &model, &layer, &ier);
    if (ier != 0)
        return ier;
    char ident[97];
    int length = make_cat_family_ident(ws, CAT_ID_PT, ident);
    unsigned char values[24];
    for (int k = 0; k < 3; ++k)
        put_cat_double(values + 8 * k, xyz[k], ws->opts.mvs_model);
    int r = write_cat_simple_element(ws, length, ident, 3, values, element);
    if (r != 0)
        return r;
    set_cat_colour(ws, &model, element, &colour, &ier);
    if (ier == 0)
        set_cat_show(ws, &model, element, &show, &ier);
    return ier;
}
#endif
