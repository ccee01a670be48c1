// Display calls: the work part's palette, its display parameters and its
// layers.
#include "platform/nx_core/nx_model.h"
#include "platform/nx_core/nx_rule_calls.h"
#include "platform/nx_core/nx_view_inputs.h"
#include "platform/nx_ugopen/uf_disp.h"
#include "platform/nx_ugopen/uf_layer.h"

#include <cstring>

using namespace nx;

// Answers and changes the work part's colour table, system parameters and layer states, which are
// held in the part itself. The setters check their arguments before storing and report a stored
// change through part_changed. The work layer is recorded twice, as a number in the part and as a
// status in the layer table; UF_LAYER_set_status keeps the two in step, and the call for many
// layers applies its entries through it.
extern "C" int UF_DISP_ask_closest_color(int color_model, double clr_values[3], int closest_method, int *color_num)
{
    NX_ENTER_PART("UF_DISP_ask_closest_color", p);
    if (clr_values == nullptr || color_num == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *color_num = 0;
    if (color_model != UF_DISP_rgb_model || closest_method != UF_DISP_CCM_EUCLIDEAN_DISTANCE)
        return NX_ERR_NOT_SUPPORTED;
    if (!finite_values(clr_values, 3))
        return NX_ERR_BAD_ARGUMENT;
    double best = 0;
    // Colour 0 is never a candidate, which lets a result of 0 mean that nothing has been chosen
    // yet. Squared distances order the same as true ones, so no root is taken: for a request of
    // 0.5, 0.5, 0.5, a colour 0.6, 0.5, 0.5 scores 0.01 and beats 0.5, 0.5, 0.3 at 0.04. On a tie
    // the lower number stays.
    for (int i = 1; i < NUM_COLORS; i++) {
        double dist = 0;
        for (int k = 0; k < 3; k++) {
            double diff = p->palette[i].rgb[k] - clr_values[k];
            dist += diff * diff;
        }
        if (*color_num == 0 || dist < best) {
            best = dist;
            *color_num = i;
        }
    }
    return 0;
}

extern "C" int UF_DISP_ask_color(int color_num, int color_model, char **color_name, double clr_values[3])
{
    NX_ENTER_PART("UF_DISP_ask_color", p);
    if (color_name != nullptr)
        *color_name = nullptr;
    if (color_name == nullptr || clr_values == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    if (color_model != UF_DISP_rgb_model)
        return NX_ERR_NOT_SUPPORTED;
    // Colour 0 can be read here, although UF_DISP_set_color refuses to change it.
    if (color_num < 0 || color_num >= NUM_COLORS)
        return NX_ERR_BAD_COLOR;
    const Color &c = p->palette[color_num];
    *color_name = dup_text(c.name);
    if (*color_name == nullptr)
        return NX_ERR_NO_MEMORY;
    std::memcpy(clr_values, c.rgb, sizeof c.rgb);
    return 0;
}

extern "C" int UF_DISP_set_color(int color_num, int color_model, const char *color_name, const double clr_values[3])
{
    NX_ENTER_PART("UF_DISP_set_color", p);
    if (color_name == nullptr || clr_values == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    if (color_model != UF_DISP_rgb_model)
        return NX_ERR_NOT_SUPPORTED;
    if (color_num < 1 || color_num >= NUM_COLORS)
        return NX_ERR_BAD_COLOR;
    if (std::strlen(color_name) > COLOR_NAME_MAX)
        return NX_ERR_NAME_TOO_LONG;
    // The range test is written negated so that a NaN, for which both comparisons are false, is
    // refused as well.
    for (int k = 0; k < 3; k++)
        if (!(clr_values[k] >= 0.0 && clr_values[k] <= 1.0))
            return NX_ERR_BAD_ARGUMENT;
    Color &c = p->palette[color_num];
    c.name = color_name;
    // The size comes from the palette entry because clr_values is a pointer here, and its own
    // sizeof would be that of a pointer.
    std::memcpy(c.rgb, clr_values, sizeof c.rgb);
    part_changed(p);
    return 0;
}

extern "C" int UF_DISP_load_color_table(void)
{
    NX_ENTER_PART("UF_DISP_load_color_table", p);
    (void)p;
    return 0;
}

extern "C" int UF_DISP_ask_color_count(int *count)
{
    NX_ENTER_INIT("UF_DISP_ask_color_count");
    if (count == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *count = NUM_COLORS;
    return 0;
}

extern "C" int UF_DISP_ask_system_parameters(UF_DISP_system_params_t *params)
{
    NX_ENTER_PART("UF_DISP_ask_system_parameters", p);
    if (params == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    // The copy is bytewise, so both arrays must have the same size; this also covers the opposite
    // copy in UF_DISP_set_system_parameters.
    static_assert(sizeof params->values == sizeof p->sysparams, "one layout");
    std::memcpy(params->values, p->sysparams, sizeof p->sysparams);
    return 0;
}

extern "C" int UF_DISP_set_system_parameters(const UF_DISP_system_params_t *params)
{
    NX_ENTER_PART("UF_DISP_set_system_parameters", p);
    if (params == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    std::memcpy(p->sysparams, params->values, sizeof p->sysparams);
    part_changed(p);
    return 0;
}

extern "C" int UF_LAYER_set_status(int layer, int status)
{
    NX_ENTER_PART("UF_LAYER_set_status", p);
    if (layer < 1 || layer > NUM_LAYERS || status < UF_LAYER_WORK_LAYER || status > UF_LAYER_INACTIVE_LAYER)
        return NX_ERR_BAD_LAYER;
    if (status == UF_LAYER_WORK_LAYER) {
        // Naming the present work layer again succeeds without marking the part as changed.
        if (layer != p->work_layer) {
            if (p->layers[layer].status == UF_LAYER_INACTIVE_LAYER)
                note_view_input_change();
            // The old work layer is demoted while its number is still in work_layer. Going from 1
            // to 5 makes layer 1 active, then stores 5 and marks layer 5; with the number stored
            // first, layer 1 would keep its work status.
            p->layers[p->work_layer].status = UF_LAYER_ACTIVE_LAYER;
            p->work_layer = layer;
            p->layers[layer].status = UF_LAYER_WORK_LAYER;
            part_changed(p);
        }
        return 0;
    }
    // The work layer stays until another layer becomes the work layer.
    if (layer == p->work_layer)
        return NX_ERR_BAD_LAYER;
    // Views show every layer but the inactive ones.
    if ((p->layers[layer].status == UF_LAYER_INACTIVE_LAYER) != (status == UF_LAYER_INACTIVE_LAYER))
        note_view_input_change();
    p->layers[layer].status = status;
    part_changed(p);
    return 0;
}

extern "C" int UF_LAYER_set_many_layers_status(int num_layers, const UF_LAYER_status_info_t *status_array)
{
    NX_ENTER_PART("UF_LAYER_set_many_layers_status", p);
    (void)p;
    if (num_layers < 0 || (num_layers > 0 && status_array == nullptr))
        return NX_ERR_BAD_ARGUMENT;
    int result = 0;
    // The work layer entry goes first wherever it stands in the array, since the present work
    // layer cannot take another status. With layer 1 as work layer, the entries "1 inactive, 5
    // work" succeed because 5 takes over before 1 is changed. If this step fails, no other entry
    // is applied.
    for (int i = 0; i < num_layers; i++)
        if (status_array[i].layer_status == UF_LAYER_WORK_LAYER) {
            result = UF_LAYER_set_status(status_array[i].layer_number, UF_LAYER_WORK_LAYER);
            if (result != 0)
                return result;
            break;
        }
    // Further work layer entries are passed over here, so just the first one counts.
    for (int i = 0; i < num_layers; i++) {
        if (status_array[i].layer_status == UF_LAYER_WORK_LAYER)
            continue;
        int s = UF_LAYER_set_status(status_array[i].layer_number, status_array[i].layer_status);
        // A failing entry does not stop the rest; the first error is kept and returned once all
        // have been tried.
        if (s != 0 && result == 0)
            result = s;
    }
    return result;
}

extern "C" int UF_LAYER_ask_status(int layer, int *status)
{
    NX_ENTER_PART("UF_LAYER_ask_status", p);
    if (status == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *status = 0;
    if (layer < 1 || layer > NUM_LAYERS)
        return NX_ERR_BAD_LAYER;
    *status = p->layers[layer].status;
    return 0;
}

extern "C" int UF_LAYER_ask_work_layer(int *layer)
{
    NX_ENTER_PART("UF_LAYER_ask_work_layer", p);
    if (layer == nullptr)
        return NX_ERR_BAD_ARGUMENT;
    *layer = p->work_layer;
    return 0;
}
