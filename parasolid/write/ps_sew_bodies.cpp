// Sewing of one solid's sheet bodies, in batches, under one roll-back mark.
#include "parasolid/write/ps_sew_bodies.h"

#include "frame/log/run_log.h"
#include "frame/log/translator_options.h"
#include "gco/store/attributes.h"
#include "gco/store/store.h"
#include "parasolid/errors/ps_errors.h"
#include "parasolid/write/ps_kernel_environment.h"
#include "platform/kernel_ki/ki_geometry.h"
#include "platform/kernel_ki/ki_lists.h"
#include "platform/kernel_ki/ki_marks.h"
#include "platform/kernel_ki/ki_session.h"
#include "platform/kernel_ki/ki_topology.h"
#include "platform/kernel_ki/pk_sew.h"

#include <cstdlib>
#include <vector>

namespace {

// The second type code of an entity (5006 a body, 5008 an assembly), or 0.
int sew_entity_class(int tag, int index)
{
    // The kernel writes at most `room` codes, which must match the size of the array.
    int types[20] = {0}, room = 20, n = 0, ifail = 0;
    ENENTY(&tag, &room, types, &n, &ifail);
    // Index 1 is read only when at least two codes came back. Any other class ends as 0 and is
    // noted in the debug log.
    if (ifail == 0 && n >= 2 && (types[1] == KI_class_body || types[1] == KI_class_assembly))
        return types[1];
    progress_debug("DEBUG : ENENTY on pstags[%d] (%d), returns ifail=%d, ntypes= %d\n", index, tag, ifail, n);
    if (n >= 2)
        progress_debug("       types[1] = %d\n", types[1]);
    return 0;
}

// The number of batches QX_SEW_CHOP asks for (5 unset, at least 1).
int sew_chop(void)
{
    const char *chop = std::getenv("QX_SEW_CHOP");
    if (chop == nullptr)
        return 5;
    // atoi gives 0 for text that is no number, so "abc", "0" and "-3" all lead to 1. The result is
    // used as a divisor and must not be 0.
    int n = std::atoi(chop);
    return n > 0 ? n : 1;
}

int sew_iterations(void)
{
    // Values above 1 are the number of iterations itself, -1 asks for 5, and everything else, 0
    // included, means a single one.
    int n = translator_options.sew_increm;
    if (n > 1)
        return n;
    return n == -1 ? 5 : 1;
}

const char *sew_problem_text(int type)
{
    switch (type) {
    case 18060:
        return "Overlapping sheets";
    case 18061:
        return "More than 2 sheets meet along a common edge";
    case 18062:
        return "Sheet body twisted";
    case 18063:
        return "Unspecified sewing problem";
    default:
        return "unspecified sewing problem";
    }
}

// The problem groups of a batch, listed under QXL_DEBUG.
void sew_list_problems(int n_groups, const PK_BODY_problem_group_t *groups)
{
    double s = translator_options.scale_factor;
    for (int g = 0; g < n_groups; g++) {
        const PK_BODY_problem_group_t &group = groups[g];
        progress_info("INFO : problem group %d, type = %d (%s), nedges = %d\n", g, group.type,
                      sew_problem_text(group.type), group.n_edges);
        // Twenty tags to a line: for 25 edges the line breaks come after index 19 and after the
        // last one, index 24.
        for (int e = 0; e < group.n_edges; e++)
            progress_continue("%d%c", group.edges[e], (e % 20 == 19 || e == group.n_edges - 1) ? '\n' : ' ');
        for (int e = 0; e < group.n_edges; e++) {
            int edge = group.edges[e], klass = KI_class_vertex, list = 0, count = 0, ifail = 0;
            IDCOEN(&edge, &klass, &list, &count, &ifail);
            // Such an edge is passed over, but its list is still deleted, as each query makes a
            // new list in the kernel.
            if (ifail != 0 || count > 2) {
                progress_info("DEBUG : ifail = %d getting edge %d verts\n", ifail, edge);
                int ignored = 0;
                if (list != 0)
                    DELENT(&list, &ignored);
                continue;
            }
            std::vector<int> vertices(static_cast<size_t>(count));
            int start = 1;
            // An edge without vertices has nothing to read, so the vector stays empty and the loop
            // below does nothing.
            if (count > 0)
                GTTGLI(&list, &start, &count, vertices.data(), &ifail);
            // The tags have been copied into the vector, so the list can go before the vertices
            // are visited.
            int ignored = 0;
            DELENT(&list, &ignored);
            for (int v : vertices) {
                int point = 0;
                IDPOFV(&v, &point, &ifail);
                if (ifail != 0) {
                    progress_info("DEBUG : ifail %d from IDPOFV\n", ifail);
                    continue;
                }
                // Kernel coordinates, multiplied by the scale factor only for the printout.
                double xyz[3] = {0, 0, 0};
                OUTPOI(&point, xyz, &ifail);
                if (ifail != 0) {
                    progress_info("DEBUG : ifail %d from OUTPOI\n", ifail);
                    continue;
                }
                progress_info("DEBUG : Edge (%d), vert (%d), point (%d) edge vertex coords (%f %f %f)\n", edge, v,
                              point, xyz[0] * s, xyz[1] * s, xyz[2] * s);
            }
        }
    }
}

}  // namespace

