// The drafting data of a part, the drafting preferences of the part and of
// each drafting object, the character settings, the creation widths by kind
// (the rendering of their texts is in nx_drf_render.cpp).
#include "platform/nx_drafting/nx_drf.h"
#include "platform/nx_drafting/nx_pmi_drafting.h"
#include "platform/nx_geometry/nx_part_units.h"
#include "platform/nx_geometry/nx_rules.h"
#include "platform/nx_ugopen/uf_obj.h"

#include <cmath>
#include <cstring>

namespace nx {

DrfPart &drf_of(Part *part)
{
    if (part->drf == nullptr)
        part->drf = new DrfPart;
    return *part->drf;
}

void free_drf(Part *part)
{
    delete part->drf;
    part->drf = nullptr;
}

void drf_forget(Object *obj)
{
    if (obj->part->drf == nullptr)
        return;
    obj->part->drf->notes.erase(obj->index);
    obj->part->drf->font_tables.erase(obj->index);
    obj->part->drf->tabnotes.erase(obj->index);
}

Note *note_of(const Object *obj)
{
    if (obj == nullptr || obj->part->drf == nullptr || (obj->type != DRAFTING_TYPE && obj->type != DIMENSION_TYPE))
        return nullptr;
    auto it = obj->part->drf->notes.find(obj->index);
    return it == obj->part->drf->notes.end() ? nullptr : &it->second;
}

std::string view_dependency(const Object *obj)
{
    const Note *n = note_of(obj);
    return n != nullptr ? n->view : std::string();
}

DraftPrefs part_prefs(const Part *part)
{
    DraftPrefs d;
    std::memcpy(d.ints, part->drafting_ints, sizeof d.ints);
    std::memcpy(d.reals, part->drafting_reals, sizeof d.reals);
    std::memset(d.radius, 0, sizeof d.radius);
    std::memset(d.diameter, 0, sizeof d.diameter);
    copy_text(d.radius, sizeof d.radius, part->drafting_radius);
    copy_text(d.diameter, sizeof d.diameter, part->drafting_diameter);
    return d;
}

void set_part_prefs(Part *part, const DraftPrefs &d)
{
    std::memcpy(part->drafting_ints, d.ints, sizeof d.ints);
    std::memcpy(part->drafting_reals, d.reals, sizeof d.reals);
    part->drafting_radius = std::string(d.radius, strnlen(d.radius, sizeof d.radius - 1));
    part->drafting_diameter = std::string(d.diameter, strnlen(d.diameter, sizeof d.diameter - 1));
}

// The preferences of a new part: lettering 3.5 mm high (1/8 inch in an
// inch part), solid normal lines, automatic placement, no tolerance.
void init_part_prefs(Part *part)
{
    int *mpi = part->drafting_ints;
    double *mpr = part->drafting_reals;
    std::memset(mpi, 0, sizeof part->drafting_ints);
    std::memset(mpr, 0, sizeof part->drafting_reals);
    bool inch = part_in_inches(part);
    // Entries as the preference listing numbers them, from 1.
    auto i = [mpi](int n, int v) { mpi[n - 1] = v; };
    auto r = [mpr](int n, double v) { mpr[n - 1] = v; };
    i(1, 1), i(2, 1), i(3, 1), i(4, 2), i(5, 2), i(6, 2), i(7, 1), i(8, 1), i(9, 2), i(10, 1);
    i(11, 1), i(12, 2), i(13, 2), i(14, inch ? 3 : 1), i(15, 1), i(16, 1), i(17, 1), i(18, 1);
    i(19, 1), i(20, 5), i(21, inch ? 1 : 3), i(22, 1), i(23, 2), i(24, 2), i(25, 2), i(26, 1);
    i(29, 1), i(30, 1), i(31, 7), i(32, 1), i(33, 1), i(38, 1), i(39, 2), i(40, 2), i(41, 1);
    // Colour, font and density triples of the lines and symbols (42 to 78),
    // and colour, character font and density of the four text kinds.
    for (int n = 42; n <= 63; n += 3)
        i(n, 2), i(n + 1, 1), i(n + 2, 1);
    i(66, 2), i(67, 1), i(68, 2), i(69, 1);  // centrelines and hatching have no font
    for (int n = 70; n <= 88; n += 3)
        i(n, 2), i(n + 1, 1), i(n + 2, 1);
    i(93, 1);
    double unit = inch ? 1.0 / 25.4 : 1.0;
    r(6, 3.0 * unit), r(7, 1.5 * unit), r(8, 1.5 * unit), r(9, 1.5 * unit), r(10, 6.0 * unit);
    r(11, 10.0 * unit), r(12, 45.0), r(13, 3.0 * unit), r(15, 5.0 * unit), r(28, 30.0);
    r(29, 1.5 * unit);
    for (int n = 33; n <= 45; n += 4)
        r(n, inch ? 0.125 : 3.5), r(n + 1, 0.7), r(n + 2, 1.0), r(n + 3, 1.0);
    part->drafting_radius = "R";
    part->drafting_diameter = "DIA";
}

uint32_t intern_prefs(DrfPart &drf, const DraftPrefs &prefs)
{
    std::string key;
    key.reserve(sizeof prefs.ints + sizeof prefs.reals + 2 * UF_DRF_SYMBOL_BUFSIZE);
    key.append(reinterpret_cast<const char *>(prefs.ints), sizeof prefs.ints);
    key.append(reinterpret_cast<const char *>(prefs.reals), sizeof prefs.reals);
    key.append(prefs.radius, strnlen(prefs.radius, UF_DRF_SYMBOL_BUFSIZE));
    key += '\0';
    key.append(prefs.diameter, strnlen(prefs.diameter, UF_DRF_SYMBOL_BUFSIZE));
    auto found = drf.set_index.find(key);
    if (found != drf.set_index.end())
        return found->second;
    uint32_t index = (uint32_t)drf.sets.size();
    drf.sets.push_back(prefs);
    drf.set_index.emplace(std::move(key), index);
    return index;
}

}  // namespace nx

