// The IUA session output: the four fixed procedure and panel files in the
// session folder, then the session construction file with one model block
// for the top model and one for every placed detail, nested dittos placed
// by the product of their placements.
//
// The model blocks are a procedure that CATIA runs: the only outside text
// in them is each model's title (its file's base name, from the command
// line, QX_CATIA_PREFIX and the details' TAG names) inside an IUA text
// literal. IUA has no way to write a quote inside such a literal, and a
// line end would start a statement of its own, so a title holding a quote,
// a control character or a byte outside printable ASCII is refused with an
// error and its model is left out of the session.
#include "frame/v4write/iua_session.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "frame/util/util_files.h"
#include "frame/v4write/detail_naming.h"
#include "frame/v4write/part_driver.h"
#include "gco/records/rec_detail.h"
#include "gco/records/rec_ditto.h"
#include "gco/store/store.h"
#include "geometry/entity_ops/vector_matrix.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {
enum { IUA_PATH_LIMIT = 122, IUA_TITLE_CONTINUED = 58, IUA_NAME_LIMIT = 8 };

const double identity_placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

bool is_type(const gco_data &e, int type)
{
    return e.he_id >= 0 && e.header && e.header->entity_type == type;
}

const char *after_separator(const char *path)
{
    return path + last_dir_separator(path) + 1;
}

// A character an IUA text literal can hold as it stands.
bool iua_literal_char(unsigned char c)
{
    return c >= 0x20 && c < 0x7f && c != '\'';
}

// The details being added, outermost first: a detail that places itself
// is not followed again.
std::vector<int> iua_detail_path;

// The session base: the folder of session_dsname and at most eight
// characters of the CATIA file's base name, the name itself when nothing of
// that name exists, else the CATIA file without its extension.
std::string session_base(const char *catia_file)
{
    const char *dsname = translator_options.session_dsname;
    if (dsname && dsname[0]) {
        std::error_code failed;
        if (!std::filesystem::exists(dsname, failed))
            return dsname;
        const char *base = after_separator(catia_file);
        int dot = find_extension_dot(catia_file);
        size_t length = dot >= 0 ? size_t(catia_file + dot - base) : strlen(base);
        std::string folder = dsname;
        if (folder.back() != '/' && folder.back() != '\\')
            folder += "/";
        return folder + std::string(base, std::min<size_t>(length, IUA_NAME_LIMIT));
    }
    int dot = find_extension_dot(catia_file);
    return dot >= 0 ? std::string(catia_file, size_t(dot)) : std::string(catia_file);
}

// The session folder, joined with '/': empty for the current folder.
std::string session_folder(const std::string &base)
{
    int separator = last_dir_separator(base.c_str());
    return separator >= 0 ? base.substr(0, size_t(separator)) + "/" : std::string();
}

void report_open_failure(const std::string &base)
{
    progress_error("Error: Unable to open IUA session procedure file\n");
    progress_error("       %s\n", base.c_str());
}

// One fixed file, written whole: 0, or 1 after the errors.
int write_fixed_file(const std::string &folder, const char *name, void (*write)(FILE *), const std::string &base)
{
    const std::string path = folder + name;
    int why = 0;
    FILE *f = util_open_side_file(path.c_str(), 0, &why);
    if (!f) {
        report_open_failure(base);
        return 1;
    }
    write(f);
    if (fclose(f) != 0) {
        progress_error("Error: Unable to write IUA session procedure file\n");
        progress_error("       %s\n", path.c_str());
        return 1;
    }
    progress_info("Created Session IUA : %s\n\n", path.c_str());
    return 0;
}

void table_rule(void)
{
    progress_info("--------------------------------------------------------------------------------\n");
}

// A row is written whole once its sub-model is named, so that the naming's
// own lines never land inside it.
char table_row_start[96];

void table_row(int ditto_id, int detail_id, double scale)
{
    snprintf(table_row_start, sizeof table_row_start, "| %5d | %6d | %5g | ", ditto_id, detail_id, scale);
}

void table_row_end(const char *name)
{
    progress_info("%s", table_row_start);
    progress_continue("%-51s |\n", name);
}

bool detail_on_path(int detail_id)
{
    for (int id : iua_detail_path)
        if (id == detail_id)
            return true;
    return false;
}
}  // namespace

int find_extension_dot(const char *path)
{
    if (!path)
        return -1;
    for (int i = int(strlen(path)) - 1; i >= 0; i--) {
        if (path[i] == '.')
            return i;
        if (path[i] == '\\' || path[i] == '/')
            return -1;
    }
    return -1;
}

