// The feature readers that are not built yet: each says so, naming the
// feature, and gives the status that sends its body through Parasolid.
#include "frame/log/run_log.h"
#include "nx_read/features/feature_readers.h"

int feature_reader_not_built(const char *reader, const feat_reader_args *a)
{
    progress_warning("<FEAT> - %s not built yet - feature %d '%s' not read\n", reader, (int)a->tag, a->name);
    return feature_reader_made_nothing(a);
}

#define QX_PENDING_READER(name)                    \
    int name(feat_reader_args *a)                  \
    {                                              \
        return feature_reader_not_built(#name, a); \
    }

QX_PENDING_READER(RD_extract_body_feature_UG)
QX_PENDING_READER(RD_promotion_feature_UG)
