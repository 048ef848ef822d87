# cmake -DBINARY=<file> -P NoWidgetsLinked.cmake: fails when the binary needs Qt Widgets or Qt
# Print Support, directly or through another library.
if(NOT EXISTS "${BINARY}")
  message(FATAL_ERROR "no binary ${BINARY}")
endif()
file(GET_RUNTIME_DEPENDENCIES EXECUTABLES "${BINARY}"
  RESOLVED_DEPENDENCIES_VAR found UNRESOLVED_DEPENDENCIES_VAR missing)
list(LENGTH found count)
if(count EQUAL 0)
  message(FATAL_ERROR "no libraries found for ${BINARY}: the check would prove nothing")
endif()
foreach(lib ${found} ${missing})
  get_filename_component(name "${lib}" NAME)
  if(name MATCHES "Qt6(Widgets|PrintSupport)")
    message(FATAL_ERROR "${BINARY} links ${name}: a test without widgets must not")
  endif()
endforeach()
message(STATUS "${BINARY}: ${count} libraries, none of them Qt Widgets or Print Support")