void compose_ditto_transform_cat(const double parent[12], const double nested[12], double result[12])
{
    double out[12];
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            double sum = 0.0;
            for (int k = 0; k < 3; k++)
                sum += nested[3 * i + k] * parent[3 * k + j];
            out[3 * i + j] = sum;
        }
    for (int j = 0; j < 3; j++) {
        double sum = parent[9 + j];
        for (int k = 0; k < 3; k++)
            sum += nested[9 + k] * parent[3 * k + j];
        out[9 + j] = sum;
    }
    for (int i = 0; i < 3; i++) {
        double length =
            sqrt(out[3 * i] * out[3 * i] + out[3 * i + 1] * out[3 * i + 1] + out[3 * i + 2] * out[3 * i + 2]);
        if (length > 0.0)
            for (int j = 0; j < 3; j++)
                out[3 * i + j] /= length;
    }
    if (translator_options.debug_level == 25) {
        progress_debug("DEBUG parent placement %g %g %g / %g %g %g / %g %g %g / %g %g %g\n", parent[0], parent[1],
                       parent[2], parent[3], parent[4], parent[5], parent[6], parent[7], parent[8], parent[9],
                       parent[10], parent[11]);
        progress_debug("DEBUG nested ditto %g %g %g / %g %g %g / %g %g %g / %g %g %g\n", nested[0], nested[1],
                       nested[2], nested[3], nested[4], nested[5], nested[6], nested[7], nested[8], nested[9],
                       nested[10], nested[11]);
        progress_debug("DEBUG placement %g %g %g / %g %g %g / %g %g %g / %g %g %g\n", out[0], out[1], out[2], out[3],
                       out[4], out[5], out[6], out[7], out[8], out[9], out[10], out[11]);
    }
    memcpy(result, out, sizeof out);
}

void write_iua_model_lines(FILE *session, int instance, const char *model_path, const double placement[12],
                           int *model_number, int *status)
{
    *status = 0;
    if (strlen(model_path) >= IUA_PATH_LIMIT) {
        progress_error("Error: Model name is to long\n%s\n", model_path);
        *status = -1;
        return;
    }
    const char *base = after_separator(model_path);
    int dot = find_extension_dot(model_path);
    const std::string title = dot >= 0 ? std::string(base, size_t(model_path + dot - base)) : std::string(base);
    for (unsigned char c : title)
        if (!iua_literal_char(c)) {
            progress_error(
                "Error: the model name %s holds a character an IUA procedure cannot quote - not "
                "added to the session\n",
                title.c_str());
            *status = -1;
            return;
        }
    fprintf(session, " LET SIZE = %d\n", 0);
    fprintf(session, " LET IMODE = %d\n", instance ? 3 : 1);
    if (title.size() >= IUA_TITLE_CONTINUED)
        fprintf(session, " LET TITLE = \n%% '%s'\n", title.c_str());
    else
        fprintf(session, " LET TITLE = '%s'\n", title.c_str());
    for (int k = 0; k < 12; k++)
        fprintf(session, " LET XMAT(%d) = %-30.25f\n", k + 1, placement[k]);
    fprintf(session, " EXEC QXCSAD XMAT, SIZE, IMODE, SOLID, DDNAME, TITLE, TMP2,\n");
    fprintf(session, "%%     JMMDLO, NMODEL, NMODS, NMODF, NSOLC, NSOLF\n");
    fprintf(session, "\n");
    fprintf(session, " IF (KODE EQ NO) STOP\n");
    fprintf(session, "\n");
    fprintf(session, "*--- %8d ----------------------------------------------------------\n", *model_number);
    fprintf(session, "\n");
    (*model_number)++;
}

