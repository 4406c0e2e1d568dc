# Compiles one line, #include "HEADER", with the include folders a layer's own files get
# (INCLUDES_FILE), and checks the header is visible to the layer or, for a layer above or
# beside it, not found at all. Run by ctest:
#   cmake -DCOMPILER=... -DINCLUDES_FILE=... -DHEADER=engine/core/Debug.h -DEXPECT=visible|hidden
#         -DWORK_DIR=... -P IncludeProbe.cmake
file(READ ${INCLUDES_FILE} includes)
string(STRIP "${includes}" includes)
set(flags "")
foreach(dir ${includes})
  list(APPEND flags "-I${dir}")
endforeach()
file(MAKE_DIRECTORY ${WORK_DIR})
string(MAKE_C_IDENTIFIER "${HEADER}" stem)
set(probe ${WORK_DIR}/${stem}.cpp)
file(WRITE ${probe} "#include \"${HEADER}\"\n")
execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${flags} ${probe}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(EXPECT STREQUAL "visible")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "\"${HEADER}\" should compile here but does not:\n${err}")
  endif()
elseif(EXPECT STREQUAL "hidden")
  if(rc EQUAL 0)
    message(FATAL_ERROR "\"${HEADER}\" compiled, but this layer must not see it")
  endif()
  # Failing for any other reason would prove nothing.
  string(FIND "${err}" "'${HEADER}' file not found" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "\"${HEADER}\" failed, but not as a header that is not there:\n${err}")
  endif()
else()
  message(FATAL_ERROR "EXPECT must be visible or hidden, not \"${EXPECT}\"")
endif()
