# The hardening Debian builds its packages with (dpkg-buildflags): checked buffer
# functions, a stack protector, and relocations that are resolved at start and then made
# read-only. Every build gets them, so that the tests run what the package ships.
add_compile_options(-fstack-protector-strong)
# _FORTIFY_SOURCE needs an optimizing build, and would hide buffer overruns from the
# sanitizers' own checks of those functions.
set(QX_SANITIZING OFF)
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    set(QX_SANITIZING ON)
endif()
if(NOT QX_SANITIZING)
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)

# The installed programs find Qt and the other libraries where the system keeps them; a
# RUNPATH would let a folder beside the program override them.
set(CMAKE_SKIP_INSTALL_RPATH ON)
