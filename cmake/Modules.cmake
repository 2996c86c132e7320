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

# cg_add_walk(NAME name SCRIPT scripts/x-walk.txt): the walk script replayed by
# ctest (test walk.<name>): the app headless and strict from a fresh data
# folder, its shots written into the build tree, never over the committed
# screenshots. The app's CMakeLists.txt adds the tests once the app exists.
function(cg_add_walk)
  cmake_parse_arguments(W "" "NAME;SCRIPT" "" ${ARGN})
  if(NOT IS_ABSOLUTE ${W_SCRIPT})
    set(W_SCRIPT ${PROJECT_SOURCE_DIR}/${W_SCRIPT})
  endif()
  set_property(GLOBAL APPEND PROPERTY CG_APP_WALKS "${W_NAME}|${W_SCRIPT}")
endfunction()

# cg_add_room(NAME name
#             [SOURCES a.cpp ...] [LIBS lib ...]
#             CONTENT content/a.cpp ... [CONTENT_LIBS lib ...]
#             [TESTS tests/a_test.cpp ...] [TEST_LIBS lib ...]
#             [WALKS scripts/x-walk.txt ...]
#             [NOT_IN_APP])
# A room of the hub, linked to the shell one way for all rooms:
#   <name>          its behaviours (SOURCES), with the engine and the room kit
#                   (shell_room: shell/room/room.h) and LIBS;
#   <name>_content  its scenes, look and entry registration (CONTENT), linked
#                   into the app whole so the registration runs;
#   <name>_tests    its tests (TESTS), with the shell's test fixture;
#   walk.<x>        each walk script (default: scripts/<name>-walk.txt when it
#                   exists) replayed to its end by ctest.
# NOT_IN_APP makes a room the app does not offer (a test fixture).
# Without the shell in the build (CG_ROOMS) the room is left out.
function(cg_add_room)
  cmake_parse_arguments(R "NOT_IN_APP" "NAME"
                        "SOURCES;LIBS;CONTENT;CONTENT_LIBS;TESTS;TEST_LIBS;WALKS" ${ARGN})
  if(NOT TARGET shell_room)
    message(STATUS "${R_NAME}: the shell is not built (CG_ROOMS); the room is left out")
    return()
  endif()
  set(game ${R_NAME})
  if(R_SOURCES)
    add_library(${game} ${R_SOURCES})
  else()
    add_library(${game} INTERFACE)
  endif()
  if(R_SOURCES)
    target_include_directories(${game} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${game} PUBLIC shell_room ${R_LIBS})
  else()
    target_include_directories(${game} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${game} INTERFACE shell_room ${R_LIBS})
  endif()

  add_library(${R_NAME}_content ${R_CONTENT})
  target_include_directories(${R_NAME}_content PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${R_NAME}_content PUBLIC ${game} ${R_CONTENT_LIBS})
  if(NOT R_NOT_IN_APP)
    set_property(GLOBAL APPEND PROPERTY CG_APP_ENTRY_LIBRARIES ${R_NAME}_content)
  endif()

  if(R_TESTS)
    # Linked whole, as in the app: the room's tests see its registration.
    cg_add_tests(NAME ${R_NAME}_tests SOURCES ${R_TESTS}
                 LIBS "$<LINK_LIBRARY:WHOLE_ARCHIVE,${R_NAME}_content>" shell_testing ${R_TEST_LIBS})
  endif()

  if(NOT R_WALKS AND EXISTS ${PROJECT_SOURCE_DIR}/scripts/${R_NAME}-walk.txt)
    set(R_WALKS scripts/${R_NAME}-walk.txt)
  endif()
  foreach(script IN LISTS R_WALKS)
    get_filename_component(walk ${script} NAME_WE)
    string(REGEX REPLACE "-walk$" "" walk ${walk})
    cg_add_walk(NAME ${walk} SCRIPT ${script})
  endforeach()
endfunction()
