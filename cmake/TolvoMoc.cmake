# What moc sees of our headers. AUTOMOC would hand moc the compiler's predefined macros taken
# without the language standard flag (C++17 on GCC 12), and moc 6.4 misreads every #if that
# compares a macro whose value carries an integer suffix (`__cplusplus > 201703L` and
# `__cplusplus < 201103L` both come out true), so it walks into C++20-only library code such as
# <concepts> (reached through <compare>) before its configuration is read and stops there. It is
# given the macros of the standard we compile with instead, their integer suffixes removed, so it
# takes the same branches through the library headers the compiler takes.
set(tolvo_moc_standard_option ${CMAKE_CXX${CMAKE_CXX_STANDARD}_STANDARD_COMPILE_OPTION})
if(CMAKE_CXX_EXTENSIONS)
  set(tolvo_moc_standard_option ${CMAKE_CXX${CMAKE_CXX_STANDARD}_EXTENSION_COMPILE_OPTION})
endif()
execute_process(
  COMMAND ${CMAKE_CXX_COMPILER} ${tolvo_moc_standard_option} -dM -E -x c++ /dev/null
  OUTPUT_VARIABLE tolvo_moc_predefs
  RESULT_VARIABLE tolvo_moc_predefs_result)
if(NOT tolvo_moc_predefs_result EQUAL 0)
  message(FATAL_ERROR "Could not read the compiler's predefined macros for moc.")
endif()
string(REGEX REPLACE "(#define [A-Za-z0-9_]+ [0-9]+)[uUlL]+\n" "\\1\n" tolvo_moc_predefs "${tolvo_moc_predefs}")
set(TOLVO_MOC_PREDEFS ${CMAKE_BINARY_DIR}/tolvo_moc_predefs.h)
file(CONFIGURE OUTPUT ${TOLVO_MOC_PREDEFS} CONTENT "${tolvo_moc_predefs}" @ONLY)

set(CMAKE_AUTOMOC_COMPILER_PREDEFINES OFF)
set(CMAKE_AUTOMOC_MOC_OPTIONS --include ${TOLVO_MOC_PREDEFS})
