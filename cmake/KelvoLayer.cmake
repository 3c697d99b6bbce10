# kelvo_add_layer(TARGET SOURCES ...): a static library made of the folder it is called from.
# Users include its headers by the folder's name (#include <bank/BankDatabase.h>). The
# include root holds only that folder, so a target sees the headers of exactly the layers it
# links: an include against the direction of the layers does not compile.
function(kelvo_add_layer target)
  cmake_parse_arguments(L "" "" "SOURCES" ${ARGN})
  add_library(${target} STATIC ${L_SOURCES})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
