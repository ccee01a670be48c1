/*
 * Builds, copies, releases and prints a material and its two parameter lists. A parameter holds
 * values of one type, and its format letter decides which union member is read, freed or printed.
 * create_material goes through parameter_list, which either copies each parameter with
 * create_material_parameter or takes over the caller's pointers; copy_material asks for copies. On
 * a failure the half-built object is handed to its own free function, which is why a parameter's
 * format and item count are set before its values are filled in.
 */
#include "gco/records/rec_material.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "frame/log/run_log.h"
#include "gco/store/entity_header.h"
#include "gco/store/gco_error.h"
#include "gco/store/store.h"

namespace {

// A null text becomes an empty string, so a null result means only that memory ran out.
char *dup_text(const char *text)
{
    return strdup(text ? text : "");
}

// Fills n items from a packed array of the format's element size.
bool fill_items(material_parameter *p, const void *values)
{
    // Null values leave the items as calloc made them, all zero. Otherwise the source is packed by
    // the type that format names: for 's', item 3 comes from bytes 6 and 7, not from a
    // material_item slot.
    for (int i = 0; values && i < p->numitems; i++) {
        material_item &it = p->item[i];
        switch (p->format) {
        case 'c':
            it.char_value = static_cast<const char *>(values)[i];
            break;
        case 'd':
            it.double_value = static_cast<const double *>(values)[i];
            break;
        case 'f':
            it.float_value = static_cast<const float *>(values)[i];
            break;
        case 'i':
            it.int_value = static_cast<const int32_t *>(values)[i];
            break;
        case 's':
            it.short_value = static_cast<const int16_t *>(values)[i];
            break;
        case 't':
            // On a failure here the later items still hold null, so free_material_parameter can
            // walk all numitems of them.
            it.text_value = dup_text(static_cast<const char *const *>(values)[i]);
            if (!it.text_value)
                return false;
            break;
        default:
            break;  // another format: the items stay unset
        }
    }
    return true;
}

// The parameter's fields and a copy of its values; false on failure.
bool set_parameter(material_parameter *p, char unknown, int32_t type, const char *ctype, char format, int16_t numitems,
                   const void *values, bool values_are_items)
{
    p->unknown = unknown;
    p->type = type;
    p->format = format;
    // create_material_parameter has already put an empty string here, which would leak if the
    // pointer were just overwritten.
    free(p->ctype);
    p->ctype = dup_text(ctype);
    if (!p->ctype)
        return false;
    if (numitems <= 0)
        return true;
    p->item = static_cast<material_item *>(calloc((size_t)numitems, sizeof *p->item));
    if (!p->item)
        return false;
    // Set before the values are filled in, because free_material_parameter goes by numitems and
    // format to release the texts copied so far.
    p->numitems = numitems;
    if (!values_are_items)
        return fill_items(p, values);
    const material_item *from = static_cast<const material_item *>(values);
    for (int i = 0; from && i < numitems; i++) {
        // Text needs a duplicate of its own, or two parameters would free the same string. Other
        // formats are copied as the whole union, whichever member is in use.
        if (format == 't') {
            p->item[i].text_value = dup_text(from[i].text_value);
            if (!p->item[i].text_value)
                return false;
        } else {
            p->item[i] = from[i];
        }
    }
    return true;
}

// A list of n parameters: copies of the sources, or the sources themselves.
material_parameter **parameter_list(int n, material_parameter *const *sources, bool take, bool *ok)
{
    // Having no list is not a failure: ok is left as it was, and create_material sets its count to
    // 0 from the null result.
    if (n <= 0 || !sources)
        return nullptr;
    material_parameter **list = static_cast<material_parameter **>(calloc((size_t)n, sizeof *list));
    if (!list) {
        *ok = false;
        return nullptr;
    }
    for (int i = 0; i < n; i++) {
        // Taking over moves only the parameter pointers into a new list; the caller's array is not
        // kept. Null entries stay null either way, so positions match the source.
        if (take || !sources[i]) {
            list[i] = sources[i];
            continue;
        }
        // A failed copy leaves a null slot and clears ok, but the loop goes on, so the list has
        // its full length and can be freed by its count.
        list[i] = create_material_parameter(MATERIAL_PARAM_COPY, sources[i]);
        if (!list[i])
            *ok = false;
    }
    return list;
}

void free_parameter_list(material_parameter ***list, int n)
{
    for (int i = 0; *list && i < n; i++)
        free_material_parameter(&(*list)[i]);
    free(*list);
    *list = nullptr;
}

void print_parameters(const char *which, int n, material_parameter *const *list)
{
    for (int i = 0; list && i < n; i++) {
        const material_parameter *p = list[i];
        if (!p)
            continue;
        progress_info("<char>         rd->%s[%d]->unknown = %c\n", which, i, p->unknown);
        progress_info("<int>          rd->%s[%d]->type = %d\n", which, i, p->type);
        progress_info("<char*>        rd->%s[%d]->ctype = %s\n", which, i, p->ctype ? p->ctype : "");
        progress_info("<char>         rd->%s[%d]->format = %c\n", which, i, p->format);
        progress_info("<short>        rd->%s[%d]->numitems = %d\n", which, i, p->numitems);
        for (int k = 0; p->item && k < p->numitems; k++) {
            const material_item &it = p->item[k];
            switch (p->format) {
            case 'c':
                progress_info("<char>         rd->%s[%d]->item[%d].char_value = %c\n", which, i, k, it.char_value);
                break;
            case 'd':
                progress_info("<double>       rd->%s[%d]->item[%d].double_value = %g\n", which, i, k, it.double_value);
                break;
            case 'f':
                progress_info("<float>        rd->%s[%d]->item[%d].float_value = %g\n", which, i, k,
                              (double)it.float_value);
                break;
            case 'i':
                progress_info("<int>          rd->%s[%d]->item[%d].int_value = %d\n", which, i, k, it.int_value);
                break;
            case 's':
                progress_info("<short>        rd->%s[%d]->item[%d].short_value = %d\n", which, i, k, it.short_value);
                break;
            case 't':
                progress_info("<char*>        rd->%s[%d]->item[%d].text_value = %s\n", which, i, k,
                              it.text_value ? it.text_value : "");
                break;
            default:
                break;
            }
        }
    }
}

}  // namespace

