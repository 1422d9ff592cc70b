// The configuration record from any bytes: decoding stays inside them, and what it gives
// is stable through its encoding.
#include <cstdlib>

#include "program/configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const varn::ConfigurationBytes once =
        varn::encode_configuration(varn::decode_configuration({data, size}));
    if (varn::encode_configuration(varn::decode_configuration(once)) != once) std::abort();
    return 0;
}