void fill_ps_sew_options(int iterations, PK_BODY_sew_bodies_o_s *options)
{
    options->o_t_version = 8;
    options->logical_1 = 0;
    options->logical_2 = 1;
    options->logical_3 = 1;
    options->token_1 = 18073;
    // The mere presence of the environment variable picks the token; its value is not read.
    options->token_2 = std::getenv("QX_SEW_DEL_DUPL") != nullptr ? 18078 : 18076;
    options->number_of_iterations = iterations;
    options->reserved = 0;
    const int tokens[4] = {24190, 24240, 25500, 26450};
    for (int k = 0; k < 4; k++)
        options->tokens[k] = tokens[k];
}

int sew_ps_bodies(int is_brep, int nfailed, int *tags, int capacity, int *ntags, int *state)
{
    int n_in = *ntags;
    // Checked before the array is read. Zero tags are let through, also with a null array, and end
    // in the -1 further down.
    if (n_in < 0 || n_in > capacity || (n_in > 0 && tags == nullptr)) {
        progress_error("Error in sewing - %d tags for an array of %d\n", n_in, capacity);
        return -1;
    }
    // The tag array is not written until all batches are done. The copy lets the retry states hand
    // the input back as it came.
    std::vector<int> original(tags, tags + n_in), bodies, assemblies;
    for (int k = 0; k < n_in; k++) {
        int klass = sew_entity_class(tags[k], k);
        if (klass == KI_class_body)
            bodies.push_back(tags[k]);
        else if (klass == KI_class_assembly)
            assemblies.push_back(tags[k]);
    }
    int nsew = static_cast<int>(bodies.size()), nassm = static_cast<int>(assemblies.size());
    progress_debug("INFO : ntags = %d, nsew = %d, nassm = %d\n", n_in, nsew, nassm);
    if (n_in > 0) {
        report_ps_entities_created(nsew, nassm);
    }
    // Nothing to sew, or sewing is not wanted: the tags stay as they are, and the result only says
    // whether there are any.
    if (translator_options.pssew == 0 || nsew <= 1 || translator_options.split_brep)
        return *ntags > 0 ? 0 : -1;
    // Picks the message printed for each batch and has no effect on the sewing.
    int mode = is_brep ? (nfailed == 0 ? 1 : 2) : 3;

    int batches = 1;
    if (*state == PS_SEW_BATCHES || *state == PS_SEW_BATCHES_SEWN) {
        // Batches are used only when each gets at least 50 bodies. With the default of 5 that
        // takes 250 bodies; 249 go in a single batch and leave *state as it was.
        batches = sew_chop();
        if (nsew < 50 * batches) {
            progress_debug("INFO : Re-try sew of %d bodies in a single batch\n", nsew);
            batches = 1;
        }
    }
    // Never 0, so the loop below always moves on: a single batch takes all the bodies, of which
    // there are at least two, and several batches take 50 or more each.
    int size = nsew / batches;

    int environment =
        ps_kernel_environment("INFO : Sewing in PS environment (%d)\n", "INFO : Sewing in NX/JT environment (%d)\n");
    // One mark is set before the first batch, so rolling back undoes all batches together.
    // mark_code stays the sign of whether there is a mark to go back to.
    int mark = 0, mark_code = 0;
    if (environment == PS_ENVIRONMENT_NX_JT)
        mark_code = PK_MARK_create(&mark);
    else
        ROLSMK(&mark_code);
    if (mark_code != 0)
        progress_error("Error %d in attempting to set a roll back mark in sew bodies\n", mark_code);

    std::vector<int> out;
    out.reserve(static_cast<size_t>(n_in));
    void *host_handler = nullptr;
    bool failed = false;
    // The option is divided by 1000 to give the metres the message speaks of: 0.05 becomes 5e-5.
    // Without a positive option 1e-4 is used.
    double tolerance = translator_options.pssew_tol > 0 ? translator_options.pssew_tol / 1000 : 1e-4;
    int iterations = sew_iterations();
    for (int first = 0, batch = 0; first < nsew; batch++) {
        int left = nsew - first;
        // One body cannot sew with anything: it is kept as it is.
        if (left == 1 && first > 0) {
            out.push_back(bodies[first]);
            break;
        }
        // Each batch takes at most its share: what the division leaves over
        // follows in batches of the same size (a single body as it is).
        int count = left < size ? left : size;
        void *handler = nullptr;
        int code = PK_ERROR_ask_callbacks(&handler);
        if (code != 0)
            progress_error("ERROR : %d Asking Parasolid Error handling \n", code);
        // Only the first batch sees the host's handler. Later ones would be given the null handler
        // registered just below, and the host's would be lost if it were stored each time.
        if (batch == 0)
            host_handler = handler;
        void *none = nullptr;
        code = PK_ERROR_register_callbacks(&none);
        if (code != 0)
            progress_error("ERROR : %d Registering Null Parasolid Error handling \n", code);

        PK_BODY_sew_bodies_o_t options;
        fill_ps_sew_options(iterations, &options);
        if (mode == 1)
            progress_write_ents("INFO : Failed Brep Solid with ALL faces successfully translated separately\n");
        else if (mode == 2)
            progress_write_ents("INFO : Failed Brep Solid with NOT ALL faces successfully translated separately\n");
        else
            progress_write_ents("INFO : Open Solid with more than one face successfully translated separately\n");
        progress_write_ents("INFO : Invoking Parasolid Sewing - tolerance = %g metres\n", tolerance);
        if (iterations > 1)
            progress_write_ents("INFO :   Incremental Parasolid Sewing -  Num iterations = %d\n", iterations);
        progress_debug("INFO : Sewing %d ents from sew_bodies[%d]\n", count, first);

        PK_SESSION_set_behaviour_o_t behaviour_options = {1};
        int previous = 0;
        // The behaviour belongs to the session, so the previous value is fetched here and set
        // again right after the sew call, before its code is judged; a failed sew therefore
        // restores it too.
        code = PK_SESSION_set_behaviour(25841, &behaviour_options, &previous);
        if (code != 0)
            progress_error("Error %d in setting behaviour\n", code);
        int n_sewn = 0, n_unsewn = 0, n_groups = 0, *sewn = nullptr, *unsewn = nullptr;
        PK_BODY_problem_group_t *groups = nullptr;
        int sew_code = PK_BODY_sew_bodies(count, &bodies[first], tolerance, &options, &n_sewn, &sewn, &n_unsewn,
                                          &unsewn, &n_groups, &groups);
        int ignored = 0;
        code = PK_SESSION_set_behaviour(previous, &behaviour_options, &ignored);
        if (code != 0)
            progress_error("Error %d in reverting behaviour\n", code);
        if (sew_code != 0) {
            progress_error("Error %d in attempting to sew bodies\n", sew_code);
            // Going back to the mark also undoes earlier batches that succeeded. That makes the
            // input tags valid again, and whatever is in `out` must not be used after this.
            if (mark_code == 0) {
                int back = 0;
                if (environment == PS_ENVIRONMENT_NX_JT)
                    back = PK_MARK_goto(mark);
                else
                    ROLBLM(&back);
                if (back != 0)
                    progress_error("Error %d in attempting to roll back in sew bodies\n", back);
            }
            failed = true;
            break;
        }
        progress_write_ents("INFO : SEWING :");
        progress_continue(" After: %d Sewn ;", n_sewn);
        progress_continue(" %d Unsewn ;", n_unsewn);
        progress_continue(" %d Problems\n", n_groups);
        // Sewn and unsewn bodies are both carried on, so a sheet that found no partner is not lost
        // from the solid.
        out.insert(out.end(), sewn, sewn + n_sewn);
        out.insert(out.end(), unsewn, unsewn + n_unsewn);
        if ((code = PK_MEMORY_free(sewn)) != 0)
            progress_error("ERROR : %d Freeing sewn body array \n", code);
        if ((code = PK_MEMORY_free(unsewn)) != 0)
            progress_error("ERROR : %d Freeing unsewn body array \n", code);
        if (std::getenv("QXL_DEBUG") != nullptr)
            sew_list_problems(n_groups, groups);
        if ((code = PK_MEMORY_free(groups)) != 0)
            progress_error("ERROR : %d Freeing problem groups array \n", code);
        first += count;
    }
    // Placed after the loop so that success, failure and the single leftover body all give the
    // host its error handler back.
    int code = PK_ERROR_register_callbacks(&host_handler);
    if (code != 0)
        progress_error("ERROR : %d Registering UG Parasolid Error handling \n", code);

    if (failed) {
        // In a retry the caller gets its tags back and, with any tags, a 0; the state falls back
        // to PS_SEW_FIRST, which tells open_writer_sew not to start the last sew. In the first try
        // the count of 0 gives -1 and makes it go on to batches.
        if (*state != PS_SEW_FIRST) {
            // Every batch went back with the mark: the tags are as they came.
            for (int k = 0; k < n_in; k++)
                tags[k] = original[k];
            *ntags = n_in;
            ps_solid_error_flag = 1;
            *state = PS_SEW_FIRST;
        } else {
            *ntags = 0;
        }
        return *ntags > 0 ? 0 : -1;
    }
    // The assemblies follow the bodies once, whatever the number of batches.
    out.insert(out.end(), assemblies.begin(), assemblies.end());
    for (size_t k = 0; k < out.size(); k++)
        tags[k] = out[k];
    *ntags = static_cast<int>(out.size());
    // Set only when there really were several batches: it tells the caller that bodies from
    // different batches have not yet been sewn to each other.
    if (batches > 1)
        *state = PS_SEW_BATCHES_SEWN;
    return *ntags > 0 ? 0 : -1;
}

void report_ps_entities_created(int bodies, int assemblies)
{
    progress_write_ents("INFO : Entities Created");
    if (bodies == 1)
        progress_continue(" : 1 Body");
    else
        progress_continue(" : %d Bodies", bodies);
    if (assemblies == 1)
        progress_continue(" : 1 Wire Assembly");
    else
        progress_continue(" : %d Wire Assemblies", assemblies);
    progress_continue("\n");
}

int solid_has_grouped_faces(gco_data *entries, int gco_id)
{
    // A missing block, a negative id and an entry without attributes all count as not grouped, so
    // the solid is sewn as usual.
    if (entries == nullptr || gco_id < 0 || entries[gco_id].attributes == nullptr)
        return 0;
    const attributes *list = entries[gco_id].attributes;
    // The first item with this code decides; its value is not looked at.
    for (int k = 0; k < list->count; k++)
        if (list->items[k].code == 21117)
            return 1;
    return 0;
}