using namespace nx;

namespace {

// A set from a caller's arrays: the symbol texts cut to 26 characters and
// the rest of their buffers zero, so that equal sets compare equal.
int prefs_from(const int *mpi, const double *mpr, const char *radius, const char *diameter, const DraftPrefs &old,
               DraftPrefs *out)
{
    if (mpi == nullptr || mpr == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    if (!finite_values(mpr, UF_DRF_MPR_COUNT))
        return NX_ERR_BAD_ARGUMENT;
    std::memcpy(out->ints, mpi, sizeof out->ints);
    std::memcpy(out->reals, mpr, sizeof out->reals);
    std::memset(out->radius, 0, sizeof out->radius);
    std::memset(out->diameter, 0, sizeof out->diameter);
    const char *r = radius != nullptr ? radius : old.radius;
    const char *d = diameter != nullptr ? diameter : old.diameter;
    std::memcpy(out->radius, r, strnlen(r, UF_DRF_SYMBOL_BUFSIZE - 1));
    std::memcpy(out->diameter, d, strnlen(d, UF_DRF_SYMBOL_BUFSIZE - 1));
    return 0;
}

void give_prefs(const DraftPrefs &p, int *mpi, double *mpr, char *radius, char *diameter)
{
    std::memcpy(mpi, p.ints, sizeof p.ints);
    std::memcpy(mpr, p.reals, sizeof p.reals);
    if (radius != nullptr)
        copy_text(radius, UF_DRF_SYMBOL_BUFSIZE, p.radius);
    if (diameter != nullptr)
        copy_text(diameter, UF_DRF_SYMBOL_BUFSIZE, p.diameter);
}

// A live drafting object with preferences of its own.
int drafting_object(tag_t tag, Object **obj, Note **note)
{
    int status = live_object(tag, obj);
    if (status != 0)
        return status;
    if ((*obj)->type != DRAFTING_TYPE && (*obj)->type != DIMENSION_TYPE)
        return NX_ERR_WRONG_TYPE;
    *note = note_of(*obj);
    return *note != nullptr ? 0 : NX_ERR_WRONG_TYPE;
}

}  // namespace

extern "C" int UF_DRF_ask_object_preferences(tag_t object, int mpi[UF_DRF_MPI_COUNT], double mpr[UF_DRF_MPR_COUNT],
                                             char radius[UF_DRF_SYMBOL_BUFSIZE], char diameter[UF_DRF_SYMBOL_BUFSIZE])
{
    NX_ENTER_INIT("UF_DRF_ask_object_preferences");
    if (mpi == nullptr || mpr == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    Object *o = nullptr;
    Note *n = nullptr;
    int status = drafting_object(object, &o, &n);
    PmiDrafting pmi;
    if (status == NX_ERR_WRONG_TYPE && pmi_drafting_view(o, pmi)) {
        give_prefs(pmi.prefs, mpi, mpr, radius, diameter);
        return 0;
    }
    if (status != 0)
        return status;
    give_prefs(o->part->drf->sets[n->prefs], mpi, mpr, radius, diameter);
    return 0;
}

extern "C" int UF_DRF_set_object_preferences(tag_t object, const int mpi[UF_DRF_MPI_COUNT],
                                             const double mpr[UF_DRF_MPR_COUNT], const char *radius,
                                             const char *diameter)
{
    NX_ENTER_INIT("UF_DRF_set_object_preferences");
    Object *o = nullptr;
    Note *n = nullptr;
    int status = drafting_object(object, &o, &n);
    // A PMI annotation keeps the set for the session only: its lettering
    // is its builder's to change for good.
    PmiDrafting pmi;
    if (status == NX_ERR_WRONG_TYPE && pmi_drafting_view(o, pmi)) {
        DraftPrefs p;
        if ((status = prefs_from(mpi, mpr, radius, diameter, pmi.prefs, &p)) != 0)
            return status;
        pmi_set_prefs(o, p);
        return 0;
    }
    if (status != 0)
        return status;
    DrfPart &drf = *o->part->drf;
    DraftPrefs p;
    status = prefs_from(mpi, mpr, radius, diameter, drf.sets[n->prefs], &p);
    if (status != 0)
        return status;
    // A crosshatch whose new preferences cannot draw its lines keeps its
    // old ones.
    std::vector<double> lines;
    if (n->hatch && (status = hatch_lines(*n, p, lines)) != 0)
        return status;
    uint32_t index = intern_prefs(drf, p);
    if (index != n->prefs) {
        n->prefs = index;
        part_changed(o->part);
        return build_runs(o, *n);
    }
    return 0;
}

extern "C" int uc5520(int mpi[UF_DRF_MPI_COUNT], double mpr[UF_DRF_MPR_COUNT], char radius[UF_DRF_SYMBOL_BUFSIZE],
                      char diameter[UF_DRF_SYMBOL_BUFSIZE])
{
    NX_ENTER_PART("uc5520", p);
    if (mpi == nullptr || mpr == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    give_prefs(part_prefs(p), mpi, mpr, radius, diameter);
    return 0;
}

extern "C" int uc5521(const int mpi[UF_DRF_MPI_COUNT], const double mpr[UF_DRF_MPR_COUNT], const char *radius,
                      const char *diameter)
{
    NX_ENTER_PART("uc5521", p);
    DraftPrefs d;
    int status = prefs_from(mpi, mpr, radius, diameter, part_prefs(p), &d);
    if (status != 0)
        return status;
    set_part_prefs(p, d);
    part_changed(p);
    return 0;
}

extern "C" int uf5523(int ints[UF_DRF_CHAR_INTS], double reals[UF_DRF_CHAR_REALS])
{
    NX_ENTER_PART("uf5523", p);
    if (ints == nullptr || reals == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    const DrfPart &drf = drf_of(p);
    std::memcpy(ints, drf.char_ints, sizeof drf.char_ints);
    std::memcpy(reals, drf.char_reals, sizeof drf.char_reals);
    return 0;
}

extern "C" int uf5524(const int ints[UF_DRF_CHAR_INTS], const double reals[UF_DRF_CHAR_REALS])
{
    NX_ENTER_PART("uf5524", p);
    if (ints == nullptr || reals == nullptr || !finite_values(reals, UF_DRF_CHAR_REALS))
        return NX_ERR_BAD_ARGUMENT;
    DrfPart &drf = drf_of(p);
    std::memcpy(drf.char_ints, ints, sizeof drf.char_ints);
    std::memcpy(drf.char_reals, reals, sizeof drf.char_reals);
    part_changed(p);
    return 0;
}

extern "C" int UF_OBJ_set_cre_width(int type, int subtype, int width)
{
    NX_ENTER_PART("UF_OBJ_set_cre_width", p);
    if (type < 1 || type > 1000 || subtype < -1 || subtype > 1000 || width < 0 || width > WIDTH_MAX ||
        !valid_width(width))
        return NX_ERR_BAD_ARGUMENT;
    int &slot = drf_of(p).cre_widths[{type, subtype}];
    if (slot != width)
        part_changed(p);
    slot = width;
    return 0;
}
