// Which roll-back marks the kernel the translator runs in offers. A kernel
// of its own (the PS environment) answers the KI marks; a kernel embedded
// in NX or JT refuses them, and the PK marks are used instead. It is found
// once per run, by whichever writer needs it first, and kept.
#ifndef QX_PARASOLID_WRITE_PS_KERNEL_ENVIRONMENT_H
#define QX_PARASOLID_WRITE_PS_KERNEL_ENVIRONMENT_H

enum { PS_ENVIRONMENT_PS = 0, PS_ENVIRONMENT_NX_JT = 1 };

// The environment: on the first call of the run a KI mark is set; when that
// fails the environment is NX/JT and `nx_message` is written at the debug
// level with the code, else the kernel goes straight back to the mark and
// `ps_message` is written with the code of that roll-back. Each message
// takes one %d. Later calls only answer.
int ps_kernel_environment(const char *ps_message, const char *nx_message);

// Forgets the environment (a new run, or a test that switches the marks).
void reset_ps_kernel_environment(void);

#endif
