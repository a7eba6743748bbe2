# Every binary a player runs is hardened, built by `make run` as much as by the Debian package:
# position-independent, a stack protector, the glibc checks of _FORTIFY_SOURCE, and full RELRO
# (every symbol bound at start-up, then the relocation tables read-only).
include(CheckPIESupported)
include(CheckCXXCompilerFlag)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
add_link_options(-Wl,-z,relro -Wl,-z,now)
# Probes that keep a large stack frame from jumping over the guard page, where the compiler has them.
check_cxx_compiler_flag(-fstack-clash-protection KELVANE_HAS_STACK_CLASH_PROTECTION)
if(KELVANE_HAS_STACK_CLASH_PROTECTION)
  add_compile_options(-fstack-clash-protection)
endif()

# _FORTIFY_SOURCE needs optimisation and trips over AddressSanitizer's own checks. Level 3 also
# checks copies into buffers whose size is known only at run time, which is what this code's
# containers hold; level 2 finds no copy here to check. The Debian build sets it in its own flags.
if(NOT KELVANE_SANITIZE AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=3>)
endif()

# The source folder's path stays out of the binaries (debug information, assertion texts), so a
# build in another folder gives the same bytes.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
