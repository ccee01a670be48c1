// Start part access.
#include "catia4_write/file/start_part.h"

#include <cstdlib>

bool has_start_part(const cat_start_part *sp)
{
    return sp && sp->file && sp->headers;
}

const unsigned char *get_start_part_record(const cat_start_part *sp, int n)
{
    if (!has_start_part(sp) || n < 1 || n > sp->header_count)
        return nullptr;
    return sp->headers + (n - 1) * 80;
}

int copy_start_part_export_header(cat_start_part *sp, FILE *out)
{
    if (!out)
        return 1;
    if (!has_start_part(sp) || (sp->kind != 5 && sp->kind != 6))
        return 2;
    const size_t chunk = 65536;
    unsigned char *buffer = static_cast<unsigned char *>(malloc(chunk));
    if (!buffer)
        return 3;
    int r = fseeko(sp->file, 0, SEEK_SET) == 0 ? 0 : 4;
    for (int64_t left = sp->model_start; r == 0 && left > 0;) {
        size_t n = left < int64_t(chunk) ? size_t(left) : chunk;
        if (fread(buffer, 1, n, sp->file) != n)
            r = 4;
        else if (fwrite(buffer, 1, n, out) != n)
            r = 5;
        left -= int64_t(n);
    }
    free(buffer);
    return r;
}
