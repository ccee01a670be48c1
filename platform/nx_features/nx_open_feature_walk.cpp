// The object interface's feature walk (nx_open_feature_walk.h), over the
// stand-in's feature records.
#include "platform/nx_features/nx_open_feature_walk.h"

#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_exp.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_modl_history.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"

namespace nx_open {

namespace {

// Serves features by calling the UF functions and turning their codes into exceptions, so callers
// get plain vectors and strings with nothing to free. A non-zero code goes through check to fail,
// which takes its text from UF_get_fail_message. feature_children runs find_feature first, so both
// refuse the same tags.
[[noreturn]] void fail(int code)
{
    char message[UF_UI_MAX_STRING_BUFSIZE] = "";
    UF_get_fail_message(code, message);
    throw exception{message, code};
}

void check(int code)
{
    if (code != 0)
        fail(code);
}

// Copies the text into a string so that the buffer handed back can be freed here; a null text
// becomes an empty string.
std::string text_of(int (*ask)(tag_t, char **), tag_t tag)
{
    char *text = nullptr;
    check(ask(tag, &text));
    std::string out = text != nullptr ? text : "";
    UF_free(text);
    return out;
}

}  // namespace

std::vector<tag_t> get_features()
{
    if (UF_ASSEM_ask_work_part() == NULL_TAG)
        fail(NX_ERR_NO_PART);
    std::vector<tag_t> out;
    tag_t g = NULL_TAG;
    for (;;) {
        // NULL_TAG both starts the walk and marks its end, so g serves as input and output of each
        // step.
        check(UF_MODL_ask_next_feature(g, &g));
        if (g == NULL_TAG)
            return out;
        out.push_back(g);
    }
}

feature find_feature(tag_t tag)
{
    int type = 0, subtype = 0;
    check(UF_OBJ_ask_type_and_subtype(tag, &type, &subtype));
    if (type != UF_feature_type)
        fail(NX_ERR_WRONG_TYPE);
    feature f;
    f.tag = tag;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    // A failed name query is no error and leaves the name empty, while the queries below throw.
    if (UF_OBJ_ask_name(tag, name) == 0)
        f.name = name;
    f.feature_name = text_of(UF_MODL_ask_feat_name, tag);
    f.feature_type = text_of(UF_MODL_ask_feat_type, tag);
    int suppressed = 0;
    check(UF_MODL_ask_suppress_feature(tag, &suppressed));
    f.suppressed = suppressed != 0;
    return f;
}

std::vector<tag_t> feature_children(tag_t tag)
{
    // Called only for its checks; the record it returns is dropped.
    find_feature(tag);
    int np = 0, nc = 0;
    tag_t *parents = nullptr, *children = nullptr;
    check(UF_MODL_ask_feat_relatives(tag, &np, &parents, &nc, &children));
    std::vector<tag_t> out(children, children + nc);
    UF_free(parents);
    UF_free(children);
    return out;
}

}  // namespace nx_open
