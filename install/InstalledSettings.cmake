# Writes the installed Settings.reg: the shipped values, then the keys by
# which the sync program starts the settings and the journey program. The
# paths go in as UTF-8, as the import reads a REGEDIT4 file that is valid UTF-8.
set(prefix "${CMAKE_INSTALL_PREFIX}")
set(target "$ENV{DESTDIR}${prefix}/${sync_folder}/Settings.reg")
file(READ "${shipped_settings}" settings)
string(APPEND settings "
[HKEY_LOCAL_MACHINE\\Software\\Corvantis\\Quorlan]
@=\"${prefix}/${sync_folder}/Quorlan\"
\"Mode\"=dword:00000000

[HKEY_LOCAL_MACHINE\\Software\\Corvantis\\Lodrun]
@=\"${prefix}/${journey_folder}/Lodrun\"
")
message(STATUS "Installing: ${target}")
file(WRITE "${target}" "${settings}")
