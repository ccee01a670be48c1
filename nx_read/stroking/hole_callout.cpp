// The text lines of a PMI dimension's hole callout; see hole_callout.h.
#include "nx_read/stroking/hole_callout.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/log/uf_check.h"
#include "frame/util/util_text.h"
#include "platform/nx_core/nx_open_session.h"
#include "platform/nx_pmi/nx_open_pmi.h"
#include "platform/nx_ugopen/uf.h"
#include "platform/nx_ugopen/uf_drf_enquiry.h"
#include "platform/nx_ugopen/uf_modl.h"
#include "platform/nx_ugopen/uf_obj.h"
#include "platform/nx_ugopen/uf_view.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Builds the text lines of a hole callout from a dimension builder's settings.
// get_pmi_hole_callout_data picks the dimension, opens its builder and looks for a hole feature
// among the associated objects; get_hole_callout_text then reads that feature's package into a
// formula list and walks the callout parameters, putting formula values in place of names. Lines
// gather in a vector and become a C array at the end, so a failure on the way hands nothing to the
// caller. This count is shared by all scopes below and reaches two while a package is read inside
// an open dimension.
int open_builders = 0;

// Destroys the builder it holds when it goes out of scope, whichever way
// the reader leaves: the builders are opened only to be read.
template <typename Builder>
struct builder_scope {
    Builder builder;
    // The builder is created before this runs, so a create call that throws leaves the count
    // unchanged.
    explicit builder_scope(Builder b) : builder(b) { open_builders++; }
    ~builder_scope()
    {
        // Counted down before the destroy call, so the count stays right even when that call
        // throws. The exception is swallowed because one leaving a destructor would end the
        // program.
        open_builders--;
        try {
            nx_open::destroy(builder);
        } catch (...) {
        }
    }
    // A copy would destroy the same builder twice and count it down twice.
    builder_scope(const builder_scope &) = delete;
    builder_scope &operator=(const builder_scope &) = delete;
};

// Returns either a static string or `buffer`, so the result must be used before the buffer is
// reused or goes out of scope. Sixteen bytes hold any 32-bit int with its sign.
const char *feature_type_name(int type, char buffer[16])
{
    static const char *const names[] = {"FeaturetypeGeneralHole",        "FeaturetypeDrillSizeHole",
                                        "FeaturetypeScrewClearanceHole", "FeaturetypeThreadedHole",
                                        "FeaturetypeSymbolicThread",     "FeaturetypeNone"};
    if (type >= 0 && type <= 5)
        return names[type];
    std::snprintf(buffer, 16, "%d", type);
    return buffer;
}

const char *parameter_type_name(int type, char buffer[16])
{
    static const char *const names[] = {"ParametertypeDiameter",
                                        "ParametertypeDepth",
                                        "ParametertypeCounterBoreDiameter",
                                        "ParametertypeCounterBoreDepth",
                                        "ParametertypeCounterSinkDiameter",
                                        "ParametertypeCounterSinkAngle",
                                        "ParametertypeTaperAngle",
                                        "ParametertypeAngle",
                                        "ParametertypeScrewSize",
                                        "ParametertypeFit",
                                        "ParametertypeLineBreak",
                                        "ParametertypeThreadSize",
                                        "ParametertypeThreadDepth",
                                        "ParametertypePatternFeatureCount",
                                        "ParametertypeAngle",
                                        "ParametertypeMinorDiameter",
                                        "ParametertypeMajorDiameter",
                                        "ParametertypeTapDrillDiameter",
                                        "ParametertypeCallout",
                                        "ParametertypeLength",
                                        "ParametertypeShaftSize"};
    if (type >= 0 && type <= 20)
        return names[type];
    // 40 lies outside the table's range 0 to 20 and so needs its own test; other values are
    // printed as numbers.
    if (type == 40)
        return "ParametertypeNone";
    std::snprintf(buffer, 16, "%d", type);
    return buffer;
}

// A number as a default output stream writes it: six significant digits,
// no trailing zeros.
std::string general_number(double value)
{
    // Large and very small values take the exponent form: 12.70 gives "12.7", but 1234567 gives
    // "1.23457e+06".
    std::ostringstream out;
    out << value;
    return out.str();
}

