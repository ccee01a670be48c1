// The PMI text readers' tests: a product attribute made from titled
// strings and values as NX hands it over, a part whose drafting
// preferences give the character size, and the lines of a text block.
#ifndef QX_TESTS_NX_READ_PMI_PMI_ATTRIBUTE_FIXTURE_H
#define QX_TESTS_NX_READ_PMI_PMI_ATTRIBUTE_FIXTURE_H

#include "tests/nx_read/nx_read_fixture.h"

#include "gco/records/rec_dimension2.h"
#include "nx_read/pmi/pmi_text_lines.h"
#include "platform/nx_ugopen/uf_pd.h"

#include <string>
#include <vector>

// A titled list of strings (one value_dats item).
struct pmi_item {
    std::string title;
    std::vector<std::string> strings;
};

// A value of a product attribute.
struct pmi_attr_value {
    int kind;
    std::string title;
    int integer;
    double number;
    std::string text;
};

// The product attribute data over the test's own strings; valid while the
// object lives and is not changed.
class pmi_attribute {
public:
    explicit pmi_attribute(const std::vector<pmi_item> &items, const std::vector<pmi_attr_value> &values = {})
        : items_(items), values_(values)
    {
        for (pmi_item &item : items_) {
            std::vector<char *> p;
            for (std::string &s : item.strings)
                p.push_back(&s[0]);
            pointers_.push_back(p);
        }
        for (size_t i = 0; i < items_.size(); i++)
            dats_.push_back({&items_[i].title[0], (int)items_[i].strings.size(), pointers_[i].data()});
        for (pmi_attr_value &v : values_)
            vals_.push_back({&v.title[0], v.kind, v.integer, v.number, &v.text[0]});
        data_.num_value_dats = (int)dats_.size();
        data_.value_dats = dats_.data();
        data_.num_values = (int)vals_.size();
        data_.values = vals_.data();
    }
    pmi_attribute(const pmi_attribute &) = delete;
    pmi_attribute &operator=(const pmi_attribute &) = delete;
    const UF_PD_product_attribute_t *get() const { return &data_; }

private:
    std::vector<pmi_item> items_;
    std::vector<pmi_attr_value> values_;
    std::vector<std::vector<char *>> pointers_;
    std::vector<UF_PD_titled_strings_t> dats_;
    std::vector<UF_PD_attribute_value_t> vals_;
    UF_PD_product_attribute_t data_ = {};
};

// Items with one string each at the given positions (the others empty).
inline std::vector<pmi_item> pmi_items_at(const std::vector<std::pair<int, std::string>> &strings)
{
    std::vector<pmi_item> items;
    for (const auto &s : strings) {
        if ((int)items.size() <= s.first)
            items.resize(s.first + 1);
        items[s.first].title = "T" + std::to_string(s.first);
        items[s.first].strings.push_back(s.second);
    }
    return items;
}

// The texts of a block's sub-texts, in order.
inline std::vector<std::string> pmi_block_lines(const Gco_char_block2 *block)
{
    std::vector<std::string> lines;
    for (int k = 0; k < block->nstxt; k++)
        lines.push_back(pmi_subtext_text(block->stxt[k]));
    return lines;
}

class PmiTextTest : public NxReadTest {
protected:
    void SetUp() override
    {
        NxReadTest::SetUp();
        ASSERT_EQ(0, UF_initialize());
        record_ = create_dimension2(1);
    }
    void TearDown() override
    {
        free_dimension2(&record_);
        UF_PART_close_all();
        NxReadTest::TearDown();
    }
    // A new part of the units (1 mm, 2 inch) as the work part.
    void new_part(int units = 1)
    {
        tag_t part = NULL_TAG;
        ASSERT_EQ(0, UF_PART_new(path("pmi_text.prt").c_str(), units, &part));
    }
    int count(const std::string &text)
    {
        const std::string log = progress();
        int n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            n++;
        return n;
    }
    const Gco_char_block2 *last_block() const { return record_->text[record_->ntext - 1]; }
    dimension2 *record_ = nullptr;
};

#endif
