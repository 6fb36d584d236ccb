// Il taglio di un double qualunque: infiniti, non numeri, subnormali, enormi.
#include <cstdint>
#include <cstring>

#include "controlli.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dati, std::size_t lung)
{
    double stipendio = 0;
    std::memcpy(&stipendio, dati, lung < sizeof stipendio ? lung : sizeof stipendio);
    controllaTaglio(stipendio);
    return 0;
}
