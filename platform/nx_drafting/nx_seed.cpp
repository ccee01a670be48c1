// The drawing seed part of the NX stand-in, written through its own calls.
#include "platform/nx_drafting/nx_seed.h"

#include "platform/nx_ugopen/uf_draw.h"
#include "platform/nx_ugopen/uf_part.h"

extern "C" int nx_write_drawing_seed_part(const char *file, int units)
{
    tag_t shown = UF_PART_ask_display_part();
    tag_t seed = NULL_TAG, sheet = NULL_TAG;
    int status = UF_PART_new(file, units, &seed);
    if (status != 0)
        return status;
    UF_DRAW_info_t info{};
    const bool inch = units == UF_PART_ENGLISH;
    info.size[0] = inch ? 17 : 420;
    info.size[1] = inch ? 11 : 297;
    info.drawing_scale = 1;
    info.drawing_units = inch ? 2 : 1;
    info.projection_angle = 2;
    status = UF_DRAW_create_drawing(NX_SEED_SHEET_NAME, &info, &sheet);
    if (status == 0)
        status = UF_PART_save();
    int closed = UF_PART_close(seed, 0, 1);
    if (shown != NULL_TAG)
        UF_PART_set_display_part(shown);
    return status != 0 ? status : closed;
}
