# Checks the layering: every quoted #include in a folder's sources must name a header that the
# folder may see. The system's folders see only the folders below them and the era-shaped
# runtime (platform/pc.h); the host sees the machine (platform/machine.h), the program's entries
# and the observation interface, never the system's records themselves.
#
#   cmake -DLOUPE_ROOT=<source dir> -P cmake/check_layering.cmake
#
# An entry ending in '/' allows the whole folder; any other entry allows that one header.
set(system_base "platform/pc.h" "display/")
set(allowed_platform "platform/")
set(allowed_display ${system_base})
set(allowed_raster ${system_base} "raster/")
set(allowed_input ${system_base} "input/")
set(allowed_text ${system_base} "raster/" "input/" "text/")
set(allowed_editor ${allowed_text} "editor/")
set(allowed_app ${allowed_editor} "app/")
set(allowed_playground ${allowed_app} "playground/")
set(allowed_host "host/" "platform/machine.h" "app/main.h" "app/observation.h" "playground/playground.h")
set(folders platform display raster input text editor app playground host)

if(NOT LOUPE_ROOT)
  message(FATAL_ERROR "check_layering: LOUPE_ROOT is not set")
endif()

set(violations "")
foreach(folder ${folders})
  file(GLOB_RECURSE files "${LOUPE_ROOT}/${folder}/*.h" "${LOUPE_ROOT}/${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${line}")
      set(permitted FALSE)
      foreach(entry ${allowed_${folder}})
        string(LENGTH "${entry}" entry_length)
        string(SUBSTRING "${header}" 0 ${entry_length} header_start)
        if(header STREQUAL entry OR (entry MATCHES "/$" AND header_start STREQUAL entry))
          set(permitted TRUE)
          break()
        endif()
      endforeach()
      if(NOT permitted)
        file(RELATIVE_PATH where "${LOUPE_ROOT}" "${file}")
        string(APPEND violations "  ${where} includes \"${header}\"\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes against the layering (see docs/ARCHITECTURE.md):\n${violations}")
endif()
