// The placement of a range of new entries, as a copy of a detail is moved
// where its ditto puts it.
#include "gco/transforms/place_entity_range.h"

#include "frame/log/run_log.h"
#include "gco/records/rec_composite.h"
#include "gco/store/entity_header.h"
#include "gco/store/store.h"
#include "gco/transforms/transform_entity.h"

#include <cmath>
#include <vector>

int place_entity_range(gco_data *entries, int first, int end, const double matrix[12])
{
    if (!entries)
        return 0;
    const double s = std::sqrt(matrix[0] * matrix[0] + matrix[3] * matrix[3] + matrix[6] * matrix[6]);
    int failed = 0;
    // An entry moves once, whether the range reaches it itself or through
    // what it belongs to (the operands of a CSG solid, a solid's faces).
    std::vector<unsigned char> moved(size_t(end > 0 ? end : 0), 0);
    set_transform_visit_marks(moved.data(), end);
    for (int i = first; i < end; ++i) {
        gco_data &e = entries[i];
        if (!e.header || !e.entity)
            continue;
        const int type = e.header->entity_type;
        if (type == DETAIL)
            continue;  // its members are in the range
        if (type == COMP_CRV) {
            // Its members are entries of the range, moved once each.
            static_cast<comp_crv *>(e.entity)->tolerance *= s;
            continue;
        }
        if (transform_entity_by_matrix(entries, i, matrix) != 0) {
            const char *name = gco_type_name(type);
            progress_error("Error: entity gco id %d of type %s cannot be moved to its placement yet\n", i,
                           name ? name : "unknown");
            ++failed;
        }
    }
    set_transform_visit_marks(nullptr, 0);
    return failed;
}
