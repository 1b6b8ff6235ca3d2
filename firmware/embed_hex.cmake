# cmake -DHEX=in.hex -DOUT=out.cpp -P embed_hex.cmake
# Writes the records of an Intel HEX file as the string array behind device::FirmwareImage().
cmake_minimum_required(VERSION 3.25)
# Without NO_HEX_CONVERSION, file(STRINGS) would decode the records into binary.
file(STRINGS ${HEX} records NO_HEX_CONVERSION)
set(body "")
foreach(record IN LISTS records)
    string(STRIP "${record}" record)
    if(record STREQUAL "")
        continue()
    endif()
    if(NOT record MATCHES "^:[0-9A-Fa-f]+$")
        message(FATAL_ERROR "${HEX}: not an Intel HEX record: ${record}")
    endif()
    string(APPEND body "    \"${record}\",\n")
endforeach()
file(WRITE ${OUT}.tmp
"// Generated from ${HEX} at build time; edit the firmware, not this file.
#include \"device/firmware_image.h\"

namespace device {
namespace {

const char* const kRecords[] = {
${body}};

} // namespace

std::span<const char* const> FirmwareImage() {
    return kRecords;
}

} // namespace device
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
