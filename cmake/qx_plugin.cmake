# The plug-in as NX loads it, and the programs that load it.
#
# NX loads the plug-in library into its own process and calls `ufusr`; the
# library leaves every NX Open call (and the modelling kernel's) undefined,
# and the dynamic linker finds them in NX. Here the NX and kernel stand-ins
# play NX's part: a host program (qx_plugin_host) holds them whole and
# exports them, and a plug-in library (qx_plugin_library) links everything
# else it needs into itself but them.

set(QX_PLUGIN_HOST_DIR ${CMAKE_BINARY_DIR}/plugin_host)
# The dynamic list of what a host exports: every function and datum the NX
# and kernel stand-ins define (their strong global symbols).
set(QX_PLUGIN_HOST_LIST ${QX_PLUGIN_HOST_DIR}/host_exports.list)
set(QX_PLUGIN_SYMBOLS ${CMAKE_SOURCE_DIR}/cmake/plugin_symbols.py)

# qx_plugin_pic(LIB...)
#   Compiles the static libraries, and those they link, position-independent
#   (their only build: every other program links the same objects; on
#   x86-64 the cost is a GOT entry per datum of another file). Semantic
#   interposition stays off, as in a program: the plug-in binds its own
#   calls inside itself.
function(qx_plugin_pic)
  foreach(lib IN LISTS ARGN)
    if(lib MATCHES "^\\$<" OR NOT TARGET ${lib})
      continue()
    endif()
    get_target_property(type ${lib} TYPE)
    get_target_property(done ${lib} QX_PLUGIN_PIC)
    if(NOT type STREQUAL "STATIC_LIBRARY" OR done)
      continue()
    endif()
    set_target_properties(${lib} PROPERTIES POSITION_INDEPENDENT_CODE ON QX_PLUGIN_PIC ON)
    set_property(TARGET ${lib} APPEND PROPERTY COMPILE_OPTIONS -fno-semantic-interposition)
    get_target_property(links ${lib} LINK_LIBRARIES)
    if(links)
      qx_plugin_pic(${links})
    endif()
  endforeach()
endfunction()

# qx_plugin_library(NAME SOURCES file... [DEPS lib...] [EXPORTS symbol...]
#                   [OUTPUT_DIRECTORY dir])
#   The shared library libNAME.so. A version script exports `ufusr` and the
#   EXPORTS (a name holding "::" is a C++ name) and nothing else. Its DEPS
#   are linked into it, position-independent; of the platform only the
#   operating-system layer (qx_library leaves the NX and kernel stand-ins
#   to the host). The test PluginSymbols/NAME fails when the library
#   defines an NX call (UF_, ucNNNN, ufNNNN), a kernel or NX stand-in
#   symbol, calls one the host does not export, or exports anything else.
function(qx_plugin_library name)
  cmake_parse_arguments(ARG "" "OUTPUT_DIRECTORY" "SOURCES;DEPS;EXPORTS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  set(deps ${ARG_DEPS})
  list(TRANSFORM deps REPLACE "^platform$" "platform_os")
  target_link_libraries(${name} PRIVATE ${deps})
  set_target_properties(${name} PROPERTIES QX_PLUGIN_LIBRARY ON POSITION_INDEPENDENT_CODE ON)
  target_compile_options(${name} PRIVATE -fno-semantic-interposition)
  if(ARG_OUTPUT_DIRECTORY)
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY})
  endif()
  qx_plugin_pic(${deps})

  set(exports ufusr ${ARG_EXPORTS})
  set(c_names "")
  set(cxx_names "")
  foreach(e IN LISTS exports)
    if(e MATCHES "::")
      string(APPEND cxx_names "      ${e};\n")
    else()
      string(APPEND c_names "    ${e};\n")
    endif()
  endforeach()
  set(cxx_block "")
  if(cxx_names)
    set(cxx_block "    extern \"C++\" {\n${cxx_names}    };\n")
  endif()
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
  file(CONFIGURE OUTPUT ${map}
       CONTENT "{\n  global:\n${c_names}${cxx_block}  local:\n    *;\n};\n")
  target_link_options(${name} PRIVATE -Wl,--version-script=${map})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${map})

  if(QX_TESTS)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    qx_plugin_host_list()
    add_test(NAME PluginSymbols/${name}
             COMMAND Python3::Interpreter ${QX_PLUGIN_SYMBOLS} check ${CMAKE_NM}
                     $<TARGET_FILE:${name}> ${QX_PLUGIN_HOST_LIST} ${exports})
  endif()
endfunction()

# qx_plugin_host_list()
#   The rule that writes QX_PLUGIN_HOST_LIST (target qx_plugin_host_list).
function(qx_plugin_host_list)
  if(TARGET qx_plugin_host_list)
    return()
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  file(MAKE_DIRECTORY ${QX_PLUGIN_HOST_DIR})
  add_custom_command(
    OUTPUT ${QX_PLUGIN_HOST_DIR}/host_exports.stamp
    BYPRODUCTS ${QX_PLUGIN_HOST_LIST}
    COMMAND Python3::Interpreter ${QX_PLUGIN_SYMBOLS} host-list ${CMAKE_NM} ${QX_PLUGIN_HOST_LIST}
            $<TARGET_FILE:platform> $<TARGET_FILE:platform_kernel>
    COMMAND ${CMAKE_COMMAND} -E touch ${QX_PLUGIN_HOST_DIR}/host_exports.stamp
    DEPENDS platform platform_kernel ${QX_PLUGIN_SYMBOLS}
    COMMENT "What a plug-in host exports of the NX and kernel stand-ins")
  add_custom_target(qx_plugin_host_list ALL DEPENDS ${QX_PLUGIN_HOST_DIR}/host_exports.stamp)
endfunction()

# qx_plugin_host(PROGRAM)
#   A program that loads plug-in libraries: it holds the whole NX and kernel
#   stand-ins (so that a plug-in finds every call, also those the program
#   itself never makes) and exports them, as NX exports its own.
function(qx_plugin_host name)
  qx_plugin_host_list()
  add_dependencies(${name} qx_plugin_host_list)
  target_link_libraries(${name} PRIVATE platform platform_kernel ${CMAKE_DL_LIBS})
  target_link_options(${name} PRIVATE -Wl,--dynamic-list=${QX_PLUGIN_HOST_LIST}
                      -Wl,--whole-archive $<TARGET_FILE:platform> $<TARGET_FILE:platform_kernel>
                      -Wl,--no-whole-archive)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${QX_PLUGIN_HOST_DIR}/host_exports.stamp)
endfunction()
