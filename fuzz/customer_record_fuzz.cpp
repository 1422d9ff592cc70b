// The customer record from any 512 bytes (a shorter input is padded with zeros): decoding
// stays inside its fields, and what it gives is stable through its encoding.
#include <algorithm>
#include <cstdlib>

#include "records/customer_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    varn::CustomerImage image{};
    std::copy_n(data, std::min(size, image.size()), image.begin());
    const varn::CustomerImage once = varn::encode_customer(varn::decode_customer(image));
    if (varn::encode_customer(varn::decode_customer(once)) != once) std::abort();
    varn::has_valid_fingerprint(varn::decode_customer(image));
    return 0;
}
