// The entity listing: one row per entity kind with its Total, Standalone and
// Subordinate counts, then the optional post-read steps in their fixed order.
#include "gco/reports/entity_listing.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "brep/check/surface_simplification.h"
#include "gco/store/attributes.h"
#include "gco/records/colour_change.h"
#include "gco/reports/listing_details.h"
#include "gco/reports/post_read_steps.h"
#include "gco/records/rec_conic.h"
#include "gco/records/rec_dimension2.h"
#include "gco/records/rec_point.h"
#include "gco/records/rec_string.h"
#include "gco/store/entity_header.h"
#include "gco/transforms/block_copy.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

// Counts the live entries of the store by kind in one pass, prints a table row for each kind that
// occurs, then runs the optional steps. list_gco_entities drives this: count_entries fills a
// listing_counts, which print_row and print_detail_block then present. Output goes to the screen
// and the progress file, whose XML form takes element tags in place of the heading and closing
// lines. Settings come from translator_options, and some are written back. Simplification can call
// the listing again from inside itself, so the globals and options must stand up to a nested run.
int surface_solid_count = 0;
// A listing nested in run_simplification reaches the bill of materials first and sets this flag,
// which keeps the outer listing from printing the bill a second time.
int bom_printed = 0;

namespace {

// Rows in print order.
enum row_id {
    R_POINTS,
    R_ARCS,
    R_CONICS,
    R_LINES,
    R_STRINGS,
    R_CURVES,
    R_SURFACES,
    R_CONES,
    R_CYLINDERS,
    R_SPHERES,
    R_TORUS,
    R_SREVS,
    R_TCYLS,
    R_RSURFS,
    R_PLANES,
    R_CST,
    R_FACES,
    R_EDGES,
    R_VERTICES,
    R_BSOLIDS,
    R_FSOLIDS,
    R_FSOLIDS2,
    R_PRIMITIVES,
    R_CSG,
    R_OPEN,
    R_AXES,
    R_DETAILS,
    R_DITTOS,
    R_DRAWINGS,
    R_VIEWS,
    R_DIMENSIONS,
    R_TEXTS,
    R_SYMBOLS,
    R_GDT,
    R_ROUGHNESS,
    R_DATUM,
    R_XHATCH,
    R_ANALYSES,
    R_SKETCHES,
    R_CONSTRAINTS,
    R_EXPRESSIONS,
    R_COMP_CRVS,
    R_GROUPS,
    R_VIEWS3D,
    R_MATERIALS,
    R_COUNT
};

// Indexed by row_id, so a new row needs its label at the same position here. A label left out at
// the end would leave a null pointer for print_row to format.
const char *const row_labels[R_COUNT] = {
    "Points",      "Arcs",         "Conics",    "Lines",    "Strings",     "Curves",   "Surfaces",   "Cones",
    "Cylinders",   "Spheres",      "Torus",     "Srevs",    "Tcyls",       "Rsurfs",   "Planes",     "CST",
    "Faces",       "Edges",        "Vertices",  "Bsolids",  "Fsolids",     "Fsolids2", "Primitives", "CSG Solids",
    "Open solids", "Axis systems", "Details",   "Dittos",   "Drawings",    "Views",    "Dimensions", "Texts",
    "Symbols",     "GDT",          "Roughness", "Datum",    "Cross Hatch", "Analyses", "Sketches",   "Constraints",
    "Expressions", "Comp_crvs",    "Groups",    "3D Views", "Materials"};

const char *const rule_line = "  -----------  -------  ----------  -----------\n";

// Output system code of a CADDS target; no deliverable of this build has one.
const char CADDS_SYSTEM_CODE = 'k';

// Result of one counting pass. Each listing call builds its own, so a nested listing after
// simplification starts again from zero.
struct listing_counts {
    int32_t total[R_COUNT] = {};
    // Counts the entries whose usage is 'g'. The Standalone column is not stored; print_row
    // derives it as total minus this.
    int32_t sub[R_COUNT] = {};
    // Solid list (type, id) and ditto list (id), newest first.
    std::vector<std::pair<int32_t, int32_t>> solids;
    // Both lists are appended to in ascending id order, and print_detail_block gets the newest
    // first by walking them backwards. They stay empty at listing level 0.
    std::vector<int32_t> dittos;
    int body_count = 0;
    // Filled through list_surface_types together with body_count. list_gco_entities passes both to
    // free_body_check_records after the summary.
    surf_check_solid *bodies = nullptr;
};

// Spreads one entity type over several rows by its dimension type. For example, 16 counts as a
// dimension and 23 as a text, while 13 or a negative value matches no test and falls to Symbols.
int row_of_dim_type(int32_t t)
{
    if ((t >= 0 && t <= 8) || t == 16 || t == 24)
        return R_DIMENSIONS;
    if (t == 9 || t == 23)
        return R_TEXTS;
    if (t == 10)
        return R_GDT;
    if (t == 11 || t == 12)
        return R_DATUM;
    if (t == 14)
        return R_ROUGHNESS;
    return R_SYMBOLS;
}

// A facetted solid marked by an integer item 40003 stays out of the listing.
bool hidden_facetted_solid(const gco_data &e)
{
    if (!e.attributes || !e.attributes->items)
        return false;
    // Both the code and the type must match, so an item 40003 that holds something other than an
    // integer does not hide the solid.
    for (int i = 0; i < e.attributes->count; i++)
        if (e.attributes->items[i].code == 40003 && e.attributes->items[i].type == 'i')
            return true;
    return false;
}

// The row of an entry and whether its usage is counted; -1 for an uncounted kind.
// `sub_counted` is false for the rows that keep a total only.
int row_of_entry(const gco_data &e, bool *sub_counted)
{
    *sub_counted = true;
    switch (e.header->entity_type) {
    case POINT:
        return R_POINTS;
    case CONIC: {
        const conic *c = static_cast<const conic *>(e.entity);
        // A conic without a record cannot be told to be an arc, so it counts under Conics.
        return c && c->type == 'a' ? R_ARCS : R_CONICS;
    }
    case STRING: {
        const string *s = static_cast<const string *>(e.entity);
        // A string is listed as a line when it has exactly one section of two points. Three
        // points, or two sections of two points each, make it a string.
        bool line = s && s->nsections == 1 && s->sections && s->sections[0].npoints == 2;
        return line ? R_LINES : R_STRINGS;
    }
    case TEXT:
        *sub_counted = false;
        // The Texts row can still show subordinates, because DIMENSION2 entries of type 9 or 23
        // land in the same row with their usage counted. The same holds for Dimensions.
        return R_TEXTS;
    case PCURVE:
        return R_CURVES;
    case PSURFACE:
        return R_SURFACES;
    case TCYLINDER:
        return R_TCYLS;
    case SREVOLUTION:
        return R_SREVS;
    case RSURFACE:
        return R_RSURFS;
    case DIMENSION:
        *sub_counted = false;
        return R_DIMENSIONS;
    case DRAWING:
        *sub_counted = false;
        return R_DRAWINGS;
    case VIEW:
        *sub_counted = false;
        return R_VIEWS;
    case ESPACE:
        return R_AXES;
    case PLANE:
        return R_PLANES;
    case VERTEX:
        return R_VERTICES;
    case EDGE:
        return R_EDGES;
    case FACE:
        return R_FACES;
    case BREPSOL:
        return R_BSOLIDS;
    case OPENSOL:
        return R_OPEN;
    case FCETSOL:
        // The -1 also keeps a hidden solid out of surface_solid_count and out of the detail list,
        // since count_entries handles those inside the test for a valid row.
        return hidden_facetted_solid(e) ? -1 : R_FSOLIDS;
    case PRIMSOL:
        return R_PRIMITIVES;
    case CSGSOL:
        return R_CSG;
    case CYLINDER:
        return R_CYLINDERS;
    case CONE:
        return R_CONES;
    case SPHERE:
        return R_SPHERES;
    case TORUS:
        return R_TORUS;
    case DETAIL:
        *sub_counted = false;
        return R_DETAILS;
    case DITTO:
        return R_DITTOS;
    case DIMENSION2: {
        const dimension2 *d = static_cast<const dimension2 *>(e.entity);
        return d ? row_of_dim_type(d->dim_type) : R_SYMBOLS;
    }
    case X_HATCH:
        *sub_counted = false;
        return R_XHATCH;
    case CST:
        *sub_counted = false;
        return R_CST;
    case CONSTRAINT:
        return R_CONSTRAINTS;
    case SKETCH:
        return R_SKETCHES;
    case EXPRESSION:
        return R_EXPRESSIONS;
    case 43:
        *sub_counted = false;
        return R_ANALYSES;
    case COMP_CRV:
        return R_COMP_CRVS;
    case GROUP:
        return R_GROUPS;
    case VIEW_3D:
        return R_VIEWS3D;
    case FSOL2:
        return R_FSOLIDS2;
    case MATERIAL:
        return R_MATERIALS;
    default:
        return -1;
    }
}

// The tests here and in solid_list_kind are numeric ranges, so they depend on the order of the
// entity type constants. A kind inserted inside a range joins it without any change here.
bool surface_or_solid(int type)
{
    return (type >= PSURFACE && type <= RSURFACE) || (type >= BREPSOL && type <= TORUS) || type == FSOL2;
}

bool solid_list_kind(int type)
{
    return (type >= BREPSOL && type <= CSGSOL) || type == FSOL2;
}

// The single pass over the store. Besides counting, it collects the ids for the detail blocks,
// gathers surface check data from faces and applies the colour change, so it can alter entries as
// well as read them.
void count_entries(gco_data *entries, int num_ents, int level, listing_counts *c)
{
    const translator_option_state &o = translator_options;
    bool gather_checks = o.surf_check && o.surf_check_report;
    for (int id = 0; id < num_ents; id++) {
        gco_data &e = entries[id];
        // Erased or empty entries are passed over but keep their slot, so ids in the lists remain
        // positions in the store.
        if (e.he_id < 0 || !e.header)
            continue;
        bool sub_counted = false;
        int row = row_of_entry(e, &sub_counted);
        if (row >= 0) {
            int type = e.header->entity_type;
            c->total[row]++;
            // Rows whose usage is not counted keep a subordinate count of zero from these entries.
            if (sub_counted && e.header->usage == 'g')
                c->sub[row]++;
            if (surface_or_solid(type))
                surface_solid_count++;
            if (level >= 1 && solid_list_kind(type))
                c->solids.push_back({type, id});
            if (level >= 1 && type == DITTO)
                c->dittos.push_back(id);
            if (type == FACE && gather_checks)
                list_surface_types(entries, num_ents, id, &c->body_count, &c->bodies);
        }
        // This stands outside the row test, so entries of an unlisted kind and hidden facetted
        // solids get the colour change too.
        if (o.entity_colour[0] >= 0)
            apply_colour_change(entries, id);
    }
}

// Header and closing lines: the screen first, then the LIST level, except in
// the XML form where the section's element start or end stands for them.
void print_frame_lines(const char *const *lines, int n, const char *xml_tag)
{
    for (int i = 0; i < n; i++)
        screen_print("%s", lines[i]);
    // The plain table form applies when the log is not XML, and also when progress_classify is
    // set.
    if (!g_run_log.progress_xml || g_run_log.progress_classify) {
        for (int i = 0; i < n; i++)
            progress_list_ents("%s", lines[i]);
    } else if (g_run_log.progress_list_ents_enabled && g_run_log.progress_file) {
        // The tag is written straight to the file, past progress_list_ents, which is why the
        // enabled flag and the file pointer are tested here.
        fputs(xml_tag, g_run_log.progress_file);
        fflush(g_run_log.progress_file);
    }
}

// A message line of the table. In the XML form it is no type row, so it is
// kept out of the qx_entities section's qx_list elements.
void print_table_message(const char *list_text, const char *screen_text)
{
    if (!g_run_log.progress_xml || g_run_log.progress_classify)
        progress_list_ents("%s", list_text);
    screen_print("%s", screen_text);
}

// Lays out one row in one of four forms. A total of 12 with 5 subordinates prints 12, 7 and 5.
// With no subordinates the total is repeated under Standalone, and with nothing but subordinates
// the Standalone column is left blank. The details form prints the total alone.
void print_row(const char *label, int32_t total, int32_t sub, bool details)
{
    char row[128];
    if (details)
        snprintf(row, sizeof row, "  %-14s%-8d\n", label, total);
    else if (sub == 0)
        snprintf(row, sizeof row, "  %-14s%-8d %-8d\n", label, total, total);
    else if (sub == total)
        snprintf(row, sizeof row, "  %-14s%-8d             %-8d\n", label, total, total);
    else
        snprintf(row, sizeof row, "  %-14s%-8d %-8d    %-8d\n", label, total, total - sub, sub);
    progress_list_ents("%s", row);
    screen_print("%s", row);
}

// The detail block that follows a row at listing level 1 and above. The
// blocks walk the lists newest first, as the listing's own lists run.
void print_detail_block(gco_data *entries, int num_ents, int row, int level, const listing_counts &c)
{
    std::vector<listed_entity> list;
    if (row == R_DITTOS) {
        for (auto it = c.dittos.rbegin(); it != c.dittos.rend(); ++it)
            list.push_back({DITTO, *it});
        list_ditto_details(entries, num_ents, list.data(), static_cast<int>(list.size()), level);
        return;
    }
    // Maps the row back to the entity type held in the solid list. Zero stands for a row that has
    // no detail block, such as Points or Faces.
    int kind = row == R_BSOLIDS      ? BREPSOL
               : row == R_OPEN       ? OPENSOL
               : row == R_FSOLIDS    ? FCETSOL
               : row == R_FSOLIDS2   ? FSOL2
               : row == R_PRIMITIVES ? PRIMSOL
               : row == R_CSG        ? CSGSOL
                                     : 0;
    if (kind == 0)
        return;
    // One list serves all solid kinds, so it is filtered for each row. With solids 4 and 9 of type
    // BREPSOL and 7 of type OPENSOL, the Bsolids block receives 9 and then 4.
    for (auto it = c.solids.rbegin(); it != c.solids.rend(); ++it)
        if (it->first == kind)
            list.push_back({it->first, it->second});
    int n = static_cast<int>(list.size());
    switch (kind) {
    case BREPSOL:
    case OPENSOL:
        list_solid_details(entries, num_ents, list.data(), n, kind, level);
        break;
    case FCETSOL:
        list_fsol_details(entries, num_ents, list.data(), n, level);
        break;
    case FSOL2:
        list_fsol2_details(entries, num_ents, list.data(), n, level);
        break;
    case PRIMSOL:
        list_primitive_details(entries, num_ents, list.data(), n, level);
        break;
    default:
        list_csg_details(entries, num_ents, list.data(), n, level);
        break;
    }
}

// Simplifies the store in place and, when something changed, lists it again. It works on the
// caller's entries and count, unlike run_analysis.
void run_simplification(gco_data *entries, int *num_ents)
{
    translator_option_state &o = translator_options;
    double face_tol = o.simplify_faces_tol, edge_tol = o.simplify_edges_tol;
    // The new value is written to the shared options, so it remains in force after this call.
    if (g_run_log.output_system_code == CADDS_SYSTEM_CODE && o.simplify_faces == 1)
        o.simplify_faces = 2;
    // A units factor of zero means none is set, and 1 is used to avoid dividing by zero. With a
    // factor of 1000 the default face tolerance becomes 1e-7.
    double units = o.units_factor != 0.0 ? o.units_factor : 1.0;
    if (o.simplify_faces != 0 && face_tol <= 0.0)
        face_tol = 1e-4 / units;
    if (o.simplify_edges && edge_tol <= 0.0)
        edge_tol = 1e-5 / units;
    // The result is negative on error, zero when nothing changed and positive when entities were
    // simplified.
    int changed = simplify_gco_surfaces(entries, *num_ents, face_tol, edge_tol);
    if (changed < 0) {
        progress_error("Error simplifying solids\n");
    } else if (changed == 0) {
        progress_info("No entities have been simplified\n");
        screen_print("  No entities have been simplified\n");
    } else {
        progress_info("Following simplification:-\n");
        screen_print("  Following simplification:-\n");
        int faces = o.simplify_faces, edges = o.simplify_edges;
        // Both options are switched off around the nested listing, because list_gco_entities would
        // otherwise come back here and simplify again. They are restored afterwards for later
        // listings.
        o.simplify_faces = 0;
        o.simplify_edges = 0;
        list_gco_entities(entries, num_ents);
        o.simplify_faces = faces;
        o.simplify_edges = edges;
    }
}

// The analysis grows the store it is given (edges split at poles) and
// leaves its measurements in it, so it works on a deep copy of the listed
// entries: the caller's array and count stay as they were. The copy keeps
// every gco id, so that the report names the caller's entities: an entry
// that holds nothing is stood in for by a point while the block is copied
// (the copy takes only live entries), and that entry of the copy is erased
// again.
void run_analysis(gco_data *entries, int num_ents)
{
    translator_option_state &o = translator_options;
    // A negative tolerance asks for the default, which is stored back in the options and reused by
    // a later run. A tolerance of zero is kept as given.
    if (o.analyse_tol < 0.0)
        o.analyse_tol = 0.001 / (o.units_factor != 0.0 ? o.units_factor : 1.0);
    gco_block copy;
    init_gco_block(&copy, -1);
    if (num_ents > 0 && entries) {
        std::vector<gco_data> view(entries, entries + num_ents);
        std::vector<int> stand_ins;
        for (int i = 0; i < num_ents; i++) {
            gco_data &e = view[i];
            if (e.header && e.he_id >= 0 && e.entity)
                continue;
            const double origin[3] = {0, 0, 0};
            e = gco_data{};
            e.he_id = 0;
            e.header = create_entity_header(HEADER_DEFAULT);
            e.entity = create_point(101, origin);
            stand_ins.push_back(i);
        }
        gco_block source{view.data(), num_ents, num_ents, -1};
        // A reference outside the store is reported by the copy, which
        // then completes; only a copy that lost entries is of no use.
        copy_gco_block(&source, &copy);
        for (int i : stand_ins) {
            free_gco_entity(view.data(), i);
            free_entity_header(&view[i].header);
        }
        // Ids are positions in the array, so a copy of a different length would make the report
        // name the wrong entities.
        if (copy.num_ents != num_ents) {
            progress_error("Error in preparation of data for analysis\n");
            free_gco_block(&copy);
            return;
        }
        for (int i : stand_ins)
            clear_gco_entity(copy.gco_data, i);
    }
    // With no entries, the analysis still runs on the empty block made by init_gco_block.
    analyse_gco_model(&copy, o.analyse_tol, -1);
    free_gco_block(&copy);
}

}  // namespace

