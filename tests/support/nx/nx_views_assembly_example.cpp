// The example NX assembly of model views: the example assembly with a
// view hiding one component and a view showing another exploded.
#include "tests/support/nx/nx_views_assembly_example.h"
#include "tests/support/nx/nx_assembly_example.h"

#include "platform/nx_drafting/nx_open_views.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstring>

namespace {

// Takes the example assembly, opens its top part and adds one view that hides a component and one
// that shows another lifted by an explosion. The two sub instances are looked up by name, then
// turned into the component occurrences that the hiding and explosion steps work on. The macro
// returns the first nonzero status from the function it is used in, so it fits only functions
// returning int.
#define NXB_TRY(call)             \
    do {                          \
        int nxb_status_ = (call); \
        if (nxb_status_ != 0)     \
            return nxb_status_;   \
    } while (0)

// The top part's instance of that name, NULL_TAG when it has none.
tag_t instance_named(tag_t part, const char *name)
{
    // An instance whose data cannot be read is passed over, and the first match ends the search.
    for (tag_t inst = UF_ASSEM_cycle_inst_of_part(part, NULL_TAG); inst != NULL_TAG;
         inst = UF_ASSEM_cycle_inst_of_part(part, inst)) {
        char file[MAX_FSPEC_BUFSIZE] = "", refset[MAX_ENTITY_NAME_SIZE + 1] = "";
        char text[MAX_ENTITY_NAME_SIZE + 1] = "";
        double origin[3], matrix[9], transform[4][4];
        if (UF_ASSEM_ask_component_data(inst, file, refset, text, origin, matrix, transform) == 0 &&
            std::strcmp(text, name) == 0)
            return inst;
    }
    return NULL_TAG;
}

}  // namespace

int nxb_build_views_assembly_example(const char *top_path, nxb_views_assembly_example *out)
{
    nxb_views_assembly_example ex;
    NXB_TRY(UF_initialize());
    NXB_TRY(nxb_build_example_assembly(top_path));
    UF_PART_load_status_t load{};
    NXB_TRY(UF_PART_open(top_path, &ex.part, &load));
    ex.sub_1 = instance_named(ex.part, "SUB_1");
    ex.sub_2 = instance_named(ex.part, "SUB_2");
    if (ex.sub_1 == NULL_TAG || ex.sub_2 == NULL_TAG)
        return NX_ERR_NOT_FOUND;

    // The copies are made by name and yield only a status, so their tags are asked for afterwards.
    NXB_TRY(uc6450("Top", "HIDE", 0, 0));
    NXB_TRY(uc6450("Top", "EXPLODED", 0, 0));
    NXB_TRY(UF_VIEW_ask_tag_of_view_name("HIDE", &ex.hide_view));
    NXB_TRY(UF_VIEW_ask_tag_of_view_name("EXPLODED", &ex.exploded_view));
    try {
        // The hide builder is given the part but no view, so HIDE has to be selected before the
        // builder is committed.
        NXB_TRY(uc6449("HIDE"));
        nx_open::hide_components_builder hb = nx_open::create_hide_components_builder(ex.part);
        hb.components = {UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, ex.sub_2)};
        // The nx_open calls report failure by exception, which is turned back into a status code
        // here.
        hb.commit();
    } catch (const nx_open::exception &e) {
        return e.code;
    }
    NXB_TRY(UF_ASSEM_create_explosion(ex.part, "Lifted", &ex.explosion));
    // The translation stands in the last column, so the third row's 50 lifts the component along z
    // without turning it.
    double lifted[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 50}, {0, 0, 0, 1}};
    NXB_TRY(UF_ASSEM_explode_component(ex.explosion, UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, ex.sub_1), lifted));
    NXB_TRY(UF_ASSEM_set_view_explosion(ex.exploded_view, ex.explosion));
    NXB_TRY(UF_PART_save());
    // Without out there is nobody to use the tags, so the saved session is closed.
    if (out == nullptr)
        return UF_PART_close_all();
    *out = ex;
    return 0;
}
