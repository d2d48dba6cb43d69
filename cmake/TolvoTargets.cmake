option(TOLVO_UNITY "Compile the layers' and suites' files in batches (scripts/build does for CI)" OFF)
set(TOLVO_UNITY_BATCH_SIZE 8 CACHE STRING "Files per batch when TOLVO_UNITY is on")

# tolvo_unity(target)
# Compiles `target`'s files in batches, each batch one translation unit: much less header parsing
# from clean, but a change to one file recompiles its batch and a compiler cache rarely serves a
# batch, so it is for clean builds (CI) only. Files of one target must then not define file-local
# names another file of it defines; a file that does is marked SKIP_UNITY_BUILD_INCLUSION.
function(tolvo_unity target)
  if(TOLVO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TOLVO_UNITY_BATCH_SIZE})
    # A batch includes its files, so GCC takes each for a header and warns of every class that
    # uses a file-local type, which is sound in a source file.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# tolvo_layer(name DIRS dir... DEPS target...)
# A static library of every .cpp below the given folders; an interface library while a layer
# has no sources yet, so the layers above it link the same way either way.
function(tolvo_layer name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  # A folder that belongs to a higher layer is not part of this one (src/export/ui is ui's).
  if(NOT name STREQUAL "ui")
    list(FILTER sources EXCLUDE REGEX "/src/export/ui/")
  endif()
  # The process entry is the executable's own.
  list(FILTER sources EXCLUDE REGEX "/src/app/main\\.cpp$")
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    tolvo_unity(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# tolvo_test_suite(area DEPS target...)
# One GoogleTest executable per folder under tests/, each test run headless with its own home.
function(tolvo_test_suite area)
  # PLATFORM: the Qt platform the suite runs on (offscreen unless given); LAUNCHER: a program that
  # starts the suite, such as one that gives it an X server of its own.
  cmake_parse_arguments(ARG "" "PLATFORM;LAUNCHER" "DEPS" ${ARGN})
  if(NOT ARG_PLATFORM)
    set(ARG_PLATFORM offscreen)
  endif()
  set(ARG_LAUNCHER_SEPARATOR "")
  if(ARG_LAUNCHER)
    set(ARG_LAUNCHER_SEPARATOR ";")
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp)
  # tests/export/ui is a suite of its own over the ui layer.
  if(area STREQUAL "export")
    list(FILTER sources EXCLUDE REGEX "/tests/export/ui/")
  endif()
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" target "tests_${area}")
  add_executable(${target} ${sources})
  if(ui IN_LIST ARG_DEPS)
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} test_main_widgets)
  else()
    target_link_libraries(${target} PRIVATE ${ARG_DEPS} test_main)
  endif()
  tolvo_unity(${target})
  add_dependencies(${target} tolvo_resources)
  set(home ${CMAKE_BINARY_DIR}/test-home)
  # Qt wants the runtime folder to exist and to be private.
  file(MAKE_DIRECTORY ${home}/runtime ${home}/home)
  file(CHMOD ${home}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  # Test discovery passes a test's properties through a generated script that splits list values,
  # so an ENVIRONMENT list would keep only its first variable. The suite is run through env(1)
  # instead, which sets them for discovery and for every test alike.
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR
    "${ARG_LAUNCHER}${ARG_LAUNCHER_SEPARATOR}env;QT_QPA_PLATFORM=${ARG_PLATFORM};LANG=en_US.UTF-8;LC_ALL=en_US.UTF-8;HOME=${home}/home;XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache;XDG_RUNTIME_DIR=${home}/runtime;TOLVO_RESOURCE_DIR=${TOLVO_RESOURCE_DIR};TOLVO_TEST_OUTPUT=${CMAKE_BINARY_DIR}/test-output")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      TIMEOUT 300)
  # The whole suite once more as one process in a random order (the seed is printed): no test may
  # lean on running alone, nor on what an earlier one left behind. `ctest -LE whole` skips these.
  add_test(NAME ${target}.whole COMMAND ${target} --gtest_shuffle)
  set_tests_properties(${target}.whole PROPERTIES TIMEOUT 1800 LABELS whole)
endfunction()