int read_listing_level(void)
{
    const char *v = getenv("LIST_ENTITIES");
    if (!v)
        return 0;
    if (!*v)
        return 2;
    long level = 0;
    for (const char *p = v; *p; p++) {
        if (*p < '0' || *p > '9')
            return 0;
        // Stops the value growing after seven digits, so a long string cannot overflow, while the
        // loop goes on checking that the rest are digits. For example, "12345678" gives 1234567.
        if (level < 1000000)
            level = level * 10 + (*p - '0');
    }
    return (int)level;
}

// The order of the steps matters. The table is printed before any step that may change the store,
// and simplification runs before the bill of materials and the attribute print, so those two
// describe the simplified entries.
void list_gco_entities(gco_data *entries, int *num_ents)
{
    translator_option_state &o = translator_options;
    // Cleared before the null check, so a call without a count still leaves zero here rather than
    // the figure of an earlier listing.
    surface_solid_count = 0;
    if (!num_ents)
        return;
    int level = read_listing_level();

    listing_counts c;
    // A null array or a count below one skips the pass. All totals then stay zero and one of the
    // messages below takes the place of the rows.
    if (*num_ents >= 1 && entries)
        count_entries(entries, *num_ents, level, &c);

    screen_print(" \n");
    if (o.read_status == 1)
        screen_print("  Read errors found - see progress file\n \n");
    const char *const head[] = {" \n", "  List of gco entities :-\n", "  -----------------------\n",
                                "  Type         Total    Standalone  Subordinate\n", rule_line};
    // The screen had its blank line already.
    for (int i = 1; i < 5; i++)
        screen_print("%s", head[i]);
    if (!g_run_log.progress_xml || g_run_log.progress_classify) {
        for (const char *line : head)
            progress_list_ents("%s", line);
    } else if (g_run_log.progress_list_ents_enabled && g_run_log.progress_file) {
        fputs("<qx_entities Description=\"List of gco entities\">\n", g_run_log.progress_file);
        fflush(g_run_log.progress_file);
    }

    bool any = false;
    for (int r = 0; r < R_COUNT; r++) {
        // Kinds that do not occur get no row, and therefore no detail block either.
        if (c.total[r] <= 0)
            continue;
        any = true;
        print_row(row_labels[r], c.total[r], c.sub[r], r == R_DETAILS);
        if (level >= 1)
            print_detail_block(entries, *num_ents, r, level, c);
    }

    if (!any) {
        if (*num_ents < 0) {
            print_table_message("  Error in reading model\n", "  Error in reading model\n");
        } else {
            print_table_message("No entities found\n", "  No entities found\n");
            *num_ents = 0;
        }
    } else if (*num_ents < 0) {
        print_table_message("  Error in reading model\n", "  Error in reading model\n");
    }

    const char *const tail[] = {rule_line, "  \n"};
    print_frame_lines(tail, 2, "</qx_entities>\n");
    fflush(stdout);

    if (o.surf_check && o.surf_check_report && *num_ents >= 1)
        print_check_summary(c.body_count, c.bodies);
    // Runs whether or not the summary was printed. Without gathering, it is passed a count of zero
    // and a null pointer.
    free_body_check_records(c.body_count, c.bodies);

    if (o.analyse)
        run_analysis(entries, *num_ents);
    if (o.simplify_faces != 0 || o.simplify_edges)
        run_simplification(entries, num_ents);

    // The count is read again here, since the nested listing after simplification may have set it
    // to zero. A negative count from a failed read becomes an empty view.
    int n = *num_ents > 0 ? *num_ents : 0;
    // A borrowed view of the caller's array, so it must not be freed.
    gco_block view = {entries, n, n, 0};
    if (n > 0 && o.bom_property && !bom_printed) {
        print_ditto_bom(&view);
        bom_printed = 1;
    }
    if (o.attributes_file)
        print_gco_attributes(&view);
}
