# One static library per engine folder. Each gets an include root of its own holding only
# platform/<folder>, so "platform/<folder>/X.h" resolves for it and for whoever links it, and a
# header of a folder it does not link fails to build.
function(riverpush_engine_library folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;ENGINE;LIBS" ${ARGN})
  set(target platform_${folder})
  add_library(${target} STATIC ${ARG_SOURCES})
  set(root ${CMAKE_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root}/platform)
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/platform/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
  foreach(dep ${ARG_ENGINE})
    target_link_libraries(${target} PUBLIC platform_${dep})
  endforeach()
  if(ARG_LIBS)
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  endif()
endfunction()
