// The master-model stage of the NX writer.
#include "nx_write/features/master_model.h"

#include <ctime>

int get_date_string(char date[DATE_STRING_BYTES])
{
    date[0] = '\0';
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr)
        return -1;
    return std::strftime(date, DATE_STRING_BYTES, "%Y%m%d", &local) == DATE_STRING_BYTES - 1 ? 0 : -1;
}
