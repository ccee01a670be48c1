// Test support: stand-in NX parts from a table of objects.
#include "tests/support/nx/nx_part_builder.h"

#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_assem.h"
#include "platform/nx_ugopen/uf_attr.h"
#include "platform/nx_ugopen/uf_csys.h"
#include "platform/nx_ugopen/uf_curve.h"
#include "platform/nx_ugopen/uf_layer.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_part.h"
#include "platform/nx_ugopen/uf_ps.h"
#include "platform/nx_ugopen/uf_tabnot.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstring>

namespace {

// Any list that does not hold exactly nine values falls back to the identity, not only an empty
// one, so a matrix with a missing number gives an unturned object and no error.
int make_matrix(const std::vector<double> &values, tag_t *matrix)
{
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return UF_CSYS_create_matrix(values.size() == 9 ? values.data() : identity, matrix);
}

// Reading past the end gives 0.0, so a row may leave out trailing zeros: a line row with values
// {1, 2, 3} runs from (1, 2, 3) to the origin.
double value(const nxb_object &row, size_t i)
{
    return i < row.values.size() ? row.values[i] : 0.0;
}

// Makes only the bare object and hands back the status of the first call that failed. Layer,
// colour, attributes and most names are put on afterwards by nxb_add_object, so a new type needs
// just its create call here.
int make_shape(const nxb_object &row, tag_t *tag)
{
    tag_t matrix = NULL_TAG;
    switch (row.type) {
    case UF_point_type: {
        double p[3] = {value(row, 0), value(row, 1), value(row, 2)};
        return UF_CURVE_create_point(p, tag);
    }
    case UF_line_type: {
        UF_CURVE_line_t l = {{value(row, 0), value(row, 1), value(row, 2)},
                             {value(row, 3), value(row, 4), value(row, 5)}};
        return UF_CURVE_create_line(&l, tag);
    }
    case UF_circle_type: {
        int status = make_matrix(row.matrix, &matrix);
        if (status != 0)
            return status;
        UF_CURVE_arc_t a = {
            matrix, value(row, 0), value(row, 1), {value(row, 2), value(row, 3), value(row, 4)}, value(row, 5)};
        return UF_CURVE_create_arc(&a, tag);
    }
    case UF_conic_type: {
        int status = make_matrix(row.matrix, &matrix);
        if (status != 0)
            return status;
        UF_CURVE_conic_t c = {row.subtype,   matrix,        value(row, 0),
                              value(row, 1), value(row, 2), {value(row, 3), value(row, 4), value(row, 5)},
                              value(row, 6), value(row, 7)};
        return UF_CURVE_create_conic(&c, tag);
    }
    case UF_spline_type:
        // Each pole takes four numbers, so 16 numbers make 4 poles; with order 4 the knots must
        // then hold 8 values. Only pointers are passed on, and nothing here checks those lengths.
        return UF_MODL_create_spline((int)(row.poles.size() / 4), row.order, row.knots.data(), row.poles.data(), tag,
                                     nullptr, nullptr);
    case UF_coordinate_system_type: {
        int status = make_matrix(row.matrix, &matrix);
        if (status != 0)
            return status;
        double origin[3] = {value(row, 0), value(row, 1), value(row, 2)};
        return UF_CSYS_create_csys(origin, matrix, tag);
    }
    case UF_datum_axis_type: {
        double a[3] = {value(row, 0), value(row, 1), value(row, 2)};
        double b[3] = {value(row, 3), value(row, 4), value(row, 5)};
        return UF_MODL_create_fixed_daxis(a, b, tag);
    }
    case UF_occ_instance_type: {
        tag_t parent = UF_PART_ask_display_part();
        char parent_name[MAX_FSPEC_BUFSIZE] = "";
        UF_PART_ask_part_name(parent, parent_name);
        // The component is looked for beside its parent: "/work/a/top.prt" gives the folder
        // "/work/a/". A parent name without a slash gives an empty folder, and the row's text is
        // then used as it stands.
        std::string folder = parent_name;
        size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
        double origin[3] = {value(row, 0), value(row, 1), value(row, 2)};
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        // The assembly call takes only the X and Y axes, that is the first six values; the third
        // row of the matrix is not passed on.
        double xy[6];
        for (int i = 0; i < 6; i++)
            xy[i] = row.matrix.size() == 9 ? row.matrix[i] : identity[i];
        UF_PART_load_status_t ls;
        // The status is held while the two calls after it run, so the display part is put back
        // even when adding the component failed.
        int status = UF_ASSEM_add_part_to_assembly(parent, (folder + row.text).c_str(), row.refset.c_str(),
                                                   row.name.c_str(), origin, xy, row.layer_option, tag, &ls);
        UF_PART_free_load_status(&ls);
        // Adding a component leaves the parent the display part.
        UF_PART_set_display_part(parent);
        return status;
    }
    case UF_solid_type: {
        uf_list_p_t bodies = nullptr;
        int status = UF_MODL_create_list(&bodies);
        if (status != 0)
            return status;
        status = UF_PS_import_data(row.text.c_str(), &bodies);
        int count = 0;
        if (status == 0)
            status = UF_MODL_ask_list_count(bodies, &count);
        // An import that succeeds but yields no body counts as a bad file. When there are several
        // bodies, the first one alone becomes the row's tag, and so it alone gets the name, layer
        // and attributes.
        if (status == 0)
            status = count > 0 ? UF_MODL_ask_list_item(bodies, 0, tag) : NX_ERR_BAD_TRANSMIT_FILE;
        // Reached on success and failure alike, because the steps above carry the status along
        // instead of returning early.
        UF_MODL_delete_list(&bodies);
        return status;
    }
    case UF_tabular_note_type: {
        nx_test_tabular_note_t t = {};
        for (int i = 0; i < 3; i++)
            t.origin[i] = value(row, (size_t)i);
        t.header_rows = row.order;
        t.columns = (int)row.knots.size();
        // The heights cover header and body rows together: 3 heights with order 1 make 1 header
        // row and 2 body rows.
        t.rows = (int)row.poles.size() - row.order;
        t.heights = row.poles.data();
        t.widths = row.knots.data();
        // These pointers refer to strings owned by the row, so the row must stay unchanged until
        // the note is made.
        std::vector<const char *> texts;
        for (const std::string &text : row.texts)
            texts.push_back(text.c_str());
        // The texts must fill the grid exactly, header cells included: 3 heights and 2 widths need
        // 6 texts.
        if (texts.size() != row.poles.size() * row.knots.size())
            return NX_ERR_BAD_ARGUMENT;
        t.texts = texts.data();
        t.lettering = {value(row, 3), 1, value(row, 4) > 0 ? value(row, 4) : 1.0, 1.0, 1};
        return nx_test_create_tabular_note(&t, tag);
    }
    case UF_layer_category_type: {
        UF_LAYER_category_info_t info = {};
        snprintf(info.name, sizeof info.name, "%s", row.name.c_str());
        snprintf(info.descr, sizeof info.descr, "%s", row.text.c_str());
        // Layers count from 1 and the mask from 0, so layer 256 sets the last entry. Numbers
        // outside 1 to 256 are skipped without an error.
        for (int l : row.layers)
            if (l >= 1 && l <= 256)
                info.layer_mask[l - 1] = TRUE;
        return UF_LAYER_create_category(&info, tag);
    }
    default:
        return NX_ERR_WRONG_TYPE;
    }
}

}  // namespace

