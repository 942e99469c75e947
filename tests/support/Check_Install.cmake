# Installs the build into PREFIX (emptied first) and checks the program
# folder FOLDER under it: the program, its lists and sounds, and the folders
# the program writes into, present even while empty.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()
set(root ${PREFIX}/${FOLDER})
foreach(f brolvexpc Datum.qvn KeyNum.txt KWav txt Houi)
  if(NOT EXISTS ${root}/${f})
    message(FATAL_ERROR "the installed program folder has no ${f}")
  endif()
endforeach()
foreach(d Pat Ts_Set Quick_Sima)
  if(NOT IS_DIRECTORY ${root}/${d})
    message(FATAL_ERROR "the installed program folder has no folder ${d}/")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
