// The read-back of a Kanji note: its character codes as they were given and
// the values it was made with.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_drafting/nx_drf.h"
#include "platform/nx_ugopen/uf_drf.h"
#include "platform/os/math_constants.h"

#include <cmath>

using namespace nx;

extern "C" int uf5506(tag_t note, int codes[UF_DRF_KANJI_CODES_MAX], int *density, int *size_factor, double *angle,
                      double origin[3], int *unused, double *height, double *width, double *spacing)
{
    NX_ENTER_INIT("uf5506");
    if (codes == nullptr || density == nullptr || size_factor == nullptr || angle == nullptr || origin == nullptr ||
        unused == nullptr || height == nullptr || width == nullptr || spacing == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o;
    int status = live_object(note, &o);
    if (status != 0)
        return status;
    const Note *n = note_of(o);
    // Only a note made of codes has codes to give.
    if (n == nullptr || n->kanji.empty())
        return NX_ERR_WRONG_TYPE;
    const DrfPart &drf = drf_of(o->part);
    if (n->prefs >= drf.sets.size())
        return NX_ERR_BAD_STATE;
    const DraftPrefs &prefs = drf.sets[n->prefs];
    for (size_t i = 0; i < n->kanji.size(); i++)
        codes[i] = n->kanji[i];
    *density = 0;
    *size_factor = 1;
    *unused = 0;
    *angle = prefs.reals[3] * (QX_PI / 4) / 45.0;
    for (int i = 0; i < 3; i++)
        origin[i] = o->d[i];
    *height = prefs.reals[44];
    *width = prefs.reals[45] * prefs.reals[44];
    *spacing = n->kanji_spacing;
    return 0;
}
