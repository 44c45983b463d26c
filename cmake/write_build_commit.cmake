# Writes LOUPE_OUTPUT, a header that defines LOUPE_COMMIT as the source tree's commit (with
# "-modified" when files differ from it), or "unknown" outside a git checkout. The file is
# written only when its text changes, so an unchanged tree rebuilds nothing.
execute_process(COMMAND git -C "${LOUPE_ROOT}" rev-parse --short=12 HEAD
  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR commit STREQUAL "")
  set(commit "unknown")
else()
  execute_process(COMMAND git -C "${LOUPE_ROOT}" status --porcelain --untracked-files=no
    OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT changes STREQUAL "")
    string(APPEND commit "-modified")
  endif()
endif()
set(text "#pragma once\n#define LOUPE_COMMIT \"${commit}\"\n")
if(EXISTS "${LOUPE_OUTPUT}")
  file(READ "${LOUPE_OUTPUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${LOUPE_OUTPUT}" "${text}")
endif()
