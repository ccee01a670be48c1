// The example part of lightweight sections (nx_sections_example.h).
#include "tests/support/nx/nx_sections_example.h"

#include "platform/nx_drafting/nx_open_lw_sections.h"
#include "platform/nx_drafting/nx_section_views.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/nx_ugopen/uf_modl_feat.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"
#include "tests/support/nx/nx_part_builder.h"

#include <vector>

// Builds a part with a 20 x 20 x 20 block, cuts it with four lightweight sections from a table,
// and adds a model note and a section view before saving and closing. The block's body is asked
// for first, because the sections and the master cut both work on it. The first failing step ends
// the function with its status, or with the code of a thrown nx_open exception.
int nxb_build_sections_example(const std::string &path)
{
    nxb_object block;
    block.type = NXB_FEATURE;
    block.feature = "BLOCK";
    block.values = {0, 0, 0};
    block.texts = {"20", "20", "20"};
    std::vector<tag_t> tags;
    int status = nxb_build_part(path, 1, {block}, &tags, false);
    if (status != 0)
        return status;
    tag_t body = NULL_TAG;
    if ((status = UF_MODL_ask_feat_body(tags[0], &body)) != 0)
        return status;
    // One row per section. The box is a lower corner followed by an upper one: BOX cuts into the
    // block, from 5 to 15 in x and y and up to z = 10, while the other rows' boxes reach well past
    // it on all sides. An empty text means that the section gets no cutting-plane symbol.
    struct Section {
        const char *name;
        int type;
        double origin[3], normal[3], thickness;
        double box[6];
        bool cap;
        const char *text;
        bool two_arrows;
    } sections[] = {
        {"CUT1", nx_open::LW_SECTION_ONE_PLANE, {0, 0, 5}, {0, 0, 1}, 1, {-50, -50, -50, 50, 50, 50}, true, "A", false},
        {"SLAB",
         nx_open::LW_SECTION_TWO_PARALLEL_PLANES,
         {10, 10, 10},
         {1, 0, 0},
         0.2,
         {-50, -50, -50, 50, 50, 50},
         false,
         "",
         false},
        {"BOX", nx_open::LW_SECTION_BOX, {0, 0, 0}, {0, 0, 1}, 1, {5, 5, -5, 15, 15, 10}, true, "", false},
        {"CUT2",
         nx_open::LW_SECTION_ONE_PLANE,
         {10, 10, 10},
         {1, 0, 0},
         1,
         {-50, -50, -50, 50, 50, 50},
         true,
         "B",
         true},
    };
    try {
        for (const Section &s : sections) {
            // Each section has its own builder, so no setting carries over from one row to the
            // next.
            nx_open::lw_section_full_builder b = nx_open::create_lw_section_full_builder(0);
            b.plane.view_name = s.name;
            for (int c = 0; c < 3; c++)
                b.plane.origin[c] = s.origin[c], b.plane.normal[c] = s.normal[c];
            b.plane.objects = {body};
            b.settings.type = s.type;
            b.settings.thickness = s.thickness;
            for (int c = 0; c < 6; c++)
                b.settings.box[c] = s.box[c];
            b.settings.show_cap = s.cap;
            b.settings.cutting_text = s.text;
            // CUT1 shows its cutting-plane symbol with one arrow along -z,
            // CUT2 with two along -x.
            if (s.text[0] != '\0') {
                b.settings.symbol_shown = true;
                b.settings.two_arrows = s.two_arrows;
                // The arrow runs against the normal: CUT1's (0, 0, 1) gives x = 0 and z = -1,
                // CUT2's (1, 0, 0) gives x = -1 and z = 0. The y component is not written, as both
                // lettered rows have normals along x or z.
                b.settings.arrow_direction[0] = s.normal[0] != 0 ? -1 : 0;
                b.settings.arrow_direction[2] = s.normal[2] != 0 ? -1 : 0;
            }
            b.commit();
            b.destroy();
        }
    } catch (const nx_open::exception &x) {
        return x.code;
    }
    // "SECTION": the model note whose lettering the symbols' texts take.
    std::string note_text = "SECTION";
    char *lines[1] = {&note_text[0]};
    double at[3] = {0, -10, 0};
    tag_t note = NULL_TAG;
    if ((status = UF_DRF_create_note(1, lines, at, 0, &note)) != 0)
        return status;
    // SECT: a section view of a master cut of the block.
    tag_t cut = NULL_TAG, copy = NULL_TAG;
    // Both calls are given the name "SECT", so the two strings have to stay equal.
    if ((status = uc6450("Top", "SECT", 0, 0)) != 0 ||
        (status = nx_section_create_master_cut("SECT", body, &cut, &copy)) != 0)
        return status;
    // The sections, the note and the view have to be in the part by now, and the save has to come
    // before the close that ends the example.
    if ((status = UF_PART_save()) != 0)
        return status;
    return UF_PART_close_all();
}