// The index picks the call: array elements go through the info structure, single values through
// UF_ATTR_assign. It stops at the first failure, and attributes set before that stay on the
// object.
int nxb_add_attributes(tag_t tag, const std::vector<nxb_attribute> &attrs)
{
    for (const nxb_attribute &a : attrs) {
        int status;
        if (a.index >= 0) {
            UF_ATTR_info_t info;
            UF_ATTR_init_user_attribute_info(&info);
            info.title = const_cast<char *>(a.title.c_str());
            info.type = a.type;
            info.array = TRUE;
            info.index = a.index;
            // The value fields are filled whatever the type is; info.type tells which one counts.
            info.int_value = a.integer;
            info.real_value = a.real;
            info.time_value[0] = a.time[0];
            info.time_value[1] = a.time[1];
            info.string_value = const_cast<char *>(a.text.c_str());
            info.reference_value = info.string_value;
            status = UF_ATTR_set_user_attribute(tag, &info, FALSE);
        } else {
            UF_ATTR_value_t v = {};
            v.type = a.type;
            switch (a.type) {
            case UF_ATTR_integer:
                v.value.integer = a.integer;
                break;
            case UF_ATTR_real:
                v.value.real = a.real;
                break;
            case UF_ATTR_time:
                v.value.time[0] = a.time[0], v.value.time[1] = a.time[1];
                break;
            case UF_ATTR_string:
                v.value.string = const_cast<char *>(a.text.c_str());
                break;
            case UF_ATTR_reference:
                v.value.reference = const_cast<char *>(a.text.c_str());
                break;
            // A null attribute has no value to copy, so only its type goes on with the zeroed
            // structure.
            default:
                break;
            }
            status = UF_ATTR_assign(tag, a.title.c_str(), v);
        }
        if (status != 0)
            return status;
    }
    return 0;
}

