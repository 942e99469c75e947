# Unity builds (BROLVEX_UNITY, the test mode): each library and test program
# compiles its sources in batches of BROLVEX_UNITY_BATCH files (0: all in
# one), so the headers they share are parsed, and the inline code they use
# compiled, once per batch instead of once per source. The code is the same.
#
# A batch is one translation unit, so the unnamed namespaces of its sources
# are one: the sources below each define there a name (a constant, a helper,
# a fixture's type) that another source of the same library or test program
# defines too, and compile on their own. A source added later that does the
# same fails the batched build with "redefinition of" or "ambiguous"; list it
# here (or give its name a word of its own file).
set(BROLVEX_UNITY_SEPARATE
    src/platform/File_Dialog.cpp
    src/platform/Messages.cpp
    src/platform/Printer_Dialog.cpp
    src/platform/Sound_Service.cpp
    src/core/SettingsFile.cpp
    src/core/SiteRecords.cpp
    src/core/Sound.cpp
    src/core/Work_Modes.cpp
    src/core/frmJkansoku.cpp
    src/core/frmJkeisan.cpp
    src/core/frmStart.cpp
    src/core/frmSystem.cpp
    src/instruments/Gpt800_OneMan.cpp
    src/instruments/Nikon.cpp
    src/instruments/Single_Models.cpp
    src/instruments/Srx.cpp
    src/instruments/Topcon.cpp
    src/instruments/Topcon_Motor.cpp
    src/instruments/Ts_Models.cpp
    src/observation/frmMain_Layout.cpp
    src/observation/frmMain_Point_Modes.cpp
    src/observation/frmMain_Traverse.cpp
    src/measurement/Turn_Search_Resume_gui.cpp
    src/plan/PlanTapTools.cpp
    src/plan/PlanTexts.cpp
    src/plan/frmMapZahyo.cpp
    src/setobs/Seido_Table.cpp
    src/setobs/Tuikai_Files.cpp
    src/setobs/frmTuikai_Pages.cpp
    src/setobs/frmTuikai_Sights.cpp
    src/route/Element_Stake_Screens.cpp
    src/route/Route_Drawing.cpp
    src/route/Route_Normal.cpp
    src/route/Route_Sheets.cpp
    src/route/Route_Stakes.cpp
    src/exchange/Kml_File.cpp
    src/exchange/Serial_Transfer.cpp
    src/exchange/Sima_File.cpp
    src/exchange/Web_Map.cpp
    src/plot/Mark_Clip.cpp
    src/cadio/jwc/JwkReader.cpp
    tests/platform/test_log_append.cpp
    tests/instruments/test_nikon.cpp
    tests/instruments/test_sokkia.cpp
    tests/instruments/test_topcon.cpp
    tests/measurement/test_radial_screen.cpp
    tests/measurement/test_stake_instrument.cpp
    tests/setobs/test_tuikai_plan.cpp
    tests/sections/test_section_form.cpp
    tests/exchange/test_web_map.cpp
    tests/cadio/test_dxf_reader.cpp
    tests/cadio/test_jwc_writer.cpp
    tests/app/test_start_state.cpp
)

if(BROLVEX_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${BROLVEX_UNITY_BATCH})
  # Each source of a batch is an included file, of which GCC warns when a
  # type of its own uses one of the unnamed namespace (a test's fixture).
  add_compile_options(-Wno-subobject-linkage)
endif()

# brolvex_unity(<target>): the target's sources listed above compile on their own.
function(brolvex_unity target)
  if(NOT BROLVEX_UNITY)
    return()
  endif()
  get_target_property(_sources ${target} SOURCES)
  foreach(_source IN LISTS _sources)
    get_filename_component(_source ${_source} ABSOLUTE)
    file(RELATIVE_PATH _relative ${CMAKE_SOURCE_DIR} ${_source})
    if(_relative IN_LIST BROLVEX_UNITY_SEPARATE)
      set_source_files_properties(${_source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()
