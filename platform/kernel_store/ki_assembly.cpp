// Assemblies: records of their instances in the session; the bodies stay
// bodies of their own.
#include "platform/kernel_store/kernel_model.h"
#include "platform/kernel_ki/ki_assembly.h"

using namespace kernel;

extern "C" {

// Makes an empty assembly and hands back its tag. A null ifail ends the call before anything is
// done; otherwise the output is zeroed first, so a refused call leaves 0 there and not an old tag.
void CREASS(const int *type, int *assembly, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (assembly != nullptr)
        *assembly = 0;
    *ifail = run_call("CREASS", int_text(type), [&](const KernelTestAnswer *) {
        if (type == nullptr || assembly == nullptr)
            return fail(KI_bad_parameter, "CREASS: an argument is missing");
        if (*type != KI_assembly_type)
            return fail(KI_bad_parameter, "CREASS: assembly type %d (%d is served)", *type,
                        static_cast<int>(KI_assembly_type));
        int tag = new_tag(KI_class_assembly);
        // The subscript alone does the work: it enters an empty instance list under the new tag,
        // to which CREINS appends.
        session().assemblies[tag];
        *assembly = tag;
        return 0;
    });
}

// Places a body or another assembly in an assembly. All arguments are checked before the
// instance's tag is made, so a refused call leaves no half-made instance.
void CREINS(const int *assembly, const int *body, const int *transform, const int *type, int *instance, int *ifail)
{
    if (ifail == nullptr)
        return;
    if (instance != nullptr)
        *instance = 0;
    *ifail = run_call(
        "CREINS", int_text(assembly) + " " + int_text(body) + " " + int_text(transform) + " " + int_text(type),
        [&](const KernelTestAnswer *) {
            if (assembly == nullptr || body == nullptr || transform == nullptr || type == nullptr ||
                instance == nullptr)
                return fail(KI_bad_parameter, "CREINS: an argument is missing");
            const TagEntry *a = live(*assembly);
            if (a == nullptr)
                return fail(KI_dead_tag, "CREINS: tag %d names no live entity", *assembly);
            if (a->cls != KI_class_assembly)
                return fail(KI_bad_parameter, "CREINS: tag %d is a %s, not an assembly", *assembly, class_name(a->cls));
            const TagEntry *p = live(*body);
            if (p == nullptr)
                return fail(KI_dead_tag, "CREINS: tag %d names no live entity", *body);
            if ((p->cls != KI_class_body && p->cls != KI_class_assembly) || *body == *assembly)
                return fail(KI_bad_parameter, "CREINS: tag %d cannot be an instance of assembly %d", *body, *assembly);
            // Transform 0 means the part is placed without one, and 0 is what gets stored. In the
            // test below null comes first, because a dead tag has no class to read.
            if (*transform != 0) {
                const TagEntry *t = live(*transform);
                if (t == nullptr || t->cls != KI_class_transform)
                    return fail(t == nullptr ? static_cast<int>(KI_dead_tag) : static_cast<int>(KI_bad_parameter),
                                "CREINS: tag %d is not a transform", *transform);
            }
            if (*type != KI_instance_type)
                return fail(KI_bad_parameter, "CREINS: instance type %d (%d is served)", *type,
                            static_cast<int>(KI_instance_type));
            int tag = new_tag(KI_class_instance);
            // The link is kept both ways and both ends must change together: the instance names
            // its assembly, and the assembly's list names its instances in order of creation. The
            // part is held by its tag, not copied.
            Instance &i = session().instances[tag];
            i.assembly = *assembly;
            i.part = *body;
            i.transform = *transform;
            session().assemblies[*assembly].push_back(tag);
            *instance = tag;
            return 0;
        });
}

}  // extern "C"
