set(VEMO_COMMON_LIBS SDL2::SDL2 OpenGL::GL OpenGL::GLU Threads::Threads)

# vemo_subsystem(name folder [below...]): a static library of every .cpp below
# the folder (except the program's entry file main.cpp), linked to the
# libraries that lie below it. A folder that does not exist yet makes no
# library, and a library below that does not exist is left out.
function(vemo_subsystem name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  set(below "")
  foreach(library ${ARGN})
    if(TARGET ${library})
      list(APPEND below ${library})
    endif()
  endforeach()
  target_link_libraries(${name} PUBLIC ${below})
  set_property(TARGET ${name} PROPERTY VEMO_BELOW ${below})
endfunction()

# vemo_layer_check(name): a program made of every object of the library and
# nothing but what lies below it, so that a call running up to a layer above
# leaves an undefined symbol and fails the build.
function(vemo_layer_check name)
  if(NOT TARGET ${name})
    return()
  endif()
  get_target_property(below ${name} VEMO_BELOW)
  if(NOT below)
    set(below "")
  endif()
  add_executable(layer_check_${name} ${CMAKE_SOURCE_DIR}/cmake/layer_check.cpp)
  target_link_libraries(layer_check_${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>" ${below})
endfunction()