// Handles the rows that need no shape first, then makes the object, names it, sets its display and
// adds its attributes, in that order because each later step needs the tag. A failure part way
// leaves the object in the part.
int nxb_add_object(const nxb_object &row, tag_t *tag)
{
    *tag = NULL_TAG;
    if (row.type == NXB_EXPRESSION)
        return UF_MODL_create_exp_tag(row.name.c_str(), tag);
    if (row.type == NXB_VIEW_LAYERS) {
        // Layers the row does not list keep the flag 0. The tag stays NULL_TAG, as no object is
        // made.
        int flags[256] = {0};
        for (int l : row.layers)
            if (l >= 1 && l <= 256)
                flags[l - 1] = 1;
        return uc6447(row.name.c_str(), 2, flags);
    }
    if (row.type == NXB_PART_ATTRIBUTE)
        return nxb_add_attributes(UF_PART_ask_display_part(), row.attrs);
    int status = make_shape(row, tag);
    if (status != 0)
        return status;
    // Categories and component instances already received their name in the create call.
    if (row.type != UF_layer_category_type && row.type != UF_occ_instance_type && !row.name.empty() &&
        (status = UF_OBJ_set_name(*tag, row.name.c_str())) != 0)
        return status;
    int displayable = 0;
    UF_OBJ_is_displayable(*tag, &displayable);
    if (displayable) {
        // Zero means unset for layer and colour, but it is a value of its own for font and width,
        // which is why those two are tested with >= 0 and default to -1.
        if (row.layer > 0 && (status = UF_OBJ_set_layer(*tag, row.layer)) != 0)
            return status;
        if (row.colour > 0 && (status = UF_OBJ_set_color(*tag, row.colour)) != 0)
            return status;
        if (row.blank && (status = UF_OBJ_set_blank_status(*tag, UF_OBJ_BLANKED)) != 0)
            return status;
        if (row.font >= 0 && (status = UF_OBJ_set_font(*tag, row.font)) != 0)
            return status;
        if (row.width >= 0 && (status = UF_OBJ_set_line_width(*tag, row.width)) != 0)
            return status;
    }
    return nxb_add_attributes(*tag, row.attrs);
}

// Rows are made in table order, since later rows refer to earlier ones by number. The first
// failure returns at once, leaving the new part open and unsaved, with `tags` holding only the
// rows finished so far.
int nxb_build_part(const std::string &path, int units, const std::vector<nxb_object> &rows, std::vector<tag_t> *tags,
                   bool save)
{
    // A session the caller has already started is used as it is, and it is left running on return.
    if (!UF_is_initialized()) {
        int status = UF_initialize();
        if (status != 0)
            return status;
    }
    tag_t part = NULL_TAG;
    int status = UF_PART_new(path.c_str(), units, &part);
    if (status != 0)
        return status;
    if (tags)
        tags->clear();
    // Holds one entry for each finished row, so that an index here is the row's number in the
    // table.
    std::vector<tag_t> made;
    for (const nxb_object &row : rows) {
        tag_t tag = NULL_TAG;
        if (row.type == UF_reference_set_type) {
            std::vector<tag_t> members;
            for (int m : row.members)
                if (m >= 0 && m < (int)made.size())
                    members.push_back(made[m]);
            double origin[3] = {0, 0, 0};
            double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            for (int i = 0; i < 3 && i < (int)row.values.size(); i++)
                origin[i] = row.values[i];
            for (int i = 0; i < 9 && row.matrix.size() == 9; i++)
                matrix[i] = row.matrix[i];
            status =
                UF_ASSEM_create_ref_set(row.name.c_str(), origin, matrix, members.data(), (int)members.size(), &tag);
        } else if (row.type == NXB_FEATURE) {
            status = nxb_add_feature(row, made, &tag);
        } else if (row.type == NXB_EXPLOSION) {
            status = nxb_add_explosion(row, made, &tag);
        } else {
            status = nxb_add_object(row, &tag);
        }
        if (status != 0)
            return status;
        // An expression's tag is replaced by NULL_TAG, since the table treats it as no object. The
        // entry is still added, because leaving it out would shift the number of every row after
        // it.
        made.push_back(row.type == NXB_EXPRESSION ? NULL_TAG : tag);
        if (tags)
            tags->push_back(made.back());
    }
    return save ? UF_PART_save() : 0;
}
