// The description reader whose buffer grows with the element: readers that
// walk many elements of different sizes (composite members, CSG operands)
// keep one buffer and let it grow to the largest description met.
#include "catia4_read/file/element_desc.h"

#include "catia4_read/file/element_access.h"

#include <cstdlib>

int get_cat_ent_desc_buf(int model, int jent, int lmat, double **buffer, int *size)
{
    if (!buffer || !size)
        return CAT_DESC_TOO_SMALL;
    if (lmat > *size || !*buffer) {
        const int words = lmat > 0 ? lmat : 1;
        double *grown = static_cast<double *>(realloc(*buffer, sizeof(double) * size_t(words)));
        if (!grown)
            return CAT_EA_NO_MEMORY;
        *buffer = grown;
        *size = words;
    }
    int got = *size, status = 0;
    get_cat_ent_desc(model, jent, &got, *buffer, &status);
    return status;
}
