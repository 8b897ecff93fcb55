set(VEMO_SUBSYSTEMS "")
set(VEMO_COMMON_LIBS SDL2::SDL2 OpenGL::GL OpenGL::GLU Threads::Threads)

# vemo_subsystem(name folder): a static library of every .cpp below the folder,
# except the program's entry file main.cpp.
function(vemo_subsystem name folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${VEMO_COMMON_LIBS})
  set(VEMO_SUBSYSTEMS ${VEMO_SUBSYSTEMS} ${name} PARENT_SCOPE)
endfunction()
