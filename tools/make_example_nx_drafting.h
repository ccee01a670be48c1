// make_example_part --drafting [--inch] PART.prt (--inch for an inch
// part): a part of drafting objects with texts, for trying the readers'
// rendering of them (tools/make_example_nx_drafting.cpp).
#ifndef QX_TOOLS_MAKE_EXAMPLE_NX_DRAFTING_H
#define QX_TOOLS_MAKE_EXAMPLE_NX_DRAFTING_H

// 0 or the NX status of the first call that failed.
int make_example_nx_drafting(const char *path, bool inch);

#endif