// The value of the first formula of that name, as written with its own
// precision; false when no formula has the name.
bool formula_value(const hole_formula_list &formulas, const std::string &name, std::string *text)
{
    // The whole text must match a stored name exactly, blanks included. With duplicate names the
    // earliest stored wins, and `text` is left alone when nothing matches.
    for (int i = 0; i < formulas.count; i++)
        if (name == formulas.names[i]) {
            *text = general_number(formulas.values[i]);
            return true;
        }
    return false;
}

void add_expression(const nx_open::pmi_expression &e, hole_formula_list *formulas)
{
    // Expressions of another type, or without a formula to name, add nothing, so their texts later
    // appear in the callout unreplaced.
    if (e.type != "Number" || !util_strstr(e.equation.c_str(), "="))
        return;
    add_formula_values_to_array(e.equation.c_str(), e.value, &formulas->names, &formulas->values, &formulas->count,
                                &formulas->capacity);
}

// The text starts with a blank because it is appended straight to a line; an empty result means
// nothing is to be added.
const char *depth_limit(const nx_open::hole_package_builder &b)
{
    progress_debug("INFO : Hole Depth Limit Option = %d\n", b.depth_limit_option);
    return b.depth_limit_option == 3 ? " THRU" : "";
}

// Appends prefix or suffix texts, a formula's value in place of its name.
void append_texts(const std::vector<std::string> &texts, const char *trace, const hole_formula_list &formulas,
                  std::string *line)
{
    for (size_t i = 0; i < texts.size(); i++) {
        // `trace` is used as the format string, so it must take an int and then a string, in that
        // order.
        progress_debug(trace, (int)i, texts[i].c_str());
        if (texts[i].empty())
            continue;
        std::string value;
        *line += formula_value(formulas, texts[i], &value) ? value : texts[i];
    }
}

// Common exit of get_hole_callout_text, so the end trace is written on each return path; the
// result passes through unchanged.
int end_callout_text(int result)
{
    if (translator_options.dev_debug)
        progress_info("DEBG : End get_hole_callout_text\n");
    return result;
}

}  // namespace

int hole_callout_open_builders(void)
{
    return open_builders;
}

// The four pointers describe one growing list and must be passed together on each call, starting
// from null arrays. The return value is 0 even when a formula could not be kept; that case shows
// only in the log.
int add_formula_values_to_array(const char *equation, double value, char ***names, double **values, int *count,
                                int *capacity)
{
    if (translator_options.dev_debug)
        progress_info("DEBG : Begin add_formula_values_to_array\n");
    const char *equals = equation ? util_strstr(equation, "=") : nullptr;
    if (equals) {
        const char *rhs = equals + 1;
        // Stays true for an empty right-hand side, so "p1=" stores nothing. "p1=25.4" is plain
        // too, while "p1=p5*2" stores "p5*2"; a sign or blank also makes the text count as a
        // formula, as in "p1=-5".
        bool plain = true;
        for (const char *c = rhs; *c && plain; c++)
            plain = (*c >= '0' && *c <= '9') || *c == '.';
        if (!plain) {
            if (!*names || !*values) {
                *names = static_cast<char **>(std::calloc(10, sizeof(char *)));
                *values = static_cast<double *>(std::calloc(10, sizeof(double)));
                *capacity = 10;
                *count = 0;
            } else if (*count >= *capacity - 1) {
                // Each realloc result is checked before it replaces the old pointer, since on
                // failure the old block is still valid and still owned by the list.
                char **more_names = static_cast<char **>(std::realloc(*names, (*capacity + 10) * sizeof(char *)));
                if (more_names)
                    *names = more_names;
                double *more_values = static_cast<double *>(std::realloc(*values, (*capacity + 10) * sizeof(double)));
                if (more_values)
                    *values = more_values;
                // Capacity must hold for both arrays, so it rises only when both have grown.
                // Growth starts one slot early, at 9 of 10, which leaves a failed attempt one free
                // slot for this formula.
                if (more_names && more_values)
                    *capacity += 10;
            }
            // The list owns its own copy because the equation belongs to a builder that is closed
            // before the names are looked up.
            char *copy = strdup(rhs);
            if (*names && *values && *count < *capacity && copy) {
                (*names)[*count] = copy;
                (*values)[*count] = value;
                (*count)++;
            } else {
                std::free(copy);
                progress_error("ERROR : No memory to keep the hole callout formula '%s'\n", rhs);
            }
        }
    }
    if (translator_options.dev_debug)
        progress_info("DEBG : End add_formula_values_to_array [0]\n");
    return 0;
}

