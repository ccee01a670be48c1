// A writer session for the dimension writers' tests: a new millimetre part,
// the text environment and font mapping read afresh, the note and symbol
// counts reset, CATIA V4 as the source with '$' for characters NX cannot
// show.
#ifndef QX_TESTS_NX_WRITE_DIMENSIONS_DIM_WRITER_FIXTURE_H
#define QX_TESTS_NX_WRITE_DIMENSIONS_DIM_WRITER_FIXTURE_H

#include "tests/nx_write/core/session/writer_fixture.h"

#include "nx_write/dimensions/dim2_notes.h"
#include "nx_write/dimensions/dim_text_prefs.h"
#include "nx_write/dimensions/font_mapping.h"
#include "nx_write/dimensions/id_symbols.h"

class DimWriterTest : public WriterTest {
protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        reload_dim_text_env_ug();
        reset_font_mapping_ug();
        reset_dim2_notes_ug();
        reset_id_symbols_ug();
        nx_writer.source_system = 1;
        nx_writer.default_char = '$';
        open_new_part();
    }
    // A DIMENSION2 entry of the realm ('v' view, 'm' model, 'd' drawing).
    int add_dim2(dimension2 *d, char realm, const char *tag = nullptr)
    {
        int id = add(DIMENSION2, d, 1, tag);
        store_.gco_data[id].header->realm = realm;
        return id;
    }
};

#endif
