// A read whose store can take no more entries at any point, as a full
// memory stops it: the CSG and drafting examples read into a store that
// the reader gets with room for n entries and that cannot grow, for every
// n short of what the read needs. Each read ends without a crash or a leak (the sanitizers
// judge), reports its failure, and leaves no entry past the bound.
#include "catia4_read/wire/store_growth.h"
#include "frame/log/translator_options.h"
#include "gco/store/store.h"
#include "tests/catia4_read/store_read_fixture.h"

#include <string>

namespace {

class BoundedStoreRead : public StoreReadTest {
protected:
    void TearDown() override
    {
        set_cat_store_entry_limit(0);
        gco_fail_growth_after(-1);
        translator_options.write_status = 0;
        translator_options.draft_mode = 0;
        StoreReadTest::TearDown();
    }
};

TEST_F(BoundedStoreRead, EveryBoundShortOfTheReadFailsItCleanly)
{
    const struct {
        const char *name;
        tmw_model model;
        int draft_mode;
    } models[] = {{"csg", tmw_csg_example_model(TMW_AIX, 1.0), 0}, {"drafting", tmw_drafting_model(TMW_AIX), 2}};
    for (const auto &m : models) {
        SCOPED_TRACE(m.name);
        translator_options.draft_mode = m.draft_mode;
        reset_read();
        translator_options.write_status = 0;
        ASSERT_EQ(0, read(m.model, std::string(m.name) + ".model"));
        const int whole = store_.num_ents;
        ASSERT_GT(whole, 10);
        for (int n = 1; n < whole; n++) {
            SCOPED_TRACE(n);
            reset_read();
            translator_options.write_status = 0;
            translator_options.draft_mode = m.draft_mode;
            // No growth of any kind from here: the store is full at n.
            set_cat_store_entry_limit(n);
            gco_fail_growth_after(0);
            const int result = read(m.model, std::string(m.name) + ".model");
            gco_fail_growth_after(-1);
            set_cat_store_entry_limit(0);
            EXPECT_LE(store_.num_ents, n);
            EXPECT_TRUE(result != 0 || translator_options.read_status != 0 || translator_options.write_status != 0)
                << "a read cut short at " << n << " of " << whole << " entries reported no failure";
        }
    }
}

}  // namespace
