# What the slips take from outside the project, for WebAssembly. CLI11 and
# nlohmann's JSON are headers alone: they are seen through a folder of links
# to the build machine's copies (SPRINTOVA_HOST_HEADERS), so that none of
# the machine's C library headers comes in. libcsv is compiled here from
# Debian's source package (SPRINTOVA_LIBCSV_SOURCE), the same reader as the
# program's.
foreach(package CLI11 nlohmann_json)
  set(config ${CMAKE_BINARY_DIR}/host-config/${package})
  file(WRITE ${config}/${package}Config.cmake "# the targets are made by host_libraries.cmake\n")
  set(${package}_DIR ${config} CACHE PATH "" FORCE)
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${SPRINTOVA_HOST_HEADERS}
  INTERFACE_INCLUDE_DIRECTORIES ${SPRINTOVA_HOST_HEADERS})

add_compile_options("SHELL:$<$<COMPILE_LANGUAGE:CXX>:-include ${CMAKE_CURRENT_LIST_DIR}/library_gaps.hpp>")

enable_language(C)
add_library(csv STATIC ${SPRINTOVA_LIBCSV_SOURCE}/libcsv.c)
target_include_directories(csv SYSTEM PUBLIC ${SPRINTOVA_LIBCSV_SOURCE})
set(LIBCSV_INCLUDE_DIR ${SPRINTOVA_LIBCSV_SOURCE} CACHE PATH "" FORCE)
set(LIBCSV_LIBRARY csv CACHE STRING "" FORCE)
