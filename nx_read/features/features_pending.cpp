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

QX_PENDING_READER(RD_sew_feature_UG)
QX_PENDING_READER(RD_flange_feature_UG)
QX_PENDING_READER(RD_thru_curve_feature_UG)
QX_PENDING_READER(RD_thicken_sheet_feature_UG)
QX_PENDING_READER(RD_subdivide_face_feature_UG)
QX_PENDING_READER(RD_trim_sheet_feature_UG)
QX_PENDING_READER(RD_patch_feature_UG)
QX_PENDING_READER(RD_brep_feature_UG)
QX_PENDING_READER(RD_skin_feature_UG)
QX_PENDING_READER(RD_cable_feature_UG)
