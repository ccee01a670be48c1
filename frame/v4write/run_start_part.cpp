// The run's start part over the model file writer's start part access.
#include "frame/v4write/run_start_part.h"

#include "catia4_write/file/start_part.h"
#include "frame/log/translator_options.h"

namespace {
// Value-initialised, so its plain members start at zero before the first open.
cat_start_part the_start_part{};
}  // namespace

int open_start_part(const char *path)
{
    close_start_part(&the_start_part);
    return open_start_part(&the_start_part, path, translator_options.mvs ? 1 : 0);
}

int close_start_part(void)
{
    return close_start_part(&the_start_part);
}

int ask_start_part_units(double *units)
{
    // units is written only when 0 is returned, so a caller's own default survives each -1 case,
    // whether the pointer is null or the model dimension does not apply.
    if (!units || !has_start_part(&the_start_part) || !the_start_part.model_dim_from_start_part)
        return -1;
    *units = the_start_part.units;
    return 0;
}

cat_start_part *run_start_part(void)
{
    return has_start_part(&the_start_part) ? &the_start_part : nullptr;
}