void free_hole_formula_list(hole_formula_list *list)
{
    // `count` bounds the names to free, and a list that never received a formula passes through
    // unharmed. Resetting it afterwards prevents a second free and lets the list be filled again.
    for (int i = 0; i < list->count; i++)
        std::free(list->names[i]);
    std::free(list->names);
    std::free(list->values);
    *list = hole_formula_list{nullptr, nullptr, 0, 0};
}

int get_hole_callout_text(const nx_open::pmi_builder &settings, char ***lines, int *nlines, tag_t hole)
{
    if (translator_options.dev_debug)
        progress_info("DEBG : Begin get_hole_callout_text\n");
    // A plain struct without a destructor, so each way out below has to free it explicitly.
    hole_formula_list formulas = {nullptr, nullptr, 0, 0};
    std::vector<std::string> out;
    try {
        std::string thread_size, limit;
        if (hole != 0) {
            // The package is open only within this block. What is needed later, the formulas, the
            // limit and the thread size, is copied out before the scope destroys the builder.
            builder_scope<nx_open::hole_package_builder> package(nx_open::create_hole_package_builder(hole));
            const nx_open::hole_package_builder &b = package.builder;
            switch (b.type) {
            case 0:
                limit = depth_limit(b);
                break;
            case 1:
                add_expression(b.drill_size_hole_depth, &formulas);
                limit = depth_limit(b);
                break;
            case 3:
                add_expression(b.threaded_hole_depth, &formulas);
                add_expression(b.thread_depth, &formulas);
                limit = depth_limit(b);
                thread_size = b.thread_size;
                break;
            // Other hole types supply no formulas or texts, just as when `hole` is 0; values are
            // then written as the settings give them.
            default:
                break;
            }
        }
        const std::vector<int> features = nx_open::pmi_hole_callout_features(settings);
        char name[16];
        for (size_t f = 0; f < features.size(); f++) {
            progress_debug("INFO : Feature (%d of %d) Type '%s'\n", (int)f + 1, (int)features.size(),
                           feature_type_name(features[f], name));
            const std::vector<int> params = nx_open::pmi_hole_callout_parameters(settings, features[f]);
            // Started anew for each feature, so two features never share a line.
            std::string line;
            for (size_t n = 0; n < params.size(); n++) {
                progress_debug("INFO :   Parameter (%d of %d) Type '%s'\n", (int)n + 1, (int)params.size(),
                               parameter_type_name(params[n], name));
                // 10 is a line break: it closes the current line and has no value of its own.
                // Empty lines are not kept, so two breaks in a row act as one.
                if (params[n] == 10) {
                    if (!line.empty())
                        out.push_back(line);
                    line.clear();
                    continue;
                }
                // The parameter is asked for by its position, not its type, so `n` has to count
                // breaks and hidden parameters as well.
                const nx_open::pmi_hole_parameter p =
                    nx_open::pmi_hole_callout_parameter(settings, features[f], (int)n);
                // A hidden parameter drops its prefix, suffix and tolerance along with its value.
                if (!p.display)
                    continue;
                append_texts(p.prefix, "INFO :     Prefix %d str '%s'\n", formulas, &line);
                std::string value;
                const bool named = formula_value(formulas, p.value, &value);
                if (params[n] == 1) {
                    line += " THRU";
                    if (named)
                        line += value;
                } else if (params[n] == 11) {
                    // A thread size read from a threaded hole's package takes precedence over the
                    // text in the settings, which serves when the package gave none.
                    line += !thread_size.empty() ? thread_size : p.value;
                } else {
                    line += named ? value : p.value;
                }
                progress_debug("INFO :       ParamStr '%s'\n", p.value.c_str());
                append_texts(p.suffix, "INFO :         Suffix %d str '%s'\n", formulas, &line);
                // Written after the suffix, and only for a positive tolerance: 0.05 adds "
                // <$t>0.05", while zero adds nothing.
                if (p.upper_tolerance > 0)
                    line += " <$t>" + general_number(p.upper_tolerance);
                if (params[n] == 1 && !limit.empty())
                    line += limit;
            }
            // Keeps the last line of the feature, which no break has closed.
            if (!line.empty())
                out.push_back(line);
        }
    } catch (const nx_open::exception &e) {
        std::printf("ERROR : Exception thrown in 'get_hole_callout_text' : Message : %s Code : %d\n", e.message.c_str(),
                    e.code);
        // Lines gathered before the exception are dropped and the caller's pointers stay as they
        // were; unwinding has already closed the package builder.
        free_hole_formula_list(&formulas);
        return end_callout_text(0);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for Hole Callout Text ");
        free_hole_formula_list(&formulas);
        return end_callout_text(0);
    }
    free_hole_formula_list(&formulas);
    if (!out.empty()) {
        char **array = static_cast<char **>(std::calloc(out.size(), sizeof(char *)));
        bool whole = array != nullptr;
        // Stops at the first failed copy. The array came zeroed from calloc, so the cleanup can
        // free every slot, filled or not.
        for (size_t i = 0; whole && i < out.size(); i++)
            whole = (array[i] = strdup(out[i].c_str())) != nullptr;
        if (!whole) {
            for (size_t i = 0; array && i < out.size(); i++)
                std::free(array[i]);
            std::free(array);
            progress_error("ERROR : No memory for the %d hole callout lines\n", (int)out.size());
            return end_callout_text(0);
        }
        *lines = array;
        *nlines = (int)out.size();
    }
    return end_callout_text(0);
}

