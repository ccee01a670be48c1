// Shared fixture of the tests that read a whole model into the store as
// the translator does: the masks cleared, an empty store, the model written
// and opened, get_cat_gco run; helpers to look at what was read.
#ifndef QX_TESTS_CATIA4_READ_STORE_READ_FIXTURE_H
#define QX_TESTS_CATIA4_READ_STORE_READ_FIXTURE_H

#include "catia4_read/file/char_tables.h"
#include "catia4_read/file/masks.h"
#include "catia4_read/driver/model_read.h"
#include "frame/log/program_identity.h"
#include "gco/store/attributes_numbered.h"
#include "gco/store/store.h"
#include "tests/catia4_read/model_fixture.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

class StoreReadTest : public ModelFileTest {
protected:
    void SetUp() override
    {
        ModelFileTest::SetUp();
        reset_selection_masks_cat();
        clear_tag_mask_cat();
        clear_set_mask_cat();
        install_builtin_char_tables();
        init_gco_block(&store_, 1);
    }
    void TearDown() override
    {
        free_gco_block(&store_);
        clear_tag_mask_cat();
        reset_selection_masks_cat();
        free(current_model_path);
        current_model_path = nullptr;
        ModelFileTest::TearDown();
    }
    // Opens the model as the driver does and reads it.
    int read(tmw_model m, const std::string &name = "points_lines.model")
    {
        tmw_file f;
        tmw_add_model(f, m);
        tmw_end_models(f);
        std::string path = write(f, name);
        EXPECT_EQ(0, open(path, 1));
        free(current_model_path);
        current_model_path = strdup(path.c_str());
        model_ = m;
        progress_mark_ = progress_text().size();
        return get_cat_gco(&store_);
    }
    // Empties the store and the access state for the next read of a test.
    void reset_read()
    {
        free_gco_block(&store_);
        init_gco_block(&store_, 1);
        reset_cat_state();
        translator_options.read_status = 0;
    }
    // What the last read wrote into the progress file.
    std::string read_progress() { return progress_text().substr(progress_mark_); }
    // How often the last read wrote the text.
    size_t count_in_progress(const std::string &what)
    {
        std::string text = read_progress();
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
    // The names of the entries read, in store order.
    std::vector<std::string> tags() const
    {
        std::vector<std::string> out;
        for (int i = 1; i < store_.num_ents; ++i) {
            char *t = get_tag_attribute(store_.gco_data, i);
            out.push_back(t ? t : "");
            free(t);
        }
        return out;
    }
    // Entry ids of the given type, in store order.
    std::vector<int> entries_of_type(int type) const
    {
        std::vector<int> out;
        for (int i = 0; i < store_.num_ents; ++i)
            if (store_.gco_data[i].header && store_.gco_data[i].header->entity_type == type)
                out.push_back(i);
        return out;
    }
    gco_block store_;
    tmw_model model_;
    size_t progress_mark_ = 0;
};

#endif
