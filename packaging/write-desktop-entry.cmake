# Runs at install time: fills the desktop entry's Exec with the launcher under the prefix in force.
set(launcher "${CMAKE_INSTALL_PREFIX}/${KELVANE_LAUNCHER}")
if(IS_ABSOLUTE "${KELVANE_LAUNCHER}")
  set(launcher "${KELVANE_LAUNCHER}")
endif()
# A relative --prefix is taken from where cmake --install runs, and so is the launcher's place.
cmake_path(ABSOLUTE_PATH launcher BASE_DIRECTORY "$ENV{PWD}" NORMALIZE)

# Desktop entry rules: a literal % is doubled; an argument with a reserved character is quoted,
# with " ` $ \ escaped inside; and the value as a whole escapes its backslashes once more.
set(exec "${launcher}")
string(REPLACE "%" "%%" exec "${exec}")
if(exec MATCHES "[ \t\n\"'\\\\<>~|&;$*?#()`]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" KELVANE_DESKTOP_EXEC "${exec}")

configure_file("${KELVANE_DESKTOP_TEMPLATE}" "${KELVANE_DESKTOP_OUTPUT}" @ONLY)
