// Kernel lists of tags and integers.
#include "parasolid/geometry/ps_lists.h"

#include "frame/log/run_log.h"
#include "parasolid/errors/ps_errors.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"

namespace {

// Opens a kernel list, fills it and hands over the tag only once the fill has worked, so the
// caller gets a complete list or 0. fill_error must be a format with one %d for the kernel's code.
int make_list(int type, const int *values, int count, int *list, const char *fill_error)
{
    *list = 0;
    int tag = 0, ifail = 0;
    CRLIST(&type, &tag, &ifail);
    if (ifail != 0) {
        progress_error("Error %d in opening list entity\n", ifail);
        return -1;
    }
    // With a count of 0 the values are not read and the empty list is a valid result.
    if (count > 0) {
        int start = 1;
        if (type == KI_list_tag)
            PTTGLI(&tag, &start, &count, values, &ifail);
        else
            PTINLI(&tag, &start, &count, values, &ifail);
        if (ifail != 0) {
            progress_error(fill_error, ifail);
            int ignored = 0;
            // Nobody else knows this tag yet, so the list would stay in the kernel if it were not
            // deleted here.
            DELENT(&tag, &ignored);
            return -1;
        }
    }
    *list = tag;
    return 0;
}

}  // namespace

int create_ps_tag_list(const int *tags, int count, int *list)
{
    return make_list(KI_list_tag, tags, count, list, "Error %d in creating tag list entity\n");
}

int create_ps_integer_list(const int *values, int count, int *list)
{
    return make_list(KI_list_integer, values, count, list, "Error %d in creating integer list entity\n");
}

int create_ps_table_topology(int kind, const std::vector<int> &classes, const std::vector<std::vector<int>> &children,
                             std::vector<int> *tags)
{
    const int n = static_cast<int>(classes.size());
    std::vector<int> made, child_lists(n, 0), ids(n);
    // Labels are 1-based positions: three entities get 1, 2 and 3, and the child values refer to
    // these.
    for (int i = 0; i < n; i++)
        ids[i] = i + 1;
    int result = 0;
    for (int i = 0; i < n && result == 0; i++) {
        // An entity without children keeps tag 0 in child_lists.
        if (children[i].empty())
            continue;
        result = create_ps_integer_list(children[i].data(), static_cast<int>(children[i].size()), &child_lists[i]);
        // Recorded even after a failure; the tag is then 0 and the clean-up skips it.
        made.push_back(child_lists[i]);
    }
    int class_list = 0, id_list = 0, child_list = 0;
    if (result == 0)
        result = create_ps_integer_list(classes.data(), n, &class_list);
    if (result == 0)
        result = create_ps_integer_list(ids.data(), n, &id_list);
    if (result == 0)
        result = create_ps_tag_list(child_lists.data(), n, &child_list);
    made.insert(made.end(), {class_list, id_list, child_list});
    int tag_list = 0, state = 0, failing = 0, ifail = 0;
    if (result == 0) {
        CRTOBY(&kind, &class_list, &id_list, &child_list, &tag_list, &state, &failing, &ifail);
        made.push_back(tag_list);
        // The call can succeed while the topology is rejected, so both the error code and the
        // state must be good.
        if (ifail != 0 || state != KI_crtoby_ok)
            result = progress_error_ret_values("CRTOBY error %d ret code %d\n", ifail, state);
    }
    if (result == 0) {
        tags->assign(n, 0);
        int start = 1, count = n;
        GTTGLI(&tag_list, &start, &count, tags->data(), &ifail);
        if (ifail != 0)
            result = progress_error_ret_value("Error %d in reading list of topology tags\n", ifail);
    }
    // Runs on success and failure alike, and must follow GTTGLI because tag_list is among the
    // lists deleted. The new topology itself is kept.
    for (int tag : made) {
        if (tag == 0)
            continue;
        int t = tag, ignored = 0;
        DELENT(&t, &ignored);
    }
    return result;
}
