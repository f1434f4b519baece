# The Windows programs as one self-contained folder and its zip file, build/tessera-windows.zip:
# the three programs (stripped), BACK1.BMP, the fonts they draw with in fonts\ beside them, and
# a README.txt on running them on Windows and under Wine. Every library is linked in, so only
# the system's own DLLs are needed.
#   tessera_windows_package(FONTS...)
function(tessera_windows_package)
  set(folder ${CMAKE_BINARY_DIR}/package/tessera)
  set(zip ${CMAKE_BINARY_DIR}/tessera-windows.zip)
  set(programs tessera tessera-snapshot pictool)
  set(commands COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/package
               COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}/fonts)
  foreach(program ${programs})
    list(APPEND commands COMMAND ${CMAKE_STRIP} -o ${folder}/${program}.exe
                                 $<TARGET_FILE:${program}>)
  endforeach()
  add_custom_command(
    OUTPUT ${zip}
    ${commands}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/BACK1.BMP
            ${CMAKE_SOURCE_DIR}/cmake/windows/README.txt ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${ARGN} ${folder}/fonts
    COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/package
            ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip tessera
    DEPENDS ${programs} ${CMAKE_SOURCE_DIR}/data/BACK1.BMP
            ${CMAKE_SOURCE_DIR}/cmake/windows/README.txt ${ARGN}
    COMMENT "Packing the Windows programs into tessera-windows.zip"
    VERBATIM)
  add_custom_target(windows_package ALL DEPENDS ${zip})
endfunction()