int get_pmi_hole_callout_data(tag_t tag, dimension2 *record, char ***lines, int *nlines)
{
    (void)record;
    int result = 0;
    try {
        tag_t view = 0;
        check_uf_status("UF_VIEW_ask_work_view", UF_VIEW_ask_work_view(&view));
        int num_main = 0, num_dual = 0;
        char **main_text = nullptr, **dual_text = nullptr;
        // Only the status of this query is used; the texts are released at once.
        result = check_uf_status("UF_DRF_ask_dimension_text",
                                 UF_DRF_ask_dimension_text(tag, &num_main, &main_text, &num_dual, &dual_text));
        UF_free(main_text);
        UF_free(dual_text);
        int cls = -1;
        if (nx_open::pmi_is(tag, nx_open::PMI_HOLE_DIMENSION) ||
            nx_open::pmi_is(tag, nx_open::PMI_DIAMETER_DIMENSION) ||
            nx_open::pmi_is(tag, nx_open::PMI_RADIUS_DIMENSION))
            cls = nx_open::pmi_class_of(tag);
        // Other dimensions leave here with the query's status, before any builder is opened.
        if (cls < 0)
            return result;
        // Stays open to the end of the try block, because get_hole_callout_text reads its
        // settings.
        builder_scope<nx_open::pmi_builder> dim(nx_open::create_pmi_builder(nx_open::display_part(), cls, tag));
        tag_t feature = 0;
        const std::vector<nx_open::pmi_associativity> &objects = dim.builder.data.associativities;
        for (size_t i = 0; i < objects.size(); i++) {
            const tag_t object = objects[i].object;
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
            progress_debug("INFO : Obj %d, Tag %d, Type %d %d\n", (int)i, (int)object, type, subtype);
            if (type != UF_feature_type)
                continue;
            // Reset for each object, so strings freed in one pass are not seen again in the next.
            char *feat_type = nullptr, *feat_name = nullptr;
            UF_MODL_ask_feat_type(object, &feat_type);
            UF_MODL_ask_feat_name(object, &feat_name);
            if (feat_type && feat_name) {
                progress_debug("INFO : Feature Type '%s', name '%s'\n", feat_type, feat_name);
                // Either the name or the type may mark a hole. The search goes on after a match,
                // so the last matching feature is used, and `feature` stays 0 when there is none.
                if (util_strstr(feat_name, "HOLE") || util_strstr(feat_type, "HOLE"))
                    feature = object;
            }
            UF_free(feat_type);
            UF_free(feat_name);
        }
        if (dim.builder.data.measurement_method == 9)
            result = get_hole_callout_text(dim.builder, lines, nlines, feature);
    } catch (const nx_open::exception &e) {
        std::printf("ERROR : Exception thrown in 'get_pmi_hole_callout_data' for tag %d Message : %s Code : %d\n",
                    (int)tag, e.message.c_str(), e.code);
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for Hole Callout PMI Tag %d", (int)tag);
    }
    // After an exception this is the last status assigned: 0 if nothing had been assigned yet,
    // otherwise that of the text query.
    return result;
}
