# The byte comparisons of the Windows build with the Linux build: tools/windows_same_bytes.py runs
# both on copies of the same folders (korvel.exe under Wine) and compares every file, the
# console output and the exit status. The Linux build is the release preset's; the measured
# records are optional (their test is skipped without them).
set(KORVEL_LINUX_BUILD "${PROJECT_SOURCE_DIR}/build/release" CACHE PATH
    "The Linux build that the Windows build is compared with")
set(KORVEL_REALDATA "$ENV{KORVEL_REALDATA}" CACHE PATH
    "A folder of measured stand records for the comparison of imports (none: skipped)")
set(korvel_realdata_args "")
if(KORVEL_REALDATA)
  set(korvel_realdata_args --realdata ${KORVEL_REALDATA})
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(set demo cases imports realdata campaign campaign_paths)
  add_test(NAME WindowsSameBytes.${set}
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/windows_same_bytes.py ${set}
                   --linux ${KORVEL_LINUX_BUILD} --windows ${PROJECT_BINARY_DIR}
                   ${korvel_realdata_args})
  set_tests_properties(WindowsSameBytes.${set} PROPERTIES SKIP_RETURN_CODE 77 LABELS windows)
endforeach()