// Modes -1 and 0 give a parameter without items, with unknown 'u', format 'c' and an empty ctype.
// An undefined mode reports an error and gives the same; MATERIAL_PARAM_COPY with a null source
// gives it without an error.
material_parameter *create_material_parameter(int mode, ...)
{
    short m = static_cast<short>(mode);
    material_parameter *p = static_cast<material_parameter *>(calloc(1, sizeof *p));
    if (!p || !(p->ctype = dup_text(""))) {
        free(p);
        gco_error(GCO_ALLOC_FAILED, "create_material_parameter");
        return nullptr;
    }
    p->unknown = 'u';
    p->format = 'c';
    bool ok = true;
    va_list ap;
    va_start(ap, mode);
    if (m == MATERIAL_PARAM_VALUES) {
        // char and short arguments arrive promoted to int, so they are read as int and narrowed.
        char unknown = (char)va_arg(ap, int);
        int32_t type = va_arg(ap, int);
        const char *ctype = va_arg(ap, const char *);
        char format = (char)va_arg(ap, int);
        int16_t numitems = (int16_t)va_arg(ap, int);
        const void *values = va_arg(ap, const void *);
        ok = set_parameter(p, unknown, type, ctype, format, numitems, values, false);
    } else if (m == MATERIAL_PARAM_COPY) {
        const material_parameter *s = va_arg(ap, const material_parameter *);
        if (s)
            ok = set_parameter(p, s->unknown, s->type, s->ctype, s->format, s->numitems, s->item, true);
    } else if (m != -1 && m != 0) {
        gco_error(GCO_BAD_CREATE_ARG, "create_material_parameter");
    }
    va_end(ap);
    if (!ok) {
        free_material_parameter(&p);
        gco_error(GCO_ALLOC_FAILED, "create_material_parameter");
    }
    return p;
}