int add_detail_to_iua_session(FILE *session, int *model_number, const char *catia_file, gco_data *entries, int num_ents,
                              int detail_id, const double placement[12], double scale, detail_file_record **details)
{
    const translator_option_state &o = translator_options;
    double determinant = 0.0;
    util_matrix3_determinant(placement, &determinant);
    const int mirror = determinant < 0.0 ? -1 : 1;
    char name[DETAIL_PATH_ROOM];
    const detail *members = nullptr;
    if (detail_id >= 0 && detail_id < num_ents && is_type(entries[detail_id], DETAIL))
        members = static_cast<const detail *>(entries[detail_id].entity);
    if (!members || make_detail_file_name(catia_file, entries, detail_id, mirror, scale, name, details) < 0) {
        table_row_end("");
        progress_warning("Warn: Failed to build name for gco_id %d\n", detail_id);
        return 0;
    }
    std::error_code failed;
    if (!std::filesystem::exists(name, failed)) {
        table_row_end("");
        progress_warning("Warn: Detail submodel %s doesn't exist\n", name);
        return 0;
    }
    const char *short_name = after_separator(name);
    table_row_end(short_name);
    if (detail_on_path(detail_id)) {
        progress_error("Error: detail %d places itself through its dittos - not added to the session again\n",
                       detail_id);
        return -1;
    }
    iua_detail_path.push_back(detail_id);
    int result = 0;
    int entities = 0;
    for (int k = 0; k < members->num_ents && result == 0; k++) {
        const int id = members->ents[k];
        if (id < 0 || id >= num_ents || !is_type(entries[id], DITTO) || !entries[id].entity) {
            entities++;
            continue;
        }
        const ditto *d = static_cast<const ditto *>(entries[id].entity);
        table_row(id, d->detail_id, d->scale);
        double nested[12];
        compose_ditto_transform_cat(placement, &d->matrix[0][0], nested);
        result = add_detail_to_iua_session(session, model_number, catia_file, entries, num_ents, d->detail_id, nested,
                                           d->scale * scale, details);
        if (result != 0)
            progress_error("Error Creating Scaled Detail \n");
    }
    iua_detail_path.pop_back();
    if (result != 0) {
        progress_error("Error: Adding %s to session file\n", short_name);
        return result;
    }
    if (o.ps_tidy && entities == 0 && (!o.ps_leaf_nodes || members->num_ents > 0)) {
        progress_info("Info: %s doesn't contain any entities so not added\n", short_name);
        return 0;
    }
    // A mirrored use's sub-model holds the copy turned inside out (every
    // coordinate negated): placed by the negated rotation, each point of it
    // lands where the mirroring placement puts the detail's own.
    double model_placement[12];
    for (int k = 0; k < 12; k++)
        model_placement[k] = mirror < 0 && k < 9 ? -placement[k] : placement[k];
    int status = 0;
    write_iua_model_lines(session, 0, name, model_placement, model_number, &status);
    return status != 0 ? 1 : 0;
}

int write_iua_session_catia(const char *catia_file, char *, int, gco_block *store, detail_file_record *details, int *,
                            int *errors, int *)
{
    const translator_option_state &o = translator_options;
    // A session that is not whole ends the run with errors.
    int model_number = 1;
    const std::string base = session_base(catia_file);
    const std::string folder = session_folder(base);
    const bool update = o.solide != 0;
    int result = 0;
    result |= write_fixed_file(folder, "QXCSAD.iuaproc", write_iua_read_procedure, base);
    result |= write_fixed_file(folder, "QXCOUT.iuapanel", write_iua_report_panel, base);
    if (update)
        result |= write_fixed_file(folder, "UPDATE.iuaproc", write_iua_update_procedure, base);
    else
        result |= write_fixed_file(folder, "SOLIDE.iuaproc", write_iua_solide_procedure, base);

    const std::string session_path = base + ".iuaproc";
    int why = 0;
    FILE *session = util_open_side_file(session_path.c_str(), 0, &why);
    if (!session) {
        report_open_failure(base);
        translator_options.write_status = 1;
        return IUA_SESSION_FAILED;
    }
    progress_info("Created Session IUA : %s\n\n", session_path.c_str());
    screen_print("    Session IUA  : %s\n\n", session_path.c_str());
    write_iua_session_header(session, update ? 1 : 0);
    detail_file_record *list = details;
    if (result == 0) {
        table_rule();
        progress_info("| Ditto | Detail | Scale | Model name                                          |\n");
        int status = 0;
        write_iua_model_lines(session, 1, catia_file, identity_placement, &model_number, &status);
        iua_detail_path.clear();
        for (int id = 0; id < store->num_ents && result == 0; id++) {
            if (o.max_nerr != 0 && errors && *errors >= o.max_nerr)
                break;
            const gco_data &e = store->gco_data[id];
            if (!is_type(e, DITTO) || !e.entity || e.header->usage != 'n')
                continue;
            const ditto *d = static_cast<const ditto *>(e.entity);
            progress_info("|-------+--------+-------+-----------------------------------------------------|\n");
            table_row(id, d->detail_id, d->scale);
            result = add_detail_to_iua_session(session, &model_number, catia_file, store->gco_data, store->num_ents,
                                               d->detail_id, &d->matrix[0][0], d->scale, &list);
            if (result != 0)
                progress_error("Error creating scaled detail \n");
        }
        table_rule();
        progress_continue("\n");
    }
    // Names made here for dittos whose sub-part was never named belong to
    // no list the driver frees.
    if (!details)
        free_detail_list(&list);
    if (result == 0)
        write_iua_session_end(session);
    if (fclose(session) != 0) {
        progress_error("Error: Unable to write IUA session procedure file\n");
        progress_error("       %s\n", session_path.c_str());
        result = IUA_SESSION_FAILED;
    }
    if (result != 0)
        translator_options.write_status = 1;
    return result == 0 ? IUA_SESSION_DONE : IUA_SESSION_FAILED;
}
