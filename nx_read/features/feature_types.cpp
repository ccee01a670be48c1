// Feature classes and sequence numbers (feature_types.h).
#include "nx_read/features/feature_types.h"

#include "frame/log/run_log.h"
#include "frame/log/uf_check.h"
#include "nx_read/core/reader_state.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_iset.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char *const PRIMITIVES[] = {
    "CYLINDER",      "EXTRUDE", "SKIN",       "SPHERE",          "CONE",         "TORUS",     "BREP",
    "THICKEN_SHEET", "FLANGE",  "THRU_CURVE", "THRU_CURVE_MESH", "EXTRACT_BODY", "PROMOTION", "LINKED_BODY",
    "SEW",           "BLOCK"};
const char *const BOOLEANS[] = {"META", "PATCH"};
const char *const OPERATIONS[] = {
    "BOSS",     "BLEND",          "FACE_BLEND",  "SIMPLE HOLE",   "CBORE_HOLE",  "CSUNK_HOLE",    "TRIM_SHT",
    "OFFSET",   "HOLLOW",         "RECT_GROOVE", "MIRROR",        "SCALE",       "TAPER",         "BALL_END_GROOVE",
    "U_GROOVE", "RECT_PAD",       "RECT_POCKET", "CYL_POCKET",    "RECT_SLOT",   "BALL_END_SLOT", "U_SLOT",
    "T_SLOT",   "DOVE_TAIL_SLOT", "INSTANCE",    "CIRCULAR_ISET", "LINEAR_ISET", "CHAMFER"};

template <size_t N>
bool one_of(const std::string &type, const char *const (&names)[N])
{
    for (const char *n : names)
        if (type == n)
            return true;
    return false;
}

// The class of a type and name, as they stand.
int class_of(const std::string &type, const std::string &name)
{
    if (type == "SWP104")
        return name.compare(0, 8, "REVOLVED") == 0 || name.compare(0, 5, "SWEEP") == 0 ||
                       name.compare(0, 5, "CABLE") == 0 || name.compare(0, 8, "EXTRUDED") == 0
                   ? FEAT_PRIM
                   : FEAT_UNSUPPORTED;
    if (one_of(type, PRIMITIVES))
        return type == "EXTRACT_BODY" && std::getenv("QXL_OFF_EXTRACT_BODY") != nullptr ? FEAT_UNSUPPORTED : FEAT_PRIM;
    if (one_of(type, BOOLEANS))
        return FEAT_BOOL;
    if (one_of(type, OPERATIONS))
        return FEAT_OPER;
    if (type == "SUBDIVIDE_FACE")
        return FEAT_NOPROCESS;
    return FEAT_UNSUPPORTED;
}

}  // namespace

std::string ask_feat_text(int (*ask)(tag_t, char **), tag_t feature, const char *context)
{
    char *text = nullptr;
    std::string out;
    if (check_uf_status(context, ask(feature, &text)) == 0 && text != nullptr)
        out = text;
    UF_free(text);
    return out;
}

int get_feat_type_id(tag_t feature, const char *type_in, const char *name_in)
{
    std::string type = type_in != nullptr ? type_in : "", name = name_in != nullptr ? name_in : "";
    if (type == UF_FEAT_TYPE_INSTANCE && name.find("INSTANCE[0]") != std::string::npos) {
        if (qxl_debug_set)
            progress_debug("<FEAT> - Instance (before) - Tag '%d', feat_type = '%s', feat_name = '%s'", (int)feature,
                           type.c_str(), name.c_str());
        tag_t iset = NULL_TAG, first = NULL_TAG, master = NULL_TAG;
        uf_list_p_t instances = nullptr;
        if (UF_MODL_ask_instance_iset(feature, &iset) == 0 && UF_MODL_ask_instance(iset, &instances) == 0 &&
            UF_MODL_ask_list_item(instances, 0, &first) == 0) {
            if (qxl_debug_set)
                progress_debug("<FEAT> - Tag '%d', first_instance_tag = '%d'\n", (int)feature, (int)first);
            if (first == feature &&
                check_uf_status("Error calling UF_MODL_ask_master", UF_MODL_ask_master(feature, &master)) == 0) {
                type = ask_feat_text(UF_MODL_ask_feat_type, master, "Failure to ask feature type");
                name = ask_feat_text(UF_MODL_ask_feat_name, master, "Failure to ask feature name");
            }
        }
        UF_MODL_delete_list(&instances);
    }
    if (qxl_debug_set)
        progress_debug("<FEAT> - feat_type = '%s', feat_name = '%s'", type.c_str(), name.c_str());
    int id = class_of(type, name);
    if (qxl_debug_set)
        progress_debug(" - feat_type id returned  = %d\n", id);
    if (id == FEAT_UNSUPPORTED)
        progress_warning("<FEAT> Warning - feat_type = '%s' unsupported\n", type_in != nullptr ? type_in : "");
    return id;
}

int get_feat_sequence_number(const char *name)
{
    const char *open = name != nullptr ? std::strrchr(name, '(') : nullptr;
    if (open == nullptr) {
        progress_error("<FEAT> - Error - determining sequence number for feature '%s'\n", name != nullptr ? name : "");
        return -1;
    }
    // The text after "(" is bounded as the 30-byte field it was copied
    // into was: 29 characters at most.
    std::string rest(open + 1, strnlen(open + 1, 29));
    if (!rest.empty())
        rest.pop_back();
    return std::atoi(rest.c_str());
}
