// The components a model view hides, as the assembly calls give them: part
// occurrences under the view's part's root occurrence.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_drafting/nx_model_views.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"

#include <cstdlib>
#include <vector>

using namespace nx;

// Turns each slot in the view's hidden list into an instance of the view's part, then into that
// instance's occurrence directly under the root occurrence. Slots whose instance is dead or has no
// such occurrence are skipped, so the result can be shorter than the list.
std::vector<tag_t> nx::hidden_component_occs(const Object *v)
{
    std::vector<tag_t> found;
    const ModelView *m = model_view_of(v);
    // A part without instances has no root occurrence. Passing NULL_TAG on as the parent would
    // search under the displayed part's root instead, hence the early return.
    tag_t root = UF_ASSEM_ask_root_part_occ(v->part->tag);
    if (m == nullptr || root == NULL_TAG)
        return found;
    for (uint32_t slot : m->hidden) {
        Object *inst = object_at(v->part, slot);
        tag_t occ = inst->alive ? UF_ASSEM_ask_part_occ_of_inst(root, inst->tag) : NULL_TAG;
        if (occ != NULL_TAG)
            found.push_back(occ);
    }
    return found;
}

extern "C" int UF_ASSEM_ask_hidden_comps(tag_t view, tag_p_t *components, int *count)
{
    NX_ENTER_INIT("UF_ASSEM_ask_hidden_comps");
    Object *v;
    int status = components == nullptr || count == nullptr ? NX_ERR_BAD_ARGUMENT : model_view_of_tag(view, &v);
    if (status != 0)
        return status;
    std::vector<tag_t> found = hidden_component_occs(v);
    *count = (int)found.size();
    *components = nullptr;
    if (found.empty())
        return 0;
    *components = static_cast<tag_t *>(std::malloc(found.size() * sizeof(tag_t)));
    // The count was already set, so it goes back to 0 to match the null array.
    if (*components == nullptr) {
        *count = 0;
        return NX_ERR_NO_MEMORY;
    }
    for (size_t i = 0; i < found.size(); i++)
        (*components)[i] = found[i];
    return 0;
}