void free_material_parameter(material_parameter **address)
{
    if (!address || !*address)
        return;
    material_parameter *p = *address;
    free(p->ctype);
    // Only items of format 't' hold pointers; in the other formats the same bytes are a number or
    // a character. Changing format on a filled parameter would break this test.
    if (p->item && p->format == 't')
        for (int i = 0; i < p->numitems; i++)
            free(p->item[i].text_value);
    free(p->item);
    free(p);
    *address = nullptr;
}

material *create_material(int mode, ...)
{
    short m = static_cast<short>(mode);
    material *rd = static_cast<material *>(calloc(1, sizeof(material)));
    if (!rd) {
        gco_error(GCO_ALLOC_FAILED, "create_material");
        return nullptr;
    }
    rd->ent_type = MATERIAL;
    bool ok = true;
    if (m == MATERIAL_COPY || m == MATERIAL_TAKE) {
        va_list ap;
        va_start(ap, mode);
        rd->name = dup_text(va_arg(ap, const char *));
        rd->family = dup_text(va_arg(ap, const char *));
        rd->type = (int16_t)va_arg(ap, int);
        int na = va_arg(ap, int);
        material_parameter *const *analysis = va_arg(ap, material_parameter *const *);
        int nr = va_arg(ap, int);
        material_parameter *const *render = va_arg(ap, material_parameter *const *);
        va_end(ap);
        // Under MATERIAL_TAKE the parameters belong to the record once they are in its list, so a
        // later failure frees them along with it.
        bool take = m == MATERIAL_TAKE;
        rd->analysis = parameter_list(na, analysis, take, &ok);
        // A count is kept only together with a list: 3 parameters announced with a null array give
        // 0.
        rd->num_analysis_parameters = rd->analysis ? na : 0;
        rd->render = parameter_list(nr, render, take, &ok);
        rd->num_render_parameters = rd->render ? nr : 0;
        ok = ok && rd->name && rd->family;
    } else {
        if (m != -1 && m != 0)
            gco_error(GCO_BAD_CREATE_ARG, "create_material");
        rd->name = dup_text("");
        rd->family = dup_text("");
        ok = rd->name && rd->family;
    }
    if (!ok) {
        free_material(&rd);
        gco_error(GCO_ALLOC_FAILED, "create_material");
    }
    return rd;
}

material *copy_material(material **address)
{
    if (check_gco_record(MATERIAL, address) != 0) {
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_material");
        return nullptr;
    }
    const material *s = *address;
    // A source with a null name gives the default record, without its type or parameters. A null
    // family is passed on and becomes an empty string.
    material *rd =
        s->name ? create_material(MATERIAL_COPY, s->name, s->family, (int)s->type, (int)s->num_analysis_parameters,
                                  s->analysis, (int)s->num_render_parameters, s->render)
                : create_material(0);
    if (check_gco_record(MATERIAL, &rd) != 0)
        gco_error(GCO_BAD_OBJECT_TYPE, "copy_material");
    return rd;
}

void free_material(material **address)
{
    if (!address || !*address)
        return;
    material *rd = *address;
    free(rd->name);
    free(rd->family);
    // Each list is released by its count, so a count changed without its list would leave
    // parameters unreleased or read past the end.
    free_parameter_list(&rd->analysis, rd->num_analysis_parameters);
    free_parameter_list(&rd->render, rd->num_render_parameters);
    free(rd);
    *address = nullptr;
}

void print_material(const material *rd)
{
    if (!rd)
        return;
    progress_info("----------- GCO MATERIAL OBJECT STRUCTURE ------------\n");
    progress_info("<char*>        rd->name = %s\n", rd->name ? rd->name : "");
    progress_info("<char*>        rd->family = %s\n", rd->family ? rd->family : "");
    progress_info("<short>        rd->type = %d\n", rd->type);
    progress_info("<int>          rd->num_analysis_parameters = %d\n", rd->num_analysis_parameters);
    print_parameters("analysis", rd->num_analysis_parameters, rd->analysis);
    progress_info("<int>          rd->num_render_parameters = %d\n", rd->num_render_parameters);
    print_parameters("render", rd->num_render_parameters, rd->render);
    progress_info("---------------------- END ---------------------------\n");
}
