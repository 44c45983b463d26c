# Checks the layering: every quoted #include in a folder's sources must name a header that the
# folder may see. The system's folders see only the folders below them and the era-shaped
# runtime (platform/pc.h); the host sees the machine (platform/machine.h), the program's entries
# and the observation interface, never the system's records themselves. Inside the platform, the
# video card (platform/video/) sees the devices it costs time and memory through (the clock, the
# processor, memory and the owner's side), never the keyboard, the mouse, DPMI or the interrupts;
# the other devices see the card only through platform/video/video.h, never its chipsets.
#
# A file belongs to the deepest listed folder that holds it.
#   cmake -DLOUPE_ROOT=<source dir> -P cmake/check_layering.cmake
#
# An entry ending in '/' allows the whole folder; any other entry allows that one header.
set(system_base "platform/pc.h" "display/")
set(platform_interfaces "platform/pc.h" "platform/machine.h")
set(allowed_platform ${platform_interfaces} "platform/clock.h" "platform/dpmi.h" "platform/interrupts.h"
  "platform/interrupt_controller.h" "platform/keyboard_controller.h" "platform/memory.h"
  "platform/mouse_driver.h" "platform/owner.h" "platform/processor.h" "platform/video/video.h"
  "platform/machine_state.h")
set(allowed_platform/video ${platform_interfaces} "platform/clock.h" "platform/memory.h" "platform/owner.h"
  "platform/processor.h" "platform/video/")
set(allowed_display ${system_base})
set(allowed_raster ${system_base} "raster/")
set(allowed_input ${system_base} "input/")
set(allowed_text ${system_base} "raster/" "input/" "text/")
set(allowed_editor ${allowed_text} "editor/")
set(allowed_app ${allowed_editor} "app/")
set(allowed_playground ${allowed_app} "playground/")
# The host's rooms, each seeing the rooms below it: the shared frontend headers, the screen and the
# script at the bottom; the command line; capture (never a frontend); the run; and the two
# frontends, the window and the page, which never see each other. main.cpp, in host/ itself,
# sees every room.
set(host_entries "platform/machine.h" "app/main.h" "app/observation.h" "playground/playground.h")
set(allowed_host "host/" ${host_entries})
set(allowed_host/frontend "host/frontend/")
set(allowed_host/screen "host/screen/" "platform/machine.h")
set(allowed_host/script "host/script/" "platform/machine.h")
set(allowed_host/cli "host/cli/" "host/frontend/hotkeys.h" "platform/machine.h")
set(allowed_host/capture "host/capture/" "host/screen/" "host/script/" "host/cli/" "platform/machine.h")
set(allowed_host/run "host/run/" "host/frontend/" "host/screen/" "host/script/" "host/cli/" "host/capture/"
  ${host_entries})
set(allowed_host/window "host/window/" "host/frontend/" "host/screen/" "host/script/" "host/cli/"
  "host/capture/" "host/run/" "platform/machine.h" "app/observation.h")
set(allowed_host/web "host/web/" "host/frontend/" "host/screen/" "host/script/" "host/cli/" "host/run/"
  "platform/machine.h" "app/observation.h")
set(folders platform platform/video display raster input text editor app playground host
  host/frontend host/screen host/script host/cli host/capture host/run host/window host/web)

if(NOT LOUPE_ROOT)
  message(FATAL_ERROR "check_layering: LOUPE_ROOT is not set")
endif()

set(violations "")
foreach(folder ${folders})
  file(GLOB_RECURSE files "${LOUPE_ROOT}/${folder}/*.h" "${LOUPE_ROOT}/${folder}/*.cpp")
  foreach(file ${files})
    # Files of a deeper listed folder follow that folder's rules.
    file(RELATIVE_PATH where "${LOUPE_ROOT}" "${file}")
    set(deeper FALSE)
    foreach(other ${folders})
      string(LENGTH "${other}" other_length)
      string(LENGTH "${folder}" folder_length)
      string(SUBSTRING "${where}" 0 ${other_length} where_start)
      if(other_length GREATER folder_length AND where_start STREQUAL other
         AND other MATCHES "^${folder}/")
        set(deeper TRUE)
      endif()
    endforeach()
    if(deeper)
      continue()
    endif()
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
        string(APPEND violations "  ${where} includes \"${header}\"\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Includes against the layering (see docs/ARCHITECTURE.md):\n${violations}")
endif()
