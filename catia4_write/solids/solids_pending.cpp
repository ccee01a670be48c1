// Stand-ins for what the solid preparation reaches and is not built yet.
#include "catia4_write/solids/solids_pending.h"
