# The release artefact of the Windows build: `cmake --build --preset windows --target package`
# makes build/windows/korvel-<version>-windows-x86_64.zip with korvel.exe, README.md, the
# licence and the examples (their resultados/ and gnu/ empty, ready to run).
install(TARGETS korvel RUNTIME DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION examples
        REGEX "/(resultados|gnu)/[^/]+$" EXCLUDE
        REGEX "__pycache__" EXCLUDE)
file(GLOB korvel_example_folders LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/examples/*)
foreach(example ${korvel_example_folders})
  if(IS_DIRECTORY ${example})
    get_filename_component(name ${example} NAME)
    install(DIRECTORY DESTINATION examples/${name}/resultados)
    install(DIRECTORY DESTINATION examples/${name}/gnu)
  endif()
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME korvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME korvel-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
