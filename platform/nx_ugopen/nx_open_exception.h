// What the object interface of the NX stand-in throws, as NX Open throws
// its own exceptions: NX's message and status code.
#ifndef QX_PLATFORM_NX_UGOPEN_NX_OPEN_EXCEPTION_H
#define QX_PLATFORM_NX_UGOPEN_NX_OPEN_EXCEPTION_H

#include <string>

namespace nx_open {

struct exception {
    std::string message;
    int code;
};

}  // namespace nx_open

#endif
