# Helpers shared by every module's CMakeLists.txt.

# cg_add_subdirs(dir...): add each listed folder that has a CMakeLists.txt, so
# rooms can arrive one at a time without touching this file.
function(cg_add_subdirs)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# cg_add_tests(NAME name SOURCES a.cpp... LIBS lib...): one GoogleTest program,
# each test run in its own process by ctest.
function(cg_add_tests)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  if(NOT CG_BUILD_TESTS)
    return()
  endif()
  # A source still being written is skipped with a warning, so one room's
  # unfinished tests don't stop the others from configuring.
  set(sources "")
  foreach(src IN LISTS T_SOURCES)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${src} OR IS_ABSOLUTE ${src})
      list(APPEND sources ${src})
    else()
      message(WARNING "${T_NAME}: ${src} does not exist yet; skipped")
    endif()
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${T_NAME} ${sources})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
