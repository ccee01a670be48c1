// Kernel lists of tags and integers.
#include "parasolid/geometry/ps_lists.h"

#include "frame/log/run_log.h"
#include "platform/kernel/ki_lists.h"
#include "platform/kernel/ki_session.h"

namespace {

int make_list(int type, const int *values, int count, int *list, const char *fill_error) {
  *list = 0;
  int tag = 0, ifail = 0;
  CRLIST(&type, &tag, &ifail);
  if (ifail != 0) {
    progress_error("Error %d in opening list entity\n", ifail);
    return -1;
  }
  if (count > 0) {
    int start = 1;
    if (type == KI_list_tag) PTTGLI(&tag, &start, &count, values, &ifail);
    else PTINLI(&tag, &start, &count, values, &ifail);
    if (ifail != 0) {
      progress_error(fill_error, ifail);
      int ignored = 0;
      DELENT(&tag, &ignored);
      return -1;
    }
  }
  *list = tag;
  return 0;
}

} // namespace

int create_ps_tag_list(const int *tags, int count, int *list) {
  return make_list(KI_list_tag, tags, count, list, "Error %d in creating tag list entity\n");
}

int create_ps_integer_list(const int *values, int count, int *list) {
  return make_list(KI_list_integer, values, count, list, "Error %d in creating integer list entity\n");
}
