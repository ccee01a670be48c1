// solidconv361: the GCO-to-Parasolid converter that the NX writer starts
// for each solid it files as a GCO dump.
//   solidconv361 GCO_FILE STEM progress_file PROGRESS_FILE [option words]
#include "frame/log/child_process.h"
#include "parasolid/convert/solid_converter.h"
#include "platform/os/os_modules.h"

int main(int argc, char **argv)
{
    // Its code 3 says that the arguments were wrong.
    os_set_module_exit_code(SOLID_CONVERTER_NO_KERNEL);
    return run_solid_converter(argc, argv);
}
