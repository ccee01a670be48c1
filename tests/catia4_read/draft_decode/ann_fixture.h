// Shared fixture of the annotation decoding tests: models of V4 annotation
// elements as the test-support writer lays them out (beside the view, the
// default axis and the master workspace every model has), their element
// offsets, field changes by sub-record, held descriptions and the
// QX_CATIA4_DIM_STD variable put back after each test.
#ifndef QX_TESTS_CATIA4_READ_DRAFT_DECODE_ANN_FIXTURE_H
#define QX_TESTS_CATIA4_READ_DRAFT_DECODE_ANN_FIXTURE_H

#include "catia4_read/draft_decode/ann_accessors.h"
#include "catia4_read/file/cat_state.h"
#include "frame/log/translator_options.h"
#include "tests/catia4_read/model_fixture.h"
#include "tests/support/cat/cat_model_ann_lines.h"

#include <cstdlib>
#include <vector>

class AnnModelTest : public ModelFileTest {
protected:
    void TearDown() override
    {
        clear_cat_cur_buffer();
        unsetenv("QX_CATIA4_DIM_STD");
        ModelFileTest::TearDown();
    }

    // View *VU1 (position 0), the default axis (1) on the master workspace.
    static tmw_model base_model(int form = TMW_AIX)
    {
        tmw_model m;
        m.title = "ANNOTATIONS";
        m.form = form;
        tmw_element view;
        view.type = 30;
        view.subs.push_back(tmw_sub_record{1, {}});
        tmw_put_text(view.subs.back().data, "*VU1", 8, form);
        m.elements.push_back(view);
        m.elements.push_back(tmw_default_axis(form));
        tmw_chain_workspace(m, {1});
        return m;
    }

    // Appends an annotation element on the model's plane; its position.
    static int add(tmw_model &m, const tmw_annotation &a, int raw = 98, int subtype = 1)
    {
        return tmw_chain_after(m, 1, tmw_annotation_element("ANN", a, raw, subtype, m.bpln_number, m.form));
    }

    // Appends an annotation element whose sub-record 161 holds these cells.
    static int add_cells(tmw_model &m, const tmw_annotation &a, const tmw_ann_cells &c)
    {
        tmw_element e = tmw_annotation_element("ANN", a, 98, 1, m.bpln_number, m.form);
        for (tmw_sub_record &s : e.subs)
            if (s.number == 161)
                s.data = tmw_ann_cells_sub(c, m.form);
        return tmw_chain_after(m, 1, e);
    }

    // Three chain members in a ring that no annotation element owns.
    static int add_ownerless_ring(tmw_model &m, const tmw_annotation &a)
    {
        const int first = int(m.elements.size());
        for (int k = 0; k < 3; ++k) {
            tmw_element e = tmw_annotation_element("RING", a, 133, 0, m.bpln_number, m.form);
            e.pointers = {{122, first + (k + 2) % 3}, {122, first + (k + 1) % 3}};
            m.elements.push_back(e);
        }
        return first;
    }

    void load(tmw_model &m)
    {
        tmw_file f;
        tmw_add_model(f, m);
        tmw_end_models(f);
        ASSERT_EQ(0, open(write(f, "ann" + std::to_string(files_++) + ".model"), 1));
    }

    static int offset_of(const tmw_model &m, int position) { return (m.elements[size_t(position)].data_dw - 1) * 8; }
    static int id_of(const tmw_model &m, int position) { return m.elements[size_t(position)].data_dw; }

    // Sets a byte or a big-endian half-word of sub-record `number` of the
    // element, lengthening the sub-record to whole double words if needed.
    static void set_byte(tmw_model &m, int position, int number, size_t at, int value)
    {
        for (tmw_sub_record &s : m.elements[size_t(position)].subs)
            if (s.number == number) {
                if (s.data.size() < at + 1)
                    s.data.resize((at + 8) / 8 * 8, 0);
                s.data[at] = uint8_t(value);
                return;
            }
        ADD_FAILURE() << "no sub-record " << number;
    }
    static void set_half(tmw_model &m, int position, int number, size_t at, int value)
    {
        set_byte(m, position, number, at, (value >> 8) & 0xFF);
        set_byte(m, position, number, at + 1, value & 0xFF);
    }
    static void drop_sub(tmw_model &m, int position, int number)
    {
        std::vector<tmw_sub_record> &subs = m.elements[size_t(position)].subs;
        for (size_t k = 0; k < subs.size(); ++k)
            if (subs[k].number == number) {
                subs.erase(subs.begin() + long(k));
                return;
            }
    }

    // Holds the description of the annotation as the drafts reader does.
    void hold(const tmw_annotation &a, int form = TMW_AIX)
    {
        held_ = tmw_annotation_description(a, form);
        set_cat_cur_buffer(98, int(held_.size()), int(held_.size() / 8), held_.data());
    }

    // A distance between (0, 0) and (25.4, 0) of the standard.
    static tmw_annotation distance(int standard = 1)
    {
        tmw_annotation a;
        a.standard = standard;
        a.p2[0] = 25.4;
        a.values = {25.4};
        return a;
    }

    tmw_bytes held_;
    int files_ = 0;
};

// The fixture with the option state put back after each test, its units
// factor 1 (millimetre models) unless a test sets another after loading.
class AnnMillimetreTest : public AnnModelTest {
protected:
    void SetUp() override
    {
        AnnModelTest::SetUp();
        saved_ = translator_options;
        translator_options.units_factor = 1.0;
    }
    void TearDown() override
    {
        translator_options = saved_;
        AnnModelTest::TearDown();
    }
    translator_option_state saved_;
};

#endif
